// CDravalWnd: scroll bars, rulers and the button strip. Positions come from
// the prepared mapping; the bands are drawn in device pixels so that their
// edges meet the drawing area exactly at every zoom.
#include <algorithm>
#include <cmath>

#include "drawwnd/dravalwnd.h"
#include "framework/format.h"

namespace {

constexpr COLORREF kBarColor = RGB(100, 100, 100);
constexpr COLORREF kBoxColor = RGB(180, 180, 180);
constexpr COLORREF kThumbColor = RGB(180, 180, 200);
constexpr COLORREF kRulerColor = RGB(225, 225, 225);
constexpr COLORREF kStripColor = RGB(180, 180, 180);

// Switches a prepared context to plain pixels until destroyed.
class PixelMode {
public:
    // Saves the context, then switches to one unit per pixel with both origins at zero. Whatever
    // depends on the drawing's mapping, such as the extent in DrawHScroll or the tick positions of
    // the rulers, has to be converted before this object is created.
    explicit PixelMode(CDC* dc) : m_dc(dc), m_saved(dc->SaveDC()) {
        dc->SetMapMode(MM_TEXT);
        dc->SetViewportOrg(0, 0);
        dc->SetWindowOrg(0, 0);
    }
    // Runs after the pens and fonts declared later in the same scope are destroyed, which is why
    // the drawing functions deselect them by hand first.
    ~PixelMode() { m_dc->RestoreDC(m_saved); }

private:
    CDC* m_dc;
    int m_saved;
};

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// A triangle in an arrow box; dir 0 left, 1 right, 2 up, 3 down.
void ArrowTriangle(CDC* dc, const CRect& b, int dir) {
    int w = b.Width(), h = b.Height();
    POINT p[3];
    switch (dir) {
    case 0:
        p[0] = {b.left + w / 8, b.top + h / 2};
        p[1] = {b.right - w / 6, b.top + h / 8};
        p[2] = {b.right - w / 6, b.top + 7 * h / 8};
        break;
    case 1:
        p[0] = {b.right - w / 8, b.top + h / 2};
        p[1] = {b.left + w / 6, b.top + h / 8};
        p[2] = {b.left + w / 6, b.top + 7 * h / 8};
        break;
    case 2:
        p[0] = {b.left + w / 2, b.top + h / 8};
        p[1] = {b.left + w / 8, b.bottom - h / 6};
        p[2] = {b.left + 7 * w / 8, b.bottom - h / 6};
        break;
    default:
        p[0] = {b.left + w / 2, b.bottom - h / 8};
        p[1] = {b.left + w / 8, b.top + h / 6};
        p[2] = {b.left + 7 * w / 8, b.top + h / 6};
        break;
    }
    dc->Polygon(p, 3);
}

// One thumb along an axis: [lo, hi] the bar, [first, last] the arrow boxes'
// inner ends, [e0, e1] the extent's device span. False: no thumb.
bool ThumbSpan(int lo, int hi, int first, int last, int e0, int e1, int* u0, int* v0) {
    // There is no thumb when the whole extent already fits the bar's span, or when it has no
    // length and the divisions below would divide by zero.
    if ((e0 >= lo && e1 <= hi) || e1 <= e0) return false;
    int len = hi - lo;
    // The bar stands for the whole extent and the thumb for the part in view. With a bar from 0 to
    // 400 and an extent from -400 to 1200, u is 100 and v is 200. The clamps keep both on the bar
    // when the picture is scrolled past an end.
    int u = std::clamp(lo + MulDiv(lo - e0, len, e1 - e0), lo, hi);
    int v = std::clamp(lo + MulDiv(hi - e0, len, e1 - e0), lo, hi);
    // Trimming 20 pixels from each end turns 100 to 200 into 120 to 180 and keeps the thumb off
    // the arrow boxes. At least 7 pixels remain, so OnLButtonDown can tell a trimmed thumb from
    // the fixed one of 6 and undo the trimming.
    if (v - u > 46) {
        u += 20;
        v -= 20;
    } else {
        // A short span becomes a 6-pixel thumb about its middle: 100 to 120 gives 107 to 113. The
        // limits then hold it between the arrow boxes.
        v = (u + v) / 2 + 3;
        v = std::max(v, first + 6);
        v = std::min(v, last);
        u = v - 6;
    }
    *u0 = u;
    *v0 = v;
    return true;
}

// Snaps a ruler step to 0.1, 0.2, 1, 2, 10 or a multiple of 10.
double SnapStep(double s) {
    if (s <= 0.1) return 0.1;
    if (s <= 0.2) return 0.2;
    if (s <= 1) return 1;
    if (s <= 2) return 2;
    if (s <= 10) return 10;
    return std::ceil(s / 10) * 10;
}

// A ruler number as printed; never "-0".
CString RulerLabel(double v, bool oneDecimal) {
    CString t = fmt_c::Format(oneDecimal ? "%.1f" : "%.0f", v);
    // Rounding errors can leave a tiny negative value where zero is meant: ten steps of 0.1 up
    // from -1 end near -1.4e-16, which prints as "-0.0".
    if (t == "-0" || t == "-0.0") t = t.Mid(1);
    return t;
}

struct Tick {
    double value;
    int n;   // count from the start value
};

// The ticks of a ruler whose numbers run from a to b (a < b), base step s
// and minimum spacing m (both in ruler numbers): the snapped step and the
// ticks from the start value outward in both directions.
double RulerTicks(double a, double b, double s, double m, std::vector<Tick>* ticks) {
    ticks->clear();
    // A step of zero or less could never reach a positive m by doubling, and the loop below would
    // not end. The caller gets no ticks and a step of 0.
    if (!(s > 0) || !std::isfinite(s)) return 0;
    while (s < m) s *= 2;
    s = SnapStep(s);
    // The start value is a multiple of ten steps, so that labels fall on round numbers. With a
    // step of 1, a range from 13 to 47 starts at 20, one from -13 to 8 at 0, and one from -13 to
    // -3 at -20.
    double big = 10 * s;
    double t0 = 0;
    if (a > 0) t0 = std::ceil(a / big) * big;
    else if (a < 0 && !(b > 0)) t0 = std::floor(a / big) * big;
    // This loop runs up from the start value and stops short of b; the next runs down and stops
    // short of a, leaving out n = 0 if the start value is already stored.
    if (b > t0) {
        double v = t0;
        for (int n = 0; v < b; ++n, v += s) ticks->push_back({v, n});
    }
    if (a < t0) {
        double v = t0;
        for (int n = 0; v > a; ++n, v -= s)
            if (n > 0 || !(b > t0)) ticks->push_back({v, n});   // t0 once
    }
    return s;
}

enum TickKind { kMinor, kHalf, kLabelled };

// Labels come at every fifth tick for steps of 0.2 and 2 and at every tenth otherwise, so a step
// of 2 is labelled every 10 and a step of 10 every 100. The exact comparisons hold because
// SnapStep returns these same constants.
TickKind KindOf(double s, int n, bool* oneDecimal) {
    *oneDecimal = s == 0.1;
    if (s == 0.2 || s == 2) return n % 5 == 0 ? kLabelled : kMinor;
    if (n % 10 == 0) return kLabelled;
    return n % 10 == 5 ? kHalf : kMinor;
}

}  // namespace

// ---------------------------------------------------------------- scroll bars

bool CDravalWnd::DrawHScroll(CDC* pDC) {
    // Emptied before the size test, so that a bar that is not drawn leaves nothing for
    // OnLButtonDown to hit.
    m_rcHScroll.SetRectEmpty();
    m_rcLeftArrow.SetRectEmpty();
    m_rcRightArrow.SetRectEmpty();
    m_rcHThumb.SetRectEmpty();
    if (!m_bHScroll || m_rcClient.Width() < 60 || m_rcClient.Height() < 60) return false;
    // The extent is taken to device pixels while the drawing's mapping is still set. Its edges may
    // change places on the way, hence the min and max at the thumb.
    CRect ext = m_rcLDraw;
    pDC->LPtoDP(&ext);
    PixelMode px(pDC);
    m_rcHScroll = CRect(m_rcClient.left + (m_bVRuler ? 20 : 0), m_rcClient.bottom - 20, m_rcDraw.right,
                        m_rcClient.bottom);
    const CRect& bar = m_rcHScroll;
    m_rcLeftArrow = CRect(bar.left, bar.top, bar.left + 20, bar.bottom);
    m_rcRightArrow = CRect(bar.right - 20, bar.top, bar.right, bar.bottom);
    pDC->FillSolidRect(bar, kBarColor);
    pDC->FillSolidRect(m_rcLeftArrow, kBoxColor);
    pDC->FillSolidRect(m_rcRightArrow, kBoxColor);
    ArrowTriangle(pDC, m_rcLeftArrow, 0);
    ArrowTriangle(pDC, m_rcRightArrow, 1);
    int u, v;
    if (ThumbSpan(bar.left, bar.right, m_rcLeftArrow.right, m_rcRightArrow.left, std::min(ext.left, ext.right),
                  std::max(ext.left, ext.right), &u, &v)) {
        m_rcHThumb = CRect(u, bar.top, v, bar.bottom);
        pDC->FillSolidRect(m_rcHThumb, kThumbColor);
    }
    return true;
}

bool CDravalWnd::DrawVScroll(CDC* pDC) {
    m_rcVScroll.SetRectEmpty();
    m_rcUpArrow.SetRectEmpty();
    m_rcDownArrow.SetRectEmpty();
    m_rcVThumb.SetRectEmpty();
    if (!m_bVScroll || m_rcClient.Width() < 60 || m_rcClient.Height() < 60) return false;
    CRect ext = m_rcLDraw;
    pDC->LPtoDP(&ext);
    PixelMode px(pDC);
    // The bar starts below the horizontal ruler and the button strip, 20 pixels for each one
    // shown, and ends with the drawing area, so m_rcDraw must be up to date here.
    m_rcVScroll = CRect(m_rcClient.right - 20, m_rcClient.top + (m_bHRuler ? 20 : 0) + (m_bToolbar ? 20 : 0),
                        m_rcClient.right, m_rcDraw.bottom);
    const CRect& bar = m_rcVScroll;
    m_rcUpArrow = CRect(bar.left, bar.top, bar.right, bar.top + 20);
    m_rcDownArrow = CRect(bar.left, bar.bottom - 20, bar.right, bar.bottom);
    pDC->FillSolidRect(bar, kBarColor);
    pDC->FillSolidRect(m_rcUpArrow, kBoxColor);
    pDC->FillSolidRect(m_rcDownArrow, kBoxColor);
    ArrowTriangle(pDC, m_rcUpArrow, 2);
    ArrowTriangle(pDC, m_rcDownArrow, 3);
    int u, v;
    if (ThumbSpan(bar.top, bar.bottom, m_rcUpArrow.bottom, m_rcDownArrow.top, std::min(ext.top, ext.bottom),
                  std::max(ext.top, ext.bottom), &u, &v)) {
        m_rcVThumb = CRect(bar.left, u, bar.right, v);
        pDC->FillSolidRect(m_rcVThumb, kThumbColor);
    }
    return true;
}

// ---------------------------------------------------------------- rulers

void CDravalWnd::DrawBand(CDC* pDC, const CRect& rc, bool bBottomLine) {
    pDC->FillSolidRect(rc, kRulerColor);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&black);
    if (bBottomLine)
        Line(pDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    else
        Line(pDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    pDC->SelectObject(old);
}

bool CDravalWnd::DrawHRuler(CDC* pDC) {
    m_rcHRuler.SetRectEmpty();
    if (!m_bHRuler || m_rcClient.Width() < 60 || m_rcClient.Height() < 60) return false;
    // The 20 pixels at each end stay free whether or not the vertical bands are shown.
    m_rcHRuler = CRect(m_rcClient.left + 20, m_rcClient.top, m_rcClient.right - 20, m_rcClient.top + 20);
    const CRect rc = m_rcHRuler;
    double scale = m_dHRulerScale;
    double a = pDC->ToLogical(rc.left, 0).x() * scale;
    double b = pDC->ToLogical(rc.right, 0).x() * scale;
    // Four device pixels in ruler numbers, the least spacing RulerTicks may use. Subtracting the
    // converted zero point takes the origin out of the result.
    CPoint four(4, 0), zero(0, 0);
    pDC->DPtoLP(&four);
    pDC->DPtoLP(&zero);
    double m = std::fabs(double(four.x - zero.x) * scale);
    std::vector<Tick> ticks;
    // A scale of 0 gives no ticks, so the division by scale below is never reached with zero. A
    // negative scale reverses a and b, so they are put in order first.
    double s = scale != 0 ? RulerTicks(std::min(a, b), std::max(a, b), m_dHRulerStep, m, &ticks) : 0;
    std::vector<int> xs;
    // The pixel positions have to be worked out before PixelMode replaces the mapping. Each value
    // is turned back into drawing units and cut to a whole one.
    for (const Tick& t : ticks) xs.push_back(int(std::lround(pDC->ToDevice(double(int(t.value / scale)), 0).x())));

    PixelMode px(pDC);
    DrawBand(pDC, rc, true);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    LOGFONT lf = m_lfRuler;
    lf.lfHeight = 10;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    // In the 20-pixel band h is 10: a labelled tick rises 10 pixels from B, a half tick 7, and a
    // minor one runs from 6 to 3 above B, clear of the edge.
    int B = rc.bottom - 1, h = (rc.bottom - rc.top) / 2;
    for (size_t i = 0; i < ticks.size(); ++i) {
        bool oneDecimal;
        int x = xs[i];
        switch (KindOf(s, ticks[i].n, &oneDecimal)) {
        case kLabelled:
            Line(pDC, x, B - h, x, B);
            pDC->TextOut(x, rc.top, RulerLabel(ticks[i].value, oneDecimal));
            break;
        case kHalf: Line(pDC, x, B - 3 * h / 4, x, B); break;
        case kMinor: Line(pDC, x, B - 2 * h / 3, x, B - h / 3); break;
        }
    }
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    return true;
}

bool CDravalWnd::DrawVRuler(CDC* pDC) {
    m_rcVRuler.SetRectEmpty();
    if (!m_bVRuler || m_rcClient.Width() < 60 || m_rcClient.Height() < 60) return false;
    m_rcVRuler = CRect(m_rcClient.left, m_rcClient.top + 20, m_rcClient.left + 20, m_rcClient.bottom - 20);
    const CRect rc = m_rcVRuler;
    double scale = m_dVRulerScale;
    // With y growing upwards the bottom of the strip has the smaller number; the min and max below
    // allow for either direction.
    double a = pDC->ToLogical(0, rc.bottom).y() * scale;
    double b = pDC->ToLogical(0, rc.top).y() * scale;
    CPoint four(0, 4), zero(0, 0);
    pDC->DPtoLP(&four);
    pDC->DPtoLP(&zero);
    double m = std::fabs(double(four.y - zero.y) * scale);
    std::vector<Tick> ticks;
    double s = scale != 0 ? RulerTicks(std::min(a, b), std::max(a, b), m_dVRulerStep, m, &ticks) : 0;
    std::vector<int> ys;
    for (const Tick& t : ticks) ys.push_back(int(std::lround(pDC->ToDevice(0, double(int(t.value / scale))).y())));

    PixelMode px(pDC);
    DrawBand(pDC, rc, false);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&black);
    LOGFONT lf = m_lfRuler;
    lf.lfHeight = 10;
    lf.lfEscapement = lf.lfOrientation = -900;   // a quarter turn clockwise
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    // Turned clockwise, the text's foot faces the strip's left edge.
    pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    int R = rc.right - 1, w = (rc.right - rc.left) / 2;
    for (size_t i = 0; i < ticks.size(); ++i) {
        bool oneDecimal;
        int y = ys[i];
        switch (KindOf(s, ticks[i].n, &oneDecimal)) {
        case kLabelled:
            Line(pDC, R - w, y, R, y);
            pDC->TextOut(rc.left, y, RulerLabel(ticks[i].value, oneDecimal));
            break;
        case kHalf: Line(pDC, R - 3 * w / 4, y, R, y); break;
        case kMinor: Line(pDC, R - 2 * w / 3, y, R - w / 3, y); break;
        }
    }
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
    return true;
}

// ---------------------------------------------------------------- button strip

bool CDravalWnd::DrawToolbar(CDC* pDC) {
    // Without the strip the button rectangles are emptied too, since HitButton does not check
    // whether the strip is shown.
    if (!m_bToolbar || m_rcClient.Width() < 60 || m_rcClient.Height() < 60) {
        m_rcToolbar.SetRectEmpty();
        for (CRect& r : m_rcButton) r.SetRectEmpty();
        return false;
    }
    PixelMode px(pDC);
    int top = m_rcClient.top + (m_bHRuler ? 20 : 0);
    m_rcToolbar = CRect(m_rcClient.left + (m_bVRuler ? 20 : 0), top, m_rcClient.right - (m_bVScroll ? 20 : 0),
                        top + 20);
    const CRect& strip = m_rcToolbar;
    pDC->FillSolidRect(strip, kStripColor);
    CBrush frame(RGB(0, 0, 0));
    pDC->FrameRect(strip, &frame);

    LOGFONT lf = m_lfRuler;
    lf.lfHeight = 12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    CPen dark(PS_SOLID, 1, RGB(128, 128, 128)), light(PS_SOLID, 1, RGB(250, 250, 250));
    CPen* oldPen = pDC->SelectObject(&dark);

    int x = strip.left + 3;
    int i = 0;
    for (; i < 11 && m_nToolbarFunc[i] >= 0; ++i) {
        int code = m_nToolbarFunc[i];
        bool known = code <= 10;
        bool hasBitmap = known && m_bmpFunc[code].IsValid();
        const CString caption = known ? m_strFuncCaption[code] : CString();
        int bw = hasBitmap ? 16 : 0;
        int textBox = 0;
        if (!caption.IsEmpty()) {
            int tw = pDC->GetTextExtent(caption).cx;
            // A captioned button is at least 50 pixels wide. Beside a 16-pixel bitmap, a text of
            // 30 pixels gets a box of 34 and one of 40 gets 43.
            textBox = tw > 50 - bw ? tw + 3 : 50 - bw;
        }
        int end = x + bw + textBox;
        // Drawing stops at the first button that does not fit, even if a later one is narrower.
        // The loop after this one empties the remaining rectangles, so that no old one can be hit.
        if (end > strip.right) break;
        CRect r(x, strip.top + 2, end, strip.top + 18);
        m_rcButton[i] = r;
        pDC->FillSolidRect(r, kRulerColor);
        if (hasBitmap) pDC->DrawImage(CRect(x, r.top, x + 16, r.top + 16), m_bmpFunc[code].Image());
        if (textBox) {
            CRect tr(x + bw, r.top, end, r.bottom);
            pDC->DrawText(caption, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // Codes 0 to 4 are also the tool modes, so the button of the current mode stays sunk.
        // Swapping the two pens between opposite edges makes the sunken look.
        bool sunk = code == m_nPressedFunc || code == m_nToolMode;
        pDC->SelectObject(sunk ? &dark : &light);
        Line(pDC, r.left, r.bottom - 1, r.left, r.top);
        Line(pDC, r.left, r.top, r.right - 1, r.top);
        pDC->SelectObject(sunk ? &light : &dark);
        Line(pDC, r.right - 1, r.top, r.right - 1, r.bottom - 1);
        Line(pDC, r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
        x = end + 3;
    }
    for (; i < 11; ++i) m_rcButton[i].SetRectEmpty();
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
    return true;
}
