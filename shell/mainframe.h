// The main window that holds the project and report windows, and the
// start-up picture shown over it.
#pragma once

#include <QImage>
#include <QWidget>

#include "framework/docview.h"

class QTimer;

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;
    // Status bar, docking and the splash window; false when a bar fails.
    bool OnCreate();
    void OnHelpManual();
    void OnHelpQuickGuide();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Project files dropped on the window open as projects.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void OnDestroy();
    bool m_bDestroyed = false;
};

class CSplashWnd : public QWidget {
public:
    static void EnableSplashScreen(bool enable);
    static void ShowSplashScreen(QWidget* parent);
    // Hides the splash at a key or button press, which is then consumed.
    static bool PreTranslateAppMessage(QEvent* e);
    static void HideSplashScreen();

    static bool c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
    QImage m_bitmap;

protected:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;
    bool Create(QWidget* parent);
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* m_timer = nullptr;
};

// The picture of the start-up window, and the program's icon.
QImage SplashBitmap174();
QImage ProgramIcon128();
