// The QWidget behind every CWnd: forwards its events to the window's handlers.
#pragma once

#include <QWidget>

class CWnd;

// Qt owns this widget through its parent, while the CWnd holds a plain pointer to it. Either may
// go first, so the link is cleared from both sides.
class CWndWidget : public QWidget {
public:
    CWndWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags = {});
    ~CWndWidget() override;
    // Null once the window has been destroyed or detached; SubclassDlgItem adopts a widget in that
    // state.
    CWnd* Owner() const { return m_pOwner; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    friend class CWnd;
    // Not owned. CWnd sets and clears it directly.
    CWnd* m_pOwner;
};
