/*
 * Draws GDI-style pens, brushes, fonts, regions, shapes, text and images through a QPainter. The
 * context keeps its own mapping, selected objects, colours and current position; drawing calls
 * turn logical coordinates into device pixels here and build the Qt pen, brush or font from the
 * selected object when it is needed. Outlined shapes end in Draw, which either extends the open
 * path or paints, while text, solid fills and images go straight to the painter. Selected objects
 * are held by raw pointer and must outlive their selection. The image context supplies its own
 * bitmap and painter.
 */
#include "framework/dc.h"

#include <cmath>
#include <numbers>

#include <map>
#include <string>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

// ---- graphics objects ----

bool CPen::CreatePen(int style, int width, COLORREF color) {
    m_log.lopnStyle = UINT(style);
    // RealizePen reads x alone as the width, so y is left at 0.
    m_log.lopnWidth = POINT{width, 0};
    m_log.lopnColor = color;
    m_bValid = true;
    return true;
}

bool CPen::CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return false;
    m_log = *lp;
    m_bValid = true;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color) {
    m_log = LOGBRUSH{BS_SOLID, color, 0};
    m_bValid = true;
    return true;
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    m_log = LOGBRUSH{BS_HATCHED, color, DWORD(hatch)};
    m_bValid = true;
    return true;
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return false;
    m_log = *lb;
    m_bValid = true;
    return true;
}

bool CBrush::CreatePatternBrush(const BYTE rows[8]) {
    // The colour stays 0 because a pattern takes its two colours from the context's text and
    // background colours when it is realized.
    m_log = LOGBRUSH{BS_PATTERN, 0, 0};
    std::memcpy(m_pattern, rows, 8);
    m_bValid = true;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return false;
    m_log = *lf;
    // Zero tells MakeFont to size the font from lfHeight; a point size left from an earlier
    // CreatePointFont would take precedence over it.
    m_nPointTenths = 0;
    m_bValid = true;
    return true;
}

bool CFont::CreatePointFont(int tenthsOfPoint, const char* face) {
    m_log = LOGFONT();
    m_log.lfWeight = FW_NORMAL;
    m_log.lfCharSet = GB2312_CHARSET;
    SetFaceName(m_log, face);
    m_nPointTenths = tenthsOfPoint;
    m_bValid = true;
    return true;
}

bool CRgn::CreateRectRgn(int l, int t, int r, int b) {
    m_path = QPainterPath();
    // The corners may come in any order; QRectF needs the smaller values first.
    QRectF rc(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b)));
    m_path.addRect(rc);
    m_bValid = true;
    return true;
}

bool CRgn::CreatePolygonRgn(const POINT* pts, int n, int fillMode) {
    m_path = QPainterPath();
    m_path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Without points the region is empty but still counts as created.
    if (pts && n > 0) {
        QPolygonF poly;
        for (int i = 0; i < n; ++i) poly << QPointF(pts[i].x, pts[i].y);
        m_path.addPolygon(poly);
        m_path.closeSubpath();
    }
    m_bValid = true;
    return true;
}

bool CRgn::PtInRegion(int x, int y) const {
    // Pixel (x, y) is the square from (x, y) to (x + 1, y + 1).
    return m_path.contains(QPointF(x + 0.5, y + 0.5));
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    if (!a) return 0;
    // Both paths are copied before m_path is written, so this region may also be one of the
    // operands. A null b acts as an empty region: RGN_AND then gives nothing and RGN_DIFF gives a
    // unchanged. The result is 0 for a null a, 1 for an empty region and 2 otherwise.
    QPainterPath pa = a->m_path, pb = b ? b->m_path : QPainterPath();
    switch (mode) {
    case RGN_AND: m_path = pa.intersected(pb); break;
    case RGN_OR: m_path = pa.united(pb); break;
    case RGN_XOR: m_path = pa.united(pb).subtracted(pa.intersected(pb)); break;
    case RGN_DIFF: m_path = pa.subtracted(pb); break;
    default: m_path = pa; break;
    }
    m_bValid = true;
    return m_path.isEmpty() ? 1 : 2;
}

// ---- font faces ----

QString MapFaceName(const char* face) {
    // The font database is asked once per face name.
    static std::map<std::string, QString> cache;
    // Null and "" share one key and lead to the song list. Results stay for the life of the
    // process, so a font installed after the first lookup of a name is not noticed. The map has no
    // lock, so calls from several threads must not overlap.
    std::string key = face ? face : "";
    auto hit = cache.find(key);
    if (hit != cache.end()) return hit->second;
    QString f = QString::fromUtf8(key.c_str());
    QString mapped = [&]() -> QString {
    static const QStringList song = {"AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Zen Hei"};
    static const QStringList hei = {"WenQuanYi Zen Hei", "AR PL UMing CN"};
    static const QStringList serif = {"DejaVu Serif", "Liberation Serif", "FreeSerif", "AR PL UMing CN"};
    const QStringList* wanted = nullptr;
    // Any name with "hei" in it, in upper or lower case, takes this list.
    if (f == QString::fromUtf8("黑体") || f.contains("Hei", Qt::CaseInsensitive) || f == "SimHei")
        wanted = &hei;
    else if (f == "Times New Roman" || f == "Times")
        wanted = &serif;
    else if (f.isEmpty() || f == QString::fromUtf8("宋体") || f == QString::fromUtf8("新宋体") ||
             f == QString::fromUtf8("仿宋") || f == QString::fromUtf8("仿宋_GB2312") ||
             f == QString::fromUtf8("楷体") || f == QString::fromUtf8("楷体_GB2312") || f == "SimSun")
        wanted = &song;
    // Names outside the three groups go to Qt as they are, which picks its own substitute if the
    // family is not installed.
    if (!wanted) return f;
    const QStringList families = QFontDatabase::families();
    for (const QString& w : *wanted)
        if (families.contains(w)) return w;
    // None of the candidates is installed; the first name is returned all the same and Qt's font
    // matching decides.
    return wanted->front();
    }();
    cache.emplace(key, mapped);
    return mapped;
}

// ---- the context ----

struct CDC::State {
    int mapMode;
    double winOrgX, winOrgY, winExtX, winExtY, vpOrgX, vpOrgY, vpExtX, vpExtY;
    CPoint cur;
    // Borrowed pointers: objects selected at SaveDC must still exist at the matching RestoreDC,
    // which selects them again.
    CPen* pen;
    CBrush* brush;
    CFont* font;
    COLORREF textColor, bkColor;
    int bkMode, rop2, fillMode;
    UINT textAlign;
};

CDC::CDC(QPainter* painter, int dpiX, int dpiY) : m_painter(painter) {
    // The resolution is the given value if positive, else that of the painter's device, else 96.
    // CImageDC passes the address of a painter that is constructed after this base, so it relies
    // on a positive dpi to keep the painter from being read here.
    m_dpiX = dpiX > 0 ? dpiX : (painter && painter->device() ? painter->device()->logicalDpiX() : 96);
    m_dpiY = dpiY > 0 ? dpiY : (painter && painter->device() ? painter->device()->logicalDpiY() : 96);
    // The order must follow the stock indexes from WHITE_PEN to NULL_PEN, since SelectStockObject
    // finds a pen by its offset. Width 0 makes the pens one device pixel wide under any mapping.
    m_stockPens[0] = std::make_unique<CPen>(PS_SOLID, 0, RGB(255, 255, 255));
    m_stockPens[1] = std::make_unique<CPen>(PS_SOLID, 0, RGB(0, 0, 0));
    m_stockPens[2] = std::make_unique<CPen>(PS_NULL, 0, RGB(0, 0, 0));
    const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                              RGB(0, 0, 0)};
    // Slots 0 to 4 run from white to black and slot 5 is the hollow brush; SelectStockObject uses
    // the stock index itself as the slot.
    for (int i = 0; i < 5; ++i) m_stockBrushes[i] = std::make_unique<CBrush>(greys[i]);
    m_stockBrushes[5] = std::make_unique<CBrush>();
    LOGBRUSH hollow{BS_NULL, 0, 0};
    m_stockBrushes[5]->CreateBrushIndirect(&hollow);
    m_defaultFont = std::make_unique<CFont>();
    LOGFONT lf;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    SetFaceName(lf, "宋体");
    m_defaultFont->CreateFontIndirect(&lf);
    // The initial selection is a black pen, a white brush and the default font. As SelectObject
    // ignores null, the realizing methods can use these pointers without a check.
    m_pPen = m_stockPens[1].get();
    m_pBrush = m_stockBrushes[0].get();
    m_pFont = m_defaultFont.get();
}

CDC::~CDC() = default;

// ---- mapping ----

int CDC::SetMapMode(int mode) {
    int old = m_mapMode;
    m_mapMode = mode;
    // Logical units per inch. They become the window extent and the dpi becomes the viewport
    // extent, so in MM_LOMETRIC at 96 dpi 254 units cover 96 pixels, a scale of about 0.378.
    double units = 0;
    switch (mode) {
    case MM_TEXT: m_winExtX = m_winExtY = m_vpExtX = m_vpExtY = 1; return old;
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // Coming from a fixed mode, the two free modes start with units of 0.1 mm. Switching
        // between them keeps the extents already set.
        if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
            units = 254;
            break;
        }
        return old;
    // An unknown mode is undone, so the mapping stays as it was.
    default: m_mapMode = old; return old;
    }
    m_winExtX = m_winExtY = units;
    m_vpExtX = m_dpiX;
    // The negative extent makes y grow upwards: at 96 dpi in MM_LOMETRIC, y = 254 lies 96 pixels
    // above the origin.
    m_vpExtY = -m_dpiY;
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old = GetWindowOrg();
    m_winOrgX = x;
    m_winOrgY = y;
    return old;
}
CPoint CDC::GetWindowOrg() const { return CPoint(LONG(m_winOrgX), LONG(m_winOrgY)); }

CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old = GetWindowExt();
    // The fixed modes keep their extents, and a zero is refused because ScaleX and ScaleY divide
    // by the window extent. In MM_ISOTROPIC the scales are evened out in SetViewportExt, so the
    // window extent has to be set first.
    if (m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) return old;
    if (cx == 0 || cy == 0) return old;
    m_winExtX = cx;
    m_winExtY = cy;
    return old;
}
CSize CDC::GetWindowExt() const { return CSize(LONG(m_winExtX), LONG(m_winExtY)); }

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old = GetViewportOrg();
    m_vpOrgX = x;
    m_vpOrgY = y;
    return old;
}
CPoint CDC::GetViewportOrg() const { return CPoint(LONG(m_vpOrgX), LONG(m_vpOrgY)); }

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old = GetViewportExt();
    if (m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) return old;
    if (cx == 0 || cy == 0) return old;
    m_vpExtX = cx;
    m_vpExtY = cy;
    if (m_mapMode == MM_ISOTROPIC) {
        // Equal scales both ways: the smaller magnitude wins, signs stay.
        double sx = std::fabs(m_vpExtX / m_winExtX), sy = std::fabs(m_vpExtY / m_winExtY);
        // With a window extent of 100 by 100 and a viewport of 300 by -200 the scales are 3 and 2;
        // s is 2 and the viewport becomes 200 by -200.
        double s = std::min(sx, sy);
        m_vpExtX = std::copysign(s * std::fabs(m_winExtX), m_vpExtX);
        m_vpExtY = std::copysign(s * std::fabs(m_winExtY), m_vpExtY);
    }
    return old;
}
CSize CDC::GetViewportExt() const { return CSize(LONG(std::lround(m_vpExtX)), LONG(std::lround(m_vpExtY))); }

double CDC::ScaleX() const { return m_vpExtX / m_winExtX; }
double CDC::ScaleY() const { return m_vpExtY / m_winExtY; }

QPointF CDC::ToDevice(double x, double y) const {
    // With window origin 10, scale 2 and viewport origin 5, x = 30 goes to (30 - 10) * 2 + 5 = 45.
    // ToLogical undoes these steps in reverse order.
    return QPointF((x - m_winOrgX) * ScaleX() + m_vpOrgX, (y - m_winOrgY) * ScaleY() + m_vpOrgY);
}

QPointF CDC::ToLogical(double dx, double dy) const {
    return QPointF((dx - m_vpOrgX) / ScaleX() + m_winOrgX, (dy - m_vpOrgY) / ScaleY() + m_winOrgY);
}

namespace {
// Rounding to whole pixels makes shapes that share a logical edge meet on the same device edge.
QPointF Snap(QPointF p) { return QPointF(std::round(p.x()), std::round(p.y())); }
COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

void CDC::LPtoDP(POINT* pts, int n) const {
    for (int i = 0; i < n; ++i) {
        QPointF d = ToDevice(pts[i].x, pts[i].y);
        pts[i].x = LONG(std::lround(d.x()));
        pts[i].y = LONG(std::lround(d.y()));
    }
}

void CDC::DPtoLP(POINT* pts, int n) const {
    for (int i = 0; i < n; ++i) {
        QPointF l = ToLogical(pts[i].x, pts[i].y);
        pts[i].x = LONG(std::lround(l.x()));
        pts[i].y = LONG(std::lround(l.y()));
    }
}

// Treats the RECT as two consecutive POINTs, which relies on the field order left, top, right,
// bottom. The corners are not sorted, so a mode with y upwards can swap which of top and bottom is
// larger.
void CDC::LPtoDP(RECT* r) const { LPtoDP(reinterpret_cast<POINT*>(r), 2); }
void CDC::DPtoLP(RECT* r) const { DPtoLP(reinterpret_cast<POINT*>(r), 2); }

void CDC::LPtoDP(SIZE* s) const {
    // A size has no position, so the origins are left out, and the magnitude of the scale keeps it
    // positive where y grows upwards.
    s->cx = LONG(std::lround(s->cx * std::fabs(ScaleX())));
    s->cy = LONG(std::lround(s->cy * std::fabs(ScaleY())));
}

void CDC::DPtoLP(SIZE* s) const {
    s->cx = LONG(std::lround(s->cx / std::fabs(ScaleX())));
    s->cy = LONG(std::lround(s->cy / std::fabs(ScaleY())));
}

int CDC::GetDeviceCaps(int index) const {
    QPaintDevice* dev = m_painter ? m_painter->device() : nullptr;
    int w = dev ? dev->width() : 0, h = dev ? dev->height() : 0;
    switch (index) {
    case LOGPIXELSX: return m_dpiX;
    case LOGPIXELSY: return m_dpiY;
    case HORZRES: return w;
    case VERTRES: return h;
    // Millimetres from pixels: 960 pixels at 96 dpi give 254. Without a device the pixel counts,
    // and so the sizes, are 0.
    case HORZSIZE: return int(std::lround(w * 25.4 / m_dpiX));
    case VERTSIZE: return int(std::lround(h * 25.4 / m_dpiY));
    default: return 0;
    }
}

// ---- state ----

CPen* CDC::SelectObject(CPen* pen) {
    CPen* old = m_pPen;
    // Null changes nothing but still returns the current pen; the other two overloads behave the
    // same way.
    if (pen) m_pPen = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* old = m_pBrush;
    if (brush) m_pBrush = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* old = m_pFont;
    if (font) m_pFont = font;
    return old;
}

CGdiObject* CDC::SelectStockObject(int index) {
    // Returns the object selected before, as SelectObject does. An index outside the brush and pen
    // ranges selects nothing and gives null.
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return SelectObject(m_stockBrushes[index].get());
    if (index >= WHITE_PEN && index <= NULL_PEN) return SelectObject(m_stockPens[index - WHITE_PEN].get());
    return nullptr;
}

// After the swap the parameter holds the previous value, which is what these setters return.
COLORREF CDC::SetTextColor(COLORREF c) { std::swap(m_textColor, c); return c; }
COLORREF CDC::SetBkColor(COLORREF c) { std::swap(m_bkColor, c); return c; }
int CDC::SetBkMode(int mode) { std::swap(m_bkMode, mode); return mode; }
int CDC::SetROP2(int rop) { std::swap(m_rop2, rop); return rop; }
int CDC::SetPolyFillMode(int mode) { std::swap(m_fillMode, mode); return mode; }
UINT CDC::SetTextAlign(UINT align) { std::swap(m_textAlign, align); return align; }

int CDC::SaveDC() {
    // The painter is saved along with the snapshot because clipping lives in the painter alone.
    // The open path is not part of the snapshot. The returned level counts from 1.
    auto s = std::make_unique<State>(State{m_mapMode, m_winOrgX, m_winOrgY, m_winExtX, m_winExtY, m_vpOrgX,
                                           m_vpOrgY, m_vpExtX, m_vpExtY, m_cur, m_pPen, m_pBrush, m_pFont,
                                           m_textColor, m_bkColor, m_bkMode, m_rop2, m_fillMode, m_textAlign});
    m_saved.push_back(std::move(s));
    if (m_painter) m_painter->save();
    return int(m_saved.size());
}

bool CDC::RestoreDC(int saved) {
    if (m_saved.empty()) return false;
    // A negative argument means the latest level; a positive one is a number returned by SaveDC.
    // With three levels saved, RestoreDC(1) drops levels 3 and 2 and then applies level 1.
    size_t target = saved < 0 ? m_saved.size() - 1 : size_t(saved - 1);
    if (saved == 0 || target >= m_saved.size()) return false;
    // The painter has one saved state for each entry, so both stacks must be popped together or
    // later restores would bring back the wrong clip.
    while (m_saved.size() > target + 1) {
        m_saved.pop_back();
        if (m_painter) m_painter->restore();
    }
    const State& s = *m_saved.back();
    m_mapMode = s.mapMode;
    m_winOrgX = s.winOrgX; m_winOrgY = s.winOrgY; m_winExtX = s.winExtX; m_winExtY = s.winExtY;
    m_vpOrgX = s.vpOrgX; m_vpOrgY = s.vpOrgY; m_vpExtX = s.vpExtX; m_vpExtY = s.vpExtY;
    m_cur = s.cur;
    m_pPen = s.pen; m_pBrush = s.brush; m_pFont = s.font;
    m_textColor = s.textColor; m_bkColor = s.bkColor;
    m_bkMode = s.bkMode; m_rop2 = s.rop2; m_fillMode = s.fillMode; m_textAlign = s.textAlign;
    m_saved.pop_back();
    if (m_painter) m_painter->restore();
    return true;
}

// ---- clipping ----

QRectF CDC::DeviceRect(int l, int t, int r, int b) const {
    // The corners are sorted after mapping, because a negative scale reverses them, and snapped so
    // that the result has whole-pixel edges.
    QPointF a = Snap(ToDevice(l, t)), c = Snap(ToDevice(r, b));
    return QRectF(QPointF(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                  QPointF(std::max(a.x(), c.x()), std::max(a.y(), c.y())));
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    if (!m_painter) return 0;
    QRectF rc = DeviceRect(l, t, r, b);
    // The first clip replaces, as there is none to intersect with; later calls can narrow the area
    // but not widen it.
    m_painter->setClipRect(rc, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    return rc.isEmpty() ? 1 : 2;
}

int CDC::SelectClipRgn(const CRgn* rgn) {
    if (!m_painter) return 0;
    if (!rgn) {
        m_painter->setClipping(false);
        return 2;
    }
    // The region path does not go through ToDevice: its coordinates are taken as device pixels,
    // whatever the mapping mode.
    m_painter->setClipPath(rgn->m_path, Qt::ReplaceClip);
    return rgn->m_path.isEmpty() ? 1 : 2;
}

CRect CDC::GetClipBox() const {
    QRectF dev;
    if (m_painter && m_painter->hasClipping()) dev = m_painter->clipBoundingRect();
    else if (m_painter && m_painter->device()) dev = QRectF(0, 0, m_painter->device()->width(), m_painter->device()->height());
    // The box is returned in logical units. Where y grows upwards its top exceeds its bottom: 96
    // pixels of height in MM_LOMETRIC at 96 dpi give top 0 and bottom -254, with both origins at
    // 0.
    QPointF a = ToLogical(dev.left(), dev.top()), b = ToLogical(dev.right(), dev.bottom());
    CRect r(LONG(std::lround(a.x())), LONG(std::lround(a.y())), LONG(std::lround(b.x())), LONG(std::lround(b.y())));
    return r;
}

// ---- realizing pens, brushes and fonts ----

QPen CDC::RealizePen() const {
    const LOGPEN& lp = m_pPen->m_log;
    // Only the low four bits select the line style; higher bits are ignored.
    UINT style = lp.lopnStyle & 0x0F;
    if (style == PS_NULL) return QPen(Qt::NoPen);
    QColor color = ToQColor(lp.lopnColor);
    // ApplyRop has no entry for these two modes, so they are done by forcing the colour and
    // painting normally.
    if (m_rop2 == R2_BLACK) color = Qt::black;
    if (m_rop2 == R2_WHITE) color = Qt::white;
    // The horizontal scale sets the width for lines in all directions. At a scale of 0.378 a width
    // of 5 gives 1.89 and becomes 2 pixels, while 3 gives 1.13 and becomes a hairline.
    double w = lp.lopnWidth.x * std::fabs(ScaleX());
    QPen pen(color);
    pen.setWidthF(w < 1.5 ? 0.0 : std::round(w));   // width 0: one device pixel
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Hairlines get flat caps so that they do not reach past their end points.
    if (pen.widthF() == 0.0) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    switch (style) {
    // Qt counts dash lengths in pen widths, so a pen 2 pixels wide draws dashes of 36 pixels with
    // gaps of 12.
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return pen;
}

QBrush CDC::RealizeBrush() const {
    const LOGBRUSH& lb = m_pBrush->m_log;
    QColor color = ToQColor(lb.lbColor);
    switch (lb.lbStyle) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        // Horizontal lines also serve for any hatch value not listed below.
        Qt::BrushStyle st = Qt::HorPattern;
        switch (lb.lbHatch) {
        case HS_VERTICAL: st = Qt::VerPattern; break;
        case HS_FDIAGONAL: st = Qt::FDiagPattern; break;
        case HS_BDIAGONAL: st = Qt::BDiagPattern; break;
        case HS_CROSS: st = Qt::CrossPattern; break;
        case HS_DIAGCROSS: st = Qt::DiagCrossPattern; break;
        default: break;
        }
        return QBrush(color, st);
    }
    case BS_PATTERN: {
        // One byte holds one row, with the highest bit at the left: a row of 0x80 sets the pixel
        // at x = 0. Set bits take the text colour and clear bits the background colour, as they
        // are at the time of drawing.
        QImage tile(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, (m_pBrush->m_pattern[y] >> (7 - x)) & 1 ? ToQColor(m_textColor).rgb()
                                                                             : ToQColor(m_bkColor).rgb());
        return QBrush(tile);
    }
    default: return QBrush(color);
    }
}

QFont CDC::RealizeFont() const {
    // Text is measured many times with one font: keep the last one made.
    const LOGFONT& lf = m_pFont->m_log;
    // The scales belong to the key because pixel size and stretch depend on the mapping. The raw
    // comparison also sees bytes after the end of the face name; a difference there merely costs a
    // rebuild.
    if (m_fontCache && std::memcmp(&m_fontCache->log, &lf, sizeof lf) == 0 &&
        m_fontCache->tenths == m_pFont->m_nPointTenths && m_fontCache->sx == ScaleX() &&
        m_fontCache->sy == ScaleY())
        return m_fontCache->font;
    QFont made = MakeFont();
    m_fontCache = std::make_unique<FontCache>(FontCache{lf, m_pFont->m_nPointTenths, ScaleX(), ScaleY(), made});
    return made;
}

QFont CDC::MakeFont() const {
    const LOGFONT& lf = m_pFont->m_log;
    QString family = MapFaceName(lf.lfFaceName);
    QFont f(family);
    f.setStyleStrategy(QFont::PreferDefault);
    QStringList fams{family};
    // The second family supplies characters that the first one lacks.
    if (family != "WenQuanYi Zen Hei") fams << "WenQuanYi Zen Hei";
    f.setFamilies(fams);
    double px;
    if (m_pFont->m_nPointTenths > 0) {
        // A point size depends on the resolution and not on the mapping scale: 105 tenths at 96
        // dpi give 10.5 * 96 / 72 = 14 pixels.
        px = m_pFont->m_nPointTenths / 10.0 * m_dpiY / 72.0;
    } else if (lf.lfHeight < 0) {
        px = -lf.lfHeight * std::fabs(ScaleY());   // character height
    } else if (lf.lfHeight > 0) {
        // Cell height: scale the em so that ascent plus descent fills it.
        QFont probe(f);
        // Measuring at 100 pixels gives the ratio of cell to em. If ascent plus descent is 125
        // there, an lfHeight of 50 at scale 1 needs 50 * 100 / 125 = 40 pixels.
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        double cell = fm.ascent() + fm.descent();
        px = lf.lfHeight * std::fabs(ScaleY()) * (cell > 0 ? 100.0 / cell : 1.0);
    } else {
        px = 16.0;
    }
    // Qt does not accept a pixel size of 0, which a small height under a small scale would round
    // to.
    f.setPixelSize(std::max(1, int(std::lround(px))));
    // A weight of zero or less means normal, 400; others are held within the 1 to 1000 that Qt
    // takes.
    f.setWeight(QFont::Weight(lf.lfWeight > 0 ? std::clamp(int(lf.lfWeight), 1, 1000) : 400));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0) {
        QFontMetricsF fm(f);
        // Stretch is a percentage of the natural width: an average of 8 pixels where 6 are wanted
        // gives 75. The font's size must be set before this measurement.
        double natural = fm.averageCharWidth();
        double wanted = lf.lfWidth * std::fabs(ScaleX());
        if (natural > 0) f.setStretch(std::clamp(int(std::lround(wanted / natural * 100)), 1, 4000));
    }
    return f;
}

void CDC::ApplyRop() const {
    // Modes without a case below paint normally; R2_NOP is dealt with in Draw. The mode stays on
    // the painter, so callers save the painter first and restore it afterwards.
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (m_rop2) {
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
    case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
    case R2_NOTCOPYPEN: mode = QPainter::RasterOp_NotSource; break;
    case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    default: break;
    }
    m_painter->setCompositionMode(mode);
}

void CDC::Draw(const QPainterPath& devicePath, bool fill, bool stroke) {
    // While a path is being recorded nothing is painted and the fill and stroke flags do not
    // matter; the call that later uses the path decides on them.
    if (m_inPath) {
        m_path.addPath(devicePath);
        return;
    }
    if (!m_painter || m_rop2 == R2_NOP) return;
    m_painter->save();
    // With antialiasing off a pixel is either fully covered or untouched, so a figure drawn twice
    // in R2_XORPEN erases itself.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    ApplyRop();
    m_painter->setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(QBrush(ToQColor(m_bkColor)));
    // The fill comes first so that the outline stays visible on top of it.
    if (fill) {
        QBrush brush = RealizeBrush();
        if (brush.style() != Qt::NoBrush) m_painter->fillPath(devicePath, brush);
    }
    if (stroke) {
        QPen pen = RealizePen();
        if (pen.style() != Qt::NoPen) m_painter->strokePath(devicePath, pen);
    }
    m_painter->restore();
}

void CDC::StrokeDevicePath(const QPainterPath& path) { Draw(path, false, true); }
void CDC::FillDevicePath(const QPainterPath& path) { Draw(path, true, false); }

// ---- lines and shapes ----

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = m_cur;
    // The position is kept in logical units, so a mapping change before the next LineTo moves the
    // start of that line.
    m_cur = CPoint(x, y);
    if (m_inPath) m_path.moveTo(Snap(ToDevice(x, y)));
    return old;
}

bool CDC::LineTo(int x, int y) {
    QPointF a = Snap(ToDevice(m_cur.x, m_cur.y)), b = Snap(ToDevice(x, y));
    m_cur = CPoint(x, y);
    if (m_inPath) {
        // Successive lines join into one figure. A new figure starts when the path is empty or
        // does not end at the current position, for example after a shape was added.
        if (m_path.elementCount() == 0 || m_path.currentPosition() != a) m_path.moveTo(a);
        m_path.lineTo(b);
        return true;
    }
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    StrokeDevicePath(p);
    return true;
}

bool CDC::Polyline(const POINT* pts, int n) {
    // The current position is neither used nor moved, unlike in LineTo and PolyBezier.
    if (!pts || n < 2) return false;
    QPainterPath p;
    p.moveTo(Snap(ToDevice(pts[0].x, pts[0].y)));
    for (int i = 1; i < n; ++i) p.lineTo(Snap(ToDevice(pts[i].x, pts[i].y)));
    StrokeDevicePath(p);
    return true;
}

bool CDC::Polygon(const POINT* pts, int n) {
    int counts[1] = {n};
    return PolyPolygon(pts, counts, 1);
}

bool CDC::PolyPolygon(const POINT* pts, const int* counts, int polygons) {
    if (!pts || !counts || polygons <= 0) return false;
    QPainterPath p;
    // All polygons go into one path, so the fill rule works across them: in odd-even mode a
    // polygon inside another one leaves a hole.
    p.setFillRule(m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Index of the current polygon's first point in the shared array; counts of 3 and 4 make the
    // polygons start at 0 and 3.
    int k = 0;
    for (int g = 0; g < polygons; ++g) {
        // A polygon with fewer than two points is not drawn, but its points are still stepped over
        // so that the following ones line up.
        if (counts[g] < 2) { k += std::max(0, counts[g]); continue; }
        p.moveTo(Snap(ToDevice(pts[k].x, pts[k].y)));
        for (int i = 1; i < counts[g]; ++i) p.lineTo(Snap(ToDevice(pts[k + i].x, pts[k + i].y)));
        p.closeSubpath();
        k += counts[g];
    }
    Draw(p, true, true);
    return true;
}

bool CDC::PolyBezier(const POINT* pts, int n) {
    // One start point plus three points per curve, so 4, 7 and 10 are valid counts.
    if (!pts || n < 4 || (n - 1) % 3 != 0) return false;
    QPainterPath p;
    p.moveTo(Snap(ToDevice(pts[0].x, pts[0].y)));
    for (int i = 1; i + 2 < n; i += 3)
        p.cubicTo(Snap(ToDevice(pts[i].x, pts[i].y)), Snap(ToDevice(pts[i + 1].x, pts[i + 1].y)),
                  Snap(ToDevice(pts[i + 2].x, pts[i + 2].y)));
    StrokeDevicePath(p);
    m_cur = CPoint(pts[n - 1].x, pts[n - 1].y);
    return true;
}

bool CDC::PolyBezierTo(const POINT* pts, int n) {
    if (!pts || n < 3 || n % 3 != 0) return false;
    // The current position becomes the missing start point: 6 points given make 7, which is two
    // curves.
    std::vector<POINT> all(size_t(n) + 1);
    all[0] = m_cur;
    std::copy(pts, pts + n, all.begin() + 1);
    return PolyBezier(all.data(), n + 1);
}

bool CDC::Rectangle(int l, int t, int r, int b) {
    QRectF rc = DeviceRect(l, t, r, b);
    QPainterPath p;
    // The outline covers the pixels from the left/top edge to one short of
    // the right/bottom edge, as rectangles on raster devices do.
    p.addRect(rc.adjusted(0, 0, -1, -1));
    Draw(p, true, true);
    return true;
}

bool CDC::Ellipse(int l, int t, int r, int b) {
    QRectF rc = DeviceRect(l, t, r, b);
    QPainterPath p;
    // Loses one pixel at the right and bottom for the same reason as the outline in Rectangle.
    p.addEllipse(rc.adjusted(0, 0, -1, -1));
    Draw(p, true, true);
    return true;
}

QPainterPath CDC::ArcPath(int l, int t, int r, int b, int x1, int y1, int x2, int y2, int kind) const {
    QRectF rc = DeviceRect(l, t, r, b).adjusted(0, 0, -1, -1);
    QPointF c = rc.center();
    // The two points give directions from the centre and need not lie on the ellipse.
    QPointF s = ToDevice(x1, y1), e = ToDevice(x2, y2);
    // Qt angles grow counterclockwise as seen on the output.
    double a1 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) * 180.0 / std::numbers::pi;
    double a2 = std::atan2(-(e.y() - c.y()), e.x() - c.x()) * 180.0 / std::numbers::pi;
    // The arc runs counterclockwise from start to end, with a sweep above 0 and up to 360. From 90
    // to 0 degrees the difference of -90 becomes 270, and equal directions give the full ellipse.
    double sweep = a2 - a1;
    while (sweep <= 0) sweep += 360.0;
    while (sweep > 360.0) sweep -= 360.0;
    QPainterPath p;
    if (kind == 1) {   // pie
        // Starting at the centre makes arcTo add the first radius and closeSubpath the second.
        p.moveTo(c);
        p.arcTo(rc, a1, sweep);
        p.closeSubpath();
    } else {
        // Without this move arcTo would draw a line from the path's default start at (0, 0) to the
        // arc.
        p.arcMoveTo(rc, a1);
        p.arcTo(rc, a1, sweep);
        if (kind == 2) p.closeSubpath();   // chord
    }
    return p;
}

bool CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    StrokeDevicePath(ArcPath(l, t, r, b, x1, y1, x2, y2, 0));
    return true;
}

bool CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    Draw(ArcPath(l, t, r, b, x1, y1, x2, y2, 1), true, true);
    return true;
}

bool CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    Draw(ArcPath(l, t, r, b, x1, y1, x2, y2, 2), true, true);
    return true;
}

void CDC::FillRect(const RECT& r, CBrush* brush) {
    if (!brush) return;
    // The brush is selected for this call alone, so that RealizeBrush finds it, and the old one is
    // put back at the end.
    CBrush* old = SelectObject(brush);
    QPainterPath p;
    p.addRect(DeviceRect(r.left, r.top, r.right, r.bottom));
    bool inPath = m_inPath;
    // Recording is suspended because Draw would otherwise add the rectangle to the open path
    // instead of painting it.
    m_inPath = false;
    FillDevicePath(p);
    m_inPath = inPath;
    SelectObject(old);
}

void CDC::FillSolidRect(const RECT& r, COLORREF c) {
    if (!m_painter) return;
    // Goes to the painter directly, so neither the ROP2 mode nor an open path affects it.
    m_painter->fillRect(DeviceRect(r.left, r.top, r.right, r.bottom), ToQColor(c));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    FillSolidRect(CRect(x, y, x + cx, y + cy), c);
}

void CDC::FrameRect(const RECT& r, CBrush* brush) {
    if (!brush || !m_painter) return;
    QRectF rc = DeviceRect(r.left, r.top, r.right, r.bottom);
    // Less than one pixel in either direction leaves no room for the one-pixel strips, which lie
    // inside the rectangle.
    if (rc.width() < 1 || rc.height() < 1) return;
    // The frame uses the brush's colour alone; a hatch or pattern has no effect.
    QColor c = ToQColor(brush->m_log.lbColor);
    m_painter->fillRect(QRectF(rc.left(), rc.top(), rc.width(), 1), c);
    m_painter->fillRect(QRectF(rc.left(), rc.bottom() - 1, rc.width(), 1), c);
    m_painter->fillRect(QRectF(rc.left(), rc.top(), 1, rc.height()), c);
    m_painter->fillRect(QRectF(rc.right() - 1, rc.top(), 1, rc.height()), c);
}

void CDC::InvertRect(const RECT& r) {
    if (!m_painter) return;
    m_painter->save();
    // The result depends on the destination alone, so the black passed below does not show, and a
    // second call on the same rectangle brings the picture back.
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter->fillRect(DeviceRect(r.left, r.top, r.right, r.bottom), Qt::black);
    m_painter->restore();
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    if (!m_painter) return c;
    QPointF d = Snap(ToDevice(x, y));
    // Fills one device pixel, however many pixels a logical unit covers.
    m_painter->fillRect(QRectF(d.x(), d.y(), 1, 1), ToQColor(c));
    return c;
}

// ---- paths ----

bool CDC::BeginPath() {
    // m_inPath means that a path is being recorded, m_hasPath that a finished one waits to be
    // used. Starting anew discards both the old path and its finished mark.
    m_inPath = true;
    m_hasPath = false;
    m_path = QPainterPath();
    return true;
}

bool CDC::EndPath() {
    if (!m_inPath) return false;
    m_inPath = false;
    m_hasPath = true;
    return true;
}

bool CDC::AbortPath() {
    m_inPath = m_hasPath = false;
    m_path = QPainterPath();
    return true;
}

bool CDC::StrokePath() {
    if (!m_hasPath) return false;
    // A finished path can be used once; a second call returns false. As BeginPath also clears the
    // mark, m_inPath is off here and Draw paints the path instead of adding it to itself.
    m_hasPath = false;
    StrokeDevicePath(m_path);
    return true;
}

bool CDC::FillPath() {
    if (!m_hasPath) return false;
    m_hasPath = false;
    // The fill rule is taken when the path is filled, so SetPolyFillMode may still be called after
    // EndPath.
    m_path.setFillRule(m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    FillDevicePath(m_path);
    return true;
}

bool CDC::StrokeAndFillPath() {
    if (!m_hasPath) return false;
    m_hasPath = false;
    m_path.setFillRule(m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Draw(m_path, true, true);
    return true;
}

bool CDC::PathToRegion(CRgn* rgn) {
    if (!m_hasPath || !rgn) return false;
    m_hasPath = false;
    m_path.setFillRule(m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Recorded points are already device pixels, which is what SelectClipRgn expects of a region.
    rgn->m_path = m_path;
    rgn->m_path.closeSubpath();
    m_path = QPainterPath();
    return true;
}

// ---- text ----

namespace {
QString Q(const CString& s) { return QString::fromUtf8(s.data(), int(s.size())); }
}  // namespace

CSize CDC::GetTextExtent(const CString& text) const {
    QFont f = RealizeFont();
    QFontMetricsF fm(f);
    // Qt measures in device pixels, and dividing by the scale gives logical units: 40 pixels at
    // 0.378 are 106. The height leaves out line spacing, the same as the line step in DrawText.
    double w = fm.horizontalAdvance(Q(text));
    double h = fm.ascent() + fm.descent();
    return CSize(LONG(std::lround(w / std::fabs(ScaleX()))), LONG(std::lround(h / std::fabs(ScaleY()))));
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return false;
    QFont f = RealizeFont();
    QFontMetricsF fm(f);
    double sy = std::fabs(ScaleY()), sx = std::fabs(ScaleX());
    tm->tmAscent = LONG(std::lround(fm.ascent() / sy));
    tm->tmDescent = LONG(std::lround(fm.descent() / sy));
    // Adding the rounded parts keeps the height equal to ascent plus descent; rounding the sum
    // separately could differ by one.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    double em = f.pixelSize() > 0 ? f.pixelSize() : fm.height();
    // The part of the cell beyond the em size, held at 0 for fonts whose cell is smaller than
    // their em.
    tm->tmInternalLeading = std::max<LONG>(0, LONG(std::lround((fm.ascent() + fm.descent() - em) / sy)));
    tm->tmExternalLeading = LONG(std::lround(fm.leading() / sy));
    tm->tmAveCharWidth = LONG(std::lround(fm.averageCharWidth() / sx));
    tm->tmMaxCharWidth = LONG(std::lround(fm.maxWidth() / sx));
    return true;
}

bool CDC::TextOut(int x, int y, const CString& text) {
    if (!m_painter) return false;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts from the current
    // position.
    CPoint ref = (m_textAlign & TA_UPDATECP) ? m_cur : CPoint(x, y);
    QFont f = RealizeFont();
    QFontMetricsF fm(f);
    QString s = Q(text);
    double w = fm.horizontalAdvance(s), a = fm.ascent(), d = fm.descent();
    // Offset from the reference point to the start of the baseline. The default puts the point at
    // the top left, so the baseline lies one ascent below it.
    double dx = 0, dy = a;
    // The flags share bits: TA_CENTER contains TA_RIGHT, and TA_BASELINE contains TA_BOTTOM.
    // Masking and then comparing for equality tells them apart, where a plain bit test would take
    // centred text as right-aligned.
    UINT h = m_textAlign & (TA_CENTER | TA_RIGHT);
    if (h == TA_CENTER) dx = -w / 2;
    else if (h == TA_RIGHT) dx = -w;
    UINT v = m_textAlign & TA_BASELINE;
    if (v == TA_BASELINE) dy = 0;
    else if (v == TA_BOTTOM) dy = -d;
    QPointF p = Snap(ToDevice(ref.x, ref.y));
    m_painter->save();
    // Moving the origin to the reference point makes the rotation below turn the text around that
    // point.
    m_painter->translate(p);
    // Escapement counts tenths of a degree counterclockwise while Qt rotates clockwise, so 900
    // becomes -90.
    if (m_pFont->m_log.lfEscapement) m_painter->rotate(-m_pFont->m_log.lfEscapement / 10.0);
    ApplyRop();
    if (m_bkMode == OPAQUE) m_painter->fillRect(QRectF(dx, dy - a, w, a + d), ToQColor(m_bkColor));
    m_painter->setFont(f);
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(QPointF(dx, dy), s);
    m_painter->restore();
    // The width is turned back into logical units, the unit of m_cur.
    if (m_textAlign & TA_UPDATECP) m_cur.x += LONG(std::lround(w / std::fabs(ScaleX())));
    return true;
}

namespace {

// Splits one paragraph into lines no wider than maxWidth (device pixels),
// breaking after a space or between any two characters of a word that
// does not fit (Chinese text has no spaces).
QStringList BreakParagraph(const QString& para, const QFontMetricsF& fm, double maxWidth) {
    QStringList lines;
    QString line;
    // Index within line of its latest space, or -1 if it has none to break at.
    int lastSpace = -1;
    for (int i = 0; i < para.size(); ++i) {
        QString next = line + para[i];
        // An empty line takes its next character however wide, so a very narrow rectangle still
        // gets one character per line.
        if (!line.isEmpty() && fm.horizontalAdvance(next) > maxWidth) {
            // The space that would overflow is dropped, so it does not open the next line.
            if (para[i] == ' ') {
                lines << line;
                line.clear();
                lastSpace = -1;
                continue;
            }
            if (lastSpace >= 0) {
                // The space itself disappears: with "ab cd" in line and "e" next, "ab" is finished
                // and the new line is "cde". What moves down holds no space, so lastSpace goes
                // back to -1.
                lines << line.left(lastSpace);
                line = line.mid(lastSpace + 1) + para[i];
            } else {
                lines << line;
                line = QString(para[i]);
            }
            lastSpace = -1;
            continue;
        }
        if (para[i] == ' ') lastSpace = int(line.size());
        line = next;
    }
    // Also runs for an empty paragraph, which keeps blank lines in the output.
    lines << line;
    return lines;
}

}  // namespace

int CDC::DrawText(const CString& text, RECT* r, UINT format) {
    if (!r || !m_painter) return 0;
    QFont f = RealizeFont();
    QFontMetricsF fm(f);
    QRectF rc = DeviceRect(r->left, r->top, r->right, r->bottom);
    QString s = Q(text);
    s.replace("\r\n", "\n");
    QStringList lines;
    if (format & DT_SINGLELINE) {
        // Line breaks become spaces when a single line is asked for.
        lines << s.split('\n').join(' ');
    } else {
        for (const QString& para : s.split('\n')) {
            // The font metrics and rc are both in device pixels, so the wrap width needs no
            // conversion.
            if (format & DT_WORDBREAK) lines << BreakParagraph(para, fm, rc.width());
            else lines << para;
        }
    }
    double lineH = fm.ascent() + fm.descent();
    double totalH = lineH * lines.size();
    double maxW = 0;
    for (const QString& l : lines) maxW = std::max(maxW, fm.horizontalAdvance(l));
    double sy = std::fabs(ScaleY());
    if (format & DT_CALCRECT) {
        // Grow the rectangle away from its top-left corner in device space.
        QPointF tl = ToDevice(r->left, r->top);
        QPointF br = ToDevice(r->right, r->bottom);
        double dirX = br.x() >= tl.x() ? 1 : -1, dirY = br.y() >= tl.y() ? 1 : -1;
        // With word wrapping the given width is a minimum and grows only if a line is wider;
        // without it the width is set to that of the longest line.
        double w = (format & DT_WORDBREAK) ? std::max(std::fabs(br.x() - tl.x()), maxW) : maxW;
        QPointF nbr(tl.x() + dirX * w, tl.y() + dirY * totalH);
        QPointF lbr = ToLogical(nbr.x(), nbr.y());
        r->right = LONG(std::lround(lbr.x()));
        r->bottom = LONG(std::lround(lbr.y()));
        // Measuring ends here with nothing painted; the returned height is in logical units, like
        // that of the drawing branch.
        return int(std::lround(totalH / sy));
    }
    double y0 = rc.top();
    // Vertical alignment works for single lines only; several lines start at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y0 = rc.top() + (rc.height() - lineH) / 2;
        else if (format & DT_BOTTOM) y0 = rc.bottom() - lineH;
    }
    m_painter->save();
    // The clip is set between save and restore, so it narrows an existing clip for this call
    // alone.
    if (!(format & DT_NOCLIP)) m_painter->setClipRect(rc, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ApplyRop();
    m_painter->setFont(f);
    for (int i = 0; i < lines.size(); ++i) {
        double w = fm.horizontalAdvance(lines[i]);
        double x = rc.left();
        if (format & DT_CENTER) x = rc.left() + (rc.width() - w) / 2;
        else if (format & DT_RIGHT) x = rc.right() - w;
        double top = y0 + i * lineH;
        // The background is filled behind the text of the line, not across the whole rectangle.
        if (m_bkMode == OPAQUE) m_painter->fillRect(QRectF(x, top, w, lineH), ToQColor(m_bkColor));
        m_painter->setPen(ToQColor(m_textColor));
        // Qt places text by its baseline, one ascent below the top of the line.
        m_painter->drawText(QPointF(x, top + fm.ascent()), lines[i]);
    }
    m_painter->restore();
    return int(std::lround(totalH / sy));
}

// ---- images ----

bool CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh) {
    if (!m_painter || !src || !src->m_painter) return false;
    // Copying works from a source context that paints on a QImage; with another device the call
    // returns false.
    auto* img = dynamic_cast<QImage*>(src->m_painter->device());
    if (!img) return false;
    // Each rectangle is mapped by its own context. DeviceRect sorts the corners, so a negative
    // width or height does not mirror the picture.
    QRectF dst = DeviceRect(x, y, x + w, y + h);
    QRectF from = src->DeviceRect(sx, sy, sx + sw, sy + sh);
    m_painter->save();
    ApplyRop();
    m_painter->drawImage(dst, *img, from);
    m_painter->restore();
    return true;
}

bool CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy) {
    // The logical sizes are equal, but the picture is still scaled if the two contexts map units
    // to pixels differently.
    return StretchBlt(x, y, w, h, src, sx, sy, w, h);
}

void CDC::DrawImage(const RECT& logical, const QImage& image) {
    // The image is stretched to the rectangle and painted without regard to the ROP2 mode.
    if (!m_painter || image.isNull()) return;
    m_painter->drawImage(DeviceRect(logical.left, logical.top, logical.right, logical.bottom), image);
}

// ---- image context ----

CImageDC::CImageDC(int width, int height, COLORREF background, int dpi)
    : CDC(&m_imagePainter, dpi, dpi),
      m_image(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    m_image.fill(ToQColor(background));
    // Qt stores the resolution in dots per metre: 96 dpi become 96 / 0.0254, rounded to 3780.
    m_image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    m_image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // From here on the painter has the image as its device, which GetDeviceCaps, GetClipBox and
    // StretchBlt depend on.
    m_imagePainter.begin(&m_image);
}

CImageDC::~CImageDC() {
    // Painting has to end while the image still exists, before the members are destroyed.
    if (m_imagePainter.isActive()) m_imagePainter.end();
}

const QImage& CImageDC::Image() { return m_image; }

COLORREF CImageDC::GetPixel(int x, int y) {
    // Takes device pixels, not logical units, unlike SetPixel. Positions outside the image return
    // 0xFFFFFFFF instead of reading past its edge.
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return 0xFFFFFFFF;
    return ToColorRef(m_image.pixel(x, y));
}
