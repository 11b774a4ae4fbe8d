// The drawing context: logical coordinates mapped onto a QPainter the way
// the system's drawing code expects (mapping modes, pens, brushes and fonts
// selected into the context, paths, regions, raster operations).
//
// Drawing is done in device coordinates computed here, so the context can
// draw into a QImage without a display. Arcs run counterclockwise as seen on
// the output, which is counterclockwise in the y-up logical frame of
// MM_TWIPS and MM_ISOTROPIC with a negative y extent.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "framework/cstring.h"
#include "framework/types.h"

// Mapping modes.
enum { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
       MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
// Raster operations of pens.
enum { R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
       R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
       R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16 };
enum { TRANSPARENT = 1, OPAQUE = 2 };
enum { ALTERNATE = 1, WINDING = 2 };
// Text alignment of TextOut.
enum : UINT { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
              TA_NOUPDATECP = 0, TA_UPDATECP = 1 };
// DrawText formats.
enum : UINT { DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
              DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
              DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800 };
// Stock objects.
enum { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
       NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8 };
// Device capabilities.
enum { HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };
// Region combination.
enum { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    bool IsValid() const { return m_bValid; }
    void DeleteObject() { m_bValid = false; }
protected:
    bool m_bValid = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    bool CreatePenIndirect(const LOGPEN* lp);
    LOGPEN m_log;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    bool CreateHatchBrush(int hatch, COLORREF color);
    bool CreateBrushIndirect(const LOGBRUSH* lb);
    // An 8 by 8 pattern: bit (7 - x) of rows[y] set draws the foreground
    // (the text colour), clear draws the background colour.
    bool CreatePatternBrush(const BYTE rows[8]);
    LOGBRUSH m_log;
    BYTE m_pattern[8] = {};
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    bool CreateFontIndirect(const LOGFONT* lf);
    // Height in tenths of a point, as a point-size font for this context.
    bool CreatePointFont(int tenthsOfPoint, const char* face);
    LOGFONT m_log;
    int m_nPointTenths = 0;   // non-zero for a point font
};

// A region in device coordinates.
class CRgn : public CGdiObject {
public:
    bool CreateRectRgn(int l, int t, int r, int b);
    bool CreatePolygonRgn(const POINT* pts, int n, int fillMode);
    bool PtInRegion(int x, int y) const;
    bool PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    QPainterPath m_path;
};

struct TEXTMETRIC {
    LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    LONG tmAveCharWidth = 0, tmMaxCharWidth = 0;
};

class CDC {
public:
    // Draws through an active painter on its device (a widget, an image, a
    // printer). `dpiX`/`dpiY` of 0 take the device's logical resolution.
    explicit CDC(QPainter* painter, int dpiX = 0, int dpiY = 0);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QPainter* GetPainter() const { return m_painter; }
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }

    // ---- mapping ----
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const;
    void LPtoDP(POINT* pts, int n = 1) const;
    void LPtoDP(RECT* r) const;
    void DPtoLP(POINT* pts, int n = 1) const;
    void DPtoLP(RECT* r) const;
    void LPtoDP(SIZE* s) const;
    void DPtoLP(SIZE* s) const;
    // Exact device position of a logical point.
    QPointF ToDevice(double x, double y) const;
    QPointF ToLogical(double dx, double dy) const;
    double ScaleX() const;   // device units per logical unit, signed
    double ScaleY() const;
    int GetDeviceCaps(int index) const;

    // ---- state ----
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CFont* GetCurrentFont() const { return m_pFont; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int rop);
    int GetROP2() const { return m_rop2; }
    int SetPolyFillMode(int mode);
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_textAlign; }
    int SaveDC();
    bool RestoreDC(int saved);   // -1: the last saved state

    // ---- clipping (logical rectangles; regions in device units) ----
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const RECT& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
    int SelectClipRgn(const CRgn* rgn);   // null removes clipping
    CRect GetClipBox() const;              // logical

    // ---- lines and shapes ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_cur; }
    bool Polyline(const POINT* pts, int n);
    bool Polygon(const POINT* pts, int n);
    bool PolyPolygon(const POINT* pts, const int* counts, int polygons);
    bool PolyBezier(const POINT* pts, int n);     // n = 3k + 1
    bool PolyBezierTo(const POINT* pts, int n);   // n = 3k, from the current position
    bool Rectangle(int l, int t, int r, int b);
    bool Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int l, int t, int r, int b);
    bool Ellipse(const RECT& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    bool Arc(const RECT& r, POINT start, POINT end) {
        return Arc(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
    }
    bool Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    bool Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    void FillRect(const RECT& r, CBrush* brush);
    void FillSolidRect(const RECT& r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void FrameRect(const RECT& r, CBrush* brush);
    void InvertRect(const RECT& r);
    COLORREF SetPixel(int x, int y, COLORREF c);

    // ---- paths ----
    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool StrokePath();
    bool FillPath();
    bool StrokeAndFillPath();
    bool PathToRegion(CRgn* rgn);   // the region takes the path, which ends

    // ---- text (logical units) ----
    virtual bool TextOut(int x, int y, const CString& text);
    // Returns the height of the drawn text; DT_CALCRECT only measures and
    // widens or lowers the rectangle to fit.
    virtual int DrawText(const CString& text, RECT* r, UINT format);
    virtual CSize GetTextExtent(const CString& text) const;
    virtual bool GetTextMetrics(TEXTMETRIC* tm) const;

    // ---- images ----
    // Copies a source context's device pixels (both must draw on images).
    bool BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy);
    bool StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh);
    // Draws an image stretched into a logical rectangle.
    void DrawImage(const RECT& logical, const QImage& image);

protected:
    struct State;
    QFont RealizeFont() const;
    QFont MakeFont() const;
    struct FontCache {
        LOGFONT log;
        int tenths;
        double sx, sy;
        QFont font;
    };
    mutable std::unique_ptr<FontCache> m_fontCache;
    QPen RealizePen() const;
    QBrush RealizeBrush() const;
    void ApplyRop() const;
    void StrokeDevicePath(const QPainterPath& path);
    void FillDevicePath(const QPainterPath& path);
    void Draw(const QPainterPath& devicePath, bool fill, bool stroke);
    QRectF DeviceRect(int l, int t, int r, int b) const;
    QPainterPath ArcPath(int l, int t, int r, int b, int x1, int y1, int x2, int y2, int kind) const;

    QPainter* m_painter;
    bool m_bPrinting = false;
    int m_dpiX, m_dpiY;
    int m_mapMode = MM_TEXT;
    double m_winOrgX = 0, m_winOrgY = 0, m_winExtX = 1, m_winExtY = 1;
    double m_vpOrgX = 0, m_vpOrgY = 0, m_vpExtX = 1, m_vpExtY = 1;
    CPoint m_cur;
    CPen* m_pPen;
    CBrush* m_pBrush;
    CFont* m_pFont;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_fillMode = ALTERNATE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    bool m_inPath = false;
    QPainterPath m_path;     // device coordinates
    bool m_hasPath = false;
    std::vector<std::unique_ptr<State>> m_saved;
    std::unique_ptr<CPen> m_stockPens[3];
    std::unique_ptr<CBrush> m_stockBrushes[6];
    std::unique_ptr<CFont> m_defaultFont;
};

// Selects a pen, brush or font into a context for one scope and puts the
// previous one back.
template <class T>
class CDCSelect {
public:
    CDCSelect(CDC* dc, T* obj) : m_dc(dc), m_old(dc->SelectObject(obj)) {}
    ~CDCSelect() { m_dc->SelectObject(m_old); }
    CDCSelect(const CDCSelect&) = delete;
    CDCSelect& operator=(const CDCSelect&) = delete;
private:
    CDC* m_dc;
    T* m_old;
};

// A context that owns an image to draw into (a memory context).
class CImageDC : public CDC {
public:
    CImageDC(int width, int height, COLORREF background = RGB(255, 255, 255), int dpi = 96);
    ~CImageDC() override;
    const QImage& Image();   // ends pending drawing and returns the image
    COLORREF GetPixel(int x, int y);   // device pixel
private:
    QImage m_image;
    QPainter m_imagePainter;
};

// Face names of the system's fonts mapped onto installed fonts: 宋体 to a
// Ming/Song face, 黑体 to a Hei face, Times New Roman to a serif face.
QString MapFaceName(const char* face);
