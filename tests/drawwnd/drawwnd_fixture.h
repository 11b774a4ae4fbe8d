// A drawing window with a known picture inside a host window, driven by
// synthetic mouse and wheel events on Qt's offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "drawwnd/dravalwnd.h"

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Draws its extent in blue with the top-right quarter red, and records the
// commands that reach it.
class CTestWnd : public CDravalWnd {
public:
    void Draw(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int m_nDraws = 0;
    std::vector<UINT> m_commands;
};

// The drawing window's owner: forwards the wheel as the editors do and
// records any command that reaches it.
class CHostWnd : public CWnd {
public:
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CDravalWnd* m_pDraw = nullptr;
    std::vector<UINT> m_commands;
};

class DrawWnd : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // No bands, the given scroll bars; client 400 by 300.
    void Plain(bool hScroll = false, bool vScroll = false);
    void Paint();   // a full repaint now
    QImage Surface() { return m_wnd.GetSurfaceImage(); }
    COLORREF Pixel(int x, int y);
    CPoint ToDevice(CPoint logical);
    CPoint ToLogical(CPoint device);

    void Press(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m = {});
    void Move(QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers m = {});
    void Release(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m = {});
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers m = {}, Qt::MouseButtons held = {});

    CHostWnd m_host;
    CTestWnd m_wnd;
    int m_nTwipsPerPixel = 15;
};
