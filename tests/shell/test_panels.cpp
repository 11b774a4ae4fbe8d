// The three panels of the project window: what they draw and where, the
// station marker, the double click, and the panels' own rebuild rules.
#include <QDockWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "fixture.h"
#include "geometry/shapes.h"
#include "model/ewdoc.h"
#include "resources/ui/ui_resources.h"
#include "shell_fixture.h"

namespace {

struct Drawn {
    CString text;
    int x, y;
};

// A memory context that remembers every text written into it.
class CRecordDC : public CImageDC {
public:
    using CImageDC::CImageDC;
    // Keeps the logical position as passed in, before the mapping to pixels, then draws as usual
    // so that the caller sees the normal result.
    bool TextOut(int x, int y, const CString& text) override {
        texts.push_back({text, x, y});
        return CImageDC::TextOut(x, y, text);
    }
    std::vector<Drawn> texts;
};

COLORREF At(const QImage& img, int x, int y) {
    // Points outside the image give a colour that equals none of the constants below, so a
    // comparison fails instead of reading an invalid pixel.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return RGB(1, 2, 3);
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// True when a pixel of the colour lies within r pixels of (x, y).
bool Near(const QImage& img, QPointF p, COLORREF c, int r = 1) {
    // Rounding down keeps points left of or above the image outside it: -0.5 becomes -1, where a
    // plain cast would give 0.
    int x0 = int(std::floor(p.x())), y0 = int(std::floor(p.y()));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (At(img, x0 + dx, y0 + dy) == c) return true;
    return false;
}

// Device position of a logical point under the window's isotropic twips
// mapping at its zoom and origin (y upward).
QPointF Device(const CDravalWnd* w, double lx, double ly) {
    // Pixels per logical unit. At 96 dpi and zoom 100 this is 96 / 1440 = 1/15, so 1500 units
    // cover 100 pixels.
    double s = w->GetLogicalDpiX() * double(w->m_nZoom) / (1440.0 * 100.0);
    return QPointF(w->m_ptOrg.x + lx * s, w->m_ptOrg.y - ly * s);
}

// repaint() paints at once, so the image shows the state at this call. It does nothing on a hidden
// widget, so the panel must be shown first.
QImage Paint(CDravalWnd* w) {
    w->Invalidate();
    w->GetSafeHwnd()->repaint();
    return w->GetSurfaceImage();
}

// Pixels of the colour in one column of the image.
int ColumnCount(const QImage& img, int x, COLORREF c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        if (At(img, x, y) == c || At(img, x + 1, y) == c || At(img, x - 1, y) == c) ++n;
    return n;
}

constexpr COLORREF kBack = RGB(64, 64, 64);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Cuts toward zero, so 100.9 gives 100 and -0.7 gives 0. The expected positions depend on this and
// would be off by one with rounding.
LONG T(double v) { return LONG(std::trunc(v)); }

// The sample project of the fixture (101 stations, 3 periods) opened in a
// project window of a realistic size.
class Panels : public ShellTest {
protected:
    // The sample is built in a local document, saved, and opened again through the application, so
    // the tests see a project that went through the file. The window gets its size before a test
    // computes pixel positions. A failed assertion here keeps the test body from running. The
    // station count is checked because the tests address stations by fixed index.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        CEwDoc doc;
        ASSERT_NE(ewfixture::BuildSection(doc.m_parent), nullptr);
        CString path = CStr(dir.filePath("sample.vls"));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_NE(app->OpenDocumentFile(path), nullptr);
        Main()->resize(1400, 860);
        Main()->showNormal();
        QCoreApplication::processEvents();
        view = View();
        ASSERT_NE(view, nullptr);
        project = view->GetCurrentProject();
        ASSERT_NE(project, nullptr);
        ASSERT_EQ(project->m_lstPile.GetCount(), 101);
    }
    // Shows one panel (the toggles hide the others) and lets it lay out.
    void Show(UINT command, QDockWidget* bar) {
        // The command is a toggle and would hide a bar that already shows, so it is sent only to a
        // hidden one. A failed assertion below leaves this helper, not the calling test.
        if (bar->isHidden()) Main()->RouteCommand(command);
        QCoreApplication::processEvents();
        ASSERT_FALSE(bar->isHidden());
    }
    CAPile* Station(int i) const { return project->m_lstPile.GetAt(i); }
    // Each station takes two grid rows, so station 30 has rows 64 and 65.
    int FirstRow(int i) const { return 4 + 2 * i; }   // headers, section, sub-item
    void DoubleClick(CDravalWnd* w, QPointF p) {
        QWidget* q = w->GetSafeHwnd();
        QMouseEvent e(QEvent::MouseButtonDblClick, p, q->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        // sendEvent returns after the handlers have run, so the caller can check the selection
        // right away.
        QApplication::sendEvent(q, &e);
    }
    void Shot(QDockWidget* bar, const char* name) {
        QString out = QString::fromUtf8(qgetenv("EW_SCREENSHOT_DIR"));
        // Without the environment variable the path is empty and no picture is written.
        if (!out.isEmpty()) {
            EXPECT_TRUE(bar->grab().save(out + "/" + name));
        }
    }

    // The folder is removed with the fixture object, which happens after TearDown has closed the
    // document stored in it.
    QTemporaryDir dir;
    CEwView* view = nullptr;
    CAProject* project = nullptr;
};

}  // namespace

TEST(PanelFit, MatchesTheClientAspectAndScalesAboutTheCentre) {
    struct Case {
        CRect in;
        int cw, ch;
        double f;
        CRect want;
    } cases[] = {
        // Wide: the height grows to 1000 * 100 / 400 = 250 about y = 50.
        {CRect(0, 100, 1000, 0), 400, 100, 1.2, CRect(-100, 200, 1100, -100)},
        // Tall: the width grows to 400 * 1000 / 100 = 4000 about x = 50.
        {CRect(0, 1000, 100, 0), 400, 100, 1.0, CRect(-1950, 1000, 2050, 0)},
        // No height: taken from the aspect.
        {CRect(0, 0, 1000, 0), 400, 100, 1.0, CRect(0, 125, 1000, -125)},
        // No client: only the scaling.
        {CRect(0, 100, 1000, 0), 0, 0, 1.1, CRect(-50, 105, 1050, -5)},
    };
    // The rectangles have y upward, so top is the larger value. In the first case the height of
    // 250 spans 175 to -75; the factor 1.2 then gives 1200 by 300 about (500, 50), which is -100
    // to 1100 and 200 to -100.
    for (const Case& c : cases) {
        CRect got = MatchAndScale(c.in, c.cw, c.ch, c.f);
        EXPECT_EQ(got, c.want) << got.left << " " << got.top << " " << got.right << " " << got.bottom;
    }
}

TEST(PanelProfile, RebuildTakesEachShapeKindAndNamesStationsOnlyWithAGround) {
    EnsureQtApp();
    CProfileView v;
    // Set before loading, because the rebuild multiplies the elevations by it.
    v.m_dScaleY = 10.0;
    CObList ground, design, stations;
    ground.AddTail(new CCLimitLine(CCPoint(0.7, 100.05), CCPoint(50.2, 101.26)));
    ground.AddTail(new CCLimitLine(CCPoint(50.2, 101.26), CCPoint(100.9, 99.5)));
    auto* bez = new CCBezier;
    bez->m_pt1 = CCPoint(10, 100);   // start
    bez->m_pt2 = CCPoint(30, 100);   // end
    bez->m_pt3 = CCPoint(20, 101);   // pulled toward
    design.AddTail(bez);
    auto* arc = new CCArc;
    arc->m_pt1 = CCPoint(40, 99);
    arc->m_pt2 = CCPoint(60, 101);
    arc->m_pt3 = CCPoint(45, 100.5);
    arc->m_pt4 = CCPoint(55, 100.5);
    design.AddTail(arc);
    design.AddTail(new CCPoint(1, 2));   // not a shape: left out
    for (double ch : {0.7, 50.2, 100.9}) {
        auto* s = new CAPile;
        s->m_strStation = ewfixture::StationName(ch);
        s->m_dChainage = ch;
        stations.AddTail(s);
    }

    // The same view is loaded twice, first without a ground. The stations alone must not produce
    // labels.
    v.LoadProfile(&design, nullptr, &stations, nullptr);
    EXPECT_TRUE(v.m_lstLabels.IsEmpty()) << "no ground, no names";

    v.LoadProfile(&design, &ground, &stations, nullptr);
    const double sx = v.m_dScaleX;
    ASSERT_GT(sx, 0);
    // Repeats the two roundings of the rebuild: the coordinate is cut to a whole number first,
    // then scaled by sx and cut again. Elevations are passed in already multiplied by 10, so
    // 101.26 enters as 1012.
    auto P = [sx](double x, double y) { return CPoint(T(T(x) * sx), T(T(y) * sx)); };
    ASSERT_EQ(v.m_lstGround.GetCount(), 2);
    auto* g0 = static_cast<CTLine*>(v.m_lstGround.GetAt(0));
    EXPECT_EQ(g0->m_nPenType, 1);
    EXPECT_EQ(CPoint(g0->m_ptStart), P(0, 1000));   // 0.7 -> 0, 100.05 * 10 -> 1000
    EXPECT_EQ(CPoint(g0->m_ptEnd), P(50, 1012));
    ASSERT_EQ(v.m_lstDesign.GetCount(), 2);
    auto* b = dynamic_cast<CTBezier*>(v.m_lstDesign.GetAt(0));
    ASSERT_NE(b, nullptr);
    // The order of the points changes: the source holds start, end, pull, while the drawn curve
    // holds pull, start, end. The pull point (20, 101) therefore turns up first, as (20, 1010).
    EXPECT_EQ(CPoint(b->m_pt1), P(20, 1010));
    EXPECT_EQ(CPoint(b->m_pt2), P(10, 1000));
    EXPECT_EQ(CPoint(b->m_pt3), P(30, 1000));
    auto* a = dynamic_cast<CTArc*>(v.m_lstDesign.GetAt(1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CPoint(a->m_pt1), P(40, 990));
    // The height 100.5 is cut to 100 here, while the corner at 99 above becomes 990.
    EXPECT_EQ(CPoint(a->m_pt3), P(45, 100));   // radial points without the exaggeration
    ASSERT_EQ(v.m_lstLabels.GetCount(), 3);
    auto* l = static_cast<CProfileLabel*>(v.m_lstLabels.GetAt(1));
    EXPECT_EQ(l->m_strText, ewfixture::StationName(50.2) + " ");
    // The label keeps the exact chainage, although the drawn lines use the truncated 50. Its text
    // ends with a space.
    EXPECT_EQ(l->m_dChainage, 50.2);
}

TEST(PanelCharts, CutFillTrapezoidsFollowTheCalculationDistance) {
    // Stations built by hand: 0, 20 (typed distance 40), 20 again (no
    // length), 50.
    CObList list;
    // The distance belongs to the interval that ends at the station, so the value of the first
    // station takes no part.
    auto add = [&](const char* name, double ch, double fill, double cut, double dist, bool manual) {
        auto* s = new CAPile;
        s->m_strStation = name;
        s->m_dChainage = ch;
        s->m_dFillArea = fill;
        s->m_dCutArea = cut;
        s->m_dDistance = dist;
        s->m_bManualDistance = manual;
        list.AddTail(s);
    };
    add("K0+000", 0, 10, 2, 0, false);
    add("K0+020", 20, 6, 4, 40, true);
    add("K0+020B", 20, 3, 1, 0, false);
    add("K0+050", 50, 0, 5.5, 30, false);
    CCutFillChartWnd w;
    w.LoadStations(&list);
    ASSERT_EQ(w.m_lstAxis.GetCount(), 3);
    ASSERT_EQ(w.m_lstAreas.GetCount(), 6);
    // Areas come in pairs, fill at index 2n and cut at 2n + 1 for interval n. Point 2 is the
    // corner at the end station and point 3 the one at the start station.
    auto pts = [&](int i) { return static_cast<CTArea*>(w.m_lstAreas.GetAt(i))->m_pPoints; };
    auto fill = [&](int i) { return static_cast<CTArea*>(w.m_lstAreas.GetAt(i))->m_bFill; };
    // Interval 1: heights twice the areas (k = 40 / 20), 100 units per m².
    EXPECT_EQ(fill(0), 1);
    // The end station has a fill of 6, so 6 * 2 * 100 = 1200; the start station gives 10 * 2 * 100
    // = 2000.
    EXPECT_EQ(CPoint(pts(0)[2]), CPoint(2000, 1200));
    EXPECT_EQ(CPoint(pts(0)[3]), CPoint(0, 2000));
    EXPECT_EQ(fill(1), 0);
    // Cut goes below the axis with the same factor: 4 * 2 * 100 = 800, and 2 * 2 * 100 = 400 for
    // the start corner.
    EXPECT_EQ(CPoint(pts(1)[2]), CPoint(2000, -800));
    EXPECT_EQ(CPoint(pts(1)[3]), CPoint(0, -400));
    // Interval 2 has no length: flat.
    EXPECT_EQ(pts(2)[2].y, 0);
    // The start station of this interval has a cut of 4, yet the height is 0. With both stations
    // at chainage 20 the factor would need a division by zero.
    EXPECT_EQ(pts(3)[3].y, 0);
    // Interval 3: k = 1.
    EXPECT_EQ(CPoint(pts(5)[2]), CPoint(5000, -550));
    // The start corner uses the cut of 1 from K0+020B, the later of the two stations at chainage
    // 20.
    EXPECT_EQ(CPoint(pts(5)[3]), CPoint(2000, -100));
    // Every station but the last is named.
    ASSERT_EQ(w.m_lstLabels.GetCount(), 3);
    EXPECT_EQ(static_cast<CProfileLabel*>(w.m_lstLabels.GetAt(2))->m_strText, "K0+020B ");
    // Both stations at chainage 20 get a label in the list; leaving out names that collide is a
    // matter for the drawing.
    EXPECT_EQ(static_cast<CProfileLabel*>(w.m_lstLabels.GetAt(2))->m_dChainage, 20.0);

    // One station: no interval, nothing drawn.
    CObList one;
    auto* s = new CAPile;
    s->m_dChainage = 10;
    one.AddTail(s);
    // Loading into the window used above also shows that the earlier six areas and three labels
    // are dropped.
    w.LoadStations(&one);
    EXPECT_TRUE(w.m_lstAreas.IsEmpty());
    EXPECT_TRUE(w.m_lstLabels.IsEmpty());
}

TEST(PanelCharts, ClearingFitLeavesRoomBelowTheAxis) {
    EnsureQtApp();
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, "host", WS_OVERLAPPED | WS_CAPTION, CRect(40, 30, 460, 350), nullptr, 1));
    CClearingChartWnd w;
    ASSERT_TRUE(w.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 400, 300), &host, 1000));
    // The expected extent and zoom below count on the full 400 by 300 client area. Both flags are
    // therefore cleared before the stations are loaded.
    w.m_bHScroll = w.m_bVScroll = false;
    CObList list;
    // At 100 units per metre these two stations give x = 0 and 10000 with heights 1000 and 2000.
    for (auto [ch, width] : {std::pair{0.0, 10.0}, std::pair{100.0, 20.0}}) {
        auto* s = new CAPile;
        s->m_strStation = ch == 0 ? "K0+000" : "K0+100";
        s->m_dChainage = ch;
        s->m_dClearWidth = width;
        list.AddTail(s);
    }
    w.LoadStations(&list);
    // Extent (0, 2000, 10000, 0), doubled down to -2000; 10000 : 4000 is
    // wider than 400 : 300, so the height becomes 7500 about y = 0; then
    // 1.2 times that about (5000, 0).
    EXPECT_EQ(w.m_rcLDraw, CRect(-1000, 4500, 11000, -4500));
    ASSERT_EQ(w.m_lstAreas.GetCount(), 1);
    POINT* p = static_cast<CTArea*>(w.m_lstAreas.GetAt(0))->m_pPoints;
    EXPECT_EQ(CPoint(p[2]), CPoint(10000, 2000));
    EXPECT_EQ(CPoint(p[3]), CPoint(0, 1000));
    // The label of the first station stands 5 m below the axis; the last
    // station has none.
    ASSERT_EQ(w.m_lstLabels.GetCount(), 1);
    EXPECT_EQ(static_cast<CProfileLabel*>(w.m_lstLabels.GetAt(0))->m_ptPos, CPoint(0, -500));
    // 400 px are 6000 twips at 100 percent: 12000 units fit at 50 percent.
    EXPECT_EQ(w.m_nZoom, 50u);
}

TEST_F(Panels, ProfileShowsTheGroundDesignAndGradeLinesWhereTheSubItemPutsThem) {
    Show(ID_VIEW_PROFILE, Child()->m_wndProfileBar);
    CProfileView* w = Child()->GetProfileView();
    EXPECT_EQ(Child()->m_wndProfileBar->widget(), Child()->m_profileBar.GetSafeHwnd());
    EXPECT_EQ(w->m_dScaleY, project->m_rule.m_dProfileScale);
    EXPECT_EQ(w->m_pGridView, view);
    // A chainage of -1 matches no station. The marker is cyan like the grips and could pass for
    // one of them.
    view->SelectRowByChainage(-1, 0);   // no marker over the lines
    QImage img = Paint(w);
    Shot(Child()->m_wndProfileBar, "panel_profile.png");
    const double sx = w->m_dScaleX, sy = w->m_dScaleY;
    // Follows the order of the rebuild: the elevation is multiplied by sy and cut before sx is
    // applied. Another order could move a point beyond the small search radius used below.
    auto at = [&](double ch, double elev) { return Device(w, T(T(ch) * sx), T(T(elev * sy) * sx)); };
    // Every station's ground point carries a grip: cyan inside a red edge.
    for (int i = 0; i < 101; i += 5) {
        CAPile* s = Station(i);
        QPointF p = at(s->m_dChainage, s->m_dGroundElev);
        // The fit must bring each checked point into the window. Without this check a point
        // outside would show up merely as a missing colour.
        ASSERT_TRUE(p.x() >= 0 && p.x() < img.width() && p.y() >= 0 && p.y() < img.height()) << i;
        EXPECT_TRUE(Near(img, p, kCyan) || Near(img, p, kRed)) << "ground at station " << i;
    }
    // The design line (vertical curves included) and the grade-change points
    // in white.
    int checked = 0;
    for (int i = 2; i < 99; i += 4) {
        double ch = Station(i)->m_dChainage, y = 0;
        ASSERT_TRUE(project->m_jpManage.GetDesignElevation(ch, &y));
        QPointF p = at(ch, y);
        // Where ground and design lie less than 6 pixels apart, the grip can cover the white line,
        // so the station is skipped.
        if (std::fabs(p.y() - at(ch, Station(i)->m_dGroundElev).y()) < 6) continue;   // under a grip
        EXPECT_TRUE(Near(img, p, kWhite, 2)) << "design at station " << i;
        ++checked;
    }
    // The loop visits 25 stations. This bound keeps the test from passing when nearly all of them
    // were skipped.
    EXPECT_GT(checked, 10);
    for (const CJPPoint* g : project->m_jpManage.m_arrPoint)
        EXPECT_TRUE(Near(img, at(g->m_dChainage, g->m_dElevation), kWhite, 2)) << g->m_strStation;
    // Over the low stretch near K1+100 only the background shows.
    CAPile* low = Station(55);
    double design = 0;
    ASSERT_TRUE(project->m_jpManage.GetDesignElevation(low->m_dChainage, &design));
    QPointF g = at(low->m_dChainage, low->m_dGroundElev), d = at(low->m_dChainage, design);
    // Device y grows downward, so with both lines below row 40 the pixel at row 20 lies well above
    // them.
    ASSERT_GT(std::min(g.y(), d.y()), 40);
    EXPECT_EQ(At(img, int(g.x()), 20), kBack);
}

TEST_F(Panels, LabelsNameTheStationsAlongTheBottomWithoutOverlapping) {
    struct Panel {
        UINT command;
        QDockWidget* bar;
        CDravalWnd* wnd;
        const CObList* labels;
        double scaleX;
    };
    CChildFrame* c = Child();
    Panel panels[] = {
        {ID_VIEW_PROFILE, c->m_wndProfileBar, c->GetProfileView(), &c->GetProfileView()->m_lstLabels, 0},
        {ID_VIEW_CLEARING, c->m_wndClearingBar, c->GetClearingWnd(), &c->GetClearingWnd()->m_lstLabels, 100},
        {ID_VIEW_CUTFILL, c->m_wndCutFillBar, c->GetCutFillWnd(), &c->GetCutFillWnd()->m_lstLabels, 100},
    };
    // The charts use a fixed 100 units per metre, while the profile has a scale of its own that
    // must be read from the view.
    panels[0].scaleX = c->GetProfileView()->m_dScaleX;
    for (Panel& p : panels) {
        Show(p.command, p.bar);
        CRect rc;
        p.wnd->GetClientRect(&rc);
        // Same size and resolution as the window, so that PrepareDC sets up the same mapping and
        // the recorded positions can be converted with Device.
        CRecordDC dc(rc.Width(), rc.Height(), RGB(0, 0, 0), p.wnd->GetLogicalDpiX());
        p.wnd->PrepareDC(&dc);
        p.wnd->Draw(&dc);
        ASSERT_GT(dc.texts.size(), 3u) << p.command;
        // Fewer names than labels shows that some were left out for lack of room.
        EXPECT_LT(dc.texts.size(), size_t(p.labels->GetCount()));
        // Names in station order, each at its own chainage, none running
        // into the next one drawn, all inside the window.
        LOGFONT lf = g_lfLabel;
        // Changes a copy, so the shared font description stays as it was. The height must match
        // the one used for drawing, or the extents measured below would differ from the drawn
        // ones.
        lf.lfHeight = LabelHeight(&dc);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc.SelectObject(&font);
        size_t k = 0;
        int lastRight = -1000000;
        for (CObject* o : *p.labels) {
            auto* l = static_cast<CProfileLabel*>(o);
            int x = T(l->m_dChainage * p.scaleX);
            // The rule expected of the drawing: a name is left out when it starts before the end
            // of the last one drawn. With that end at 5200, a name at 5199 is skipped and one at
            // 5200 is drawn.
            if (x < lastRight) continue;
            ASSERT_LT(k, dc.texts.size());
            const Drawn& d = dc.texts[k++];
            EXPECT_EQ(d.text, l->m_strText);
            EXPECT_EQ(d.x, x);
            CSize ext = dc.GetTextExtent(d.text);
            lastRight = d.x + ext.cx;
            // Logical y points upward, so the lower edge of the text is its y minus the height.
            QPointF tl = Device(p.wnd, d.x, d.y), br = Device(p.wnd, d.x + ext.cx, d.y - ext.cy);
            EXPECT_GE(tl.y(), -1) << d.text;
            EXPECT_LE(br.y(), rc.Height() + 1) << d.text;
            EXPECT_GE(tl.x(), 0) << d.text;
            EXPECT_NEAR(br.y() - tl.y(), 13, 1) << "13-pixel font";
        }
        // Each recorded text was matched to a label, so nothing beyond the expected names was
        // drawn.
        EXPECT_EQ(k, dc.texts.size());
        EXPECT_EQ(dc.texts.front().text, Station(0)->m_strStation + " ");
        // The local font is destroyed before the context, so it must not stay selected.
        dc.SelectObject(oldFont);
    }
    EXPECT_EQ(g_lfLabel.lfHeight, -13) << "the program's label font stays as set";
}

TEST_F(Panels, ChartsFillTheIntervalsInTheirColours) {
    // Clearing: each interval's quadrilateral in the fill colour, the axis red.
    Show(ID_VIEW_CLEARING, Child()->m_wndClearingBar);
    view->SelectRowByChainage(-1, 0);
    CClearingChartWnd* cw = Child()->GetClearingWnd();
    QImage img = Paint(cw);
    Shot(Child()->m_wndClearingBar, "panel_clearing.png");
    int filled = 0;
    for (int i = 1; i < 101; i += 3) {
        CAPile *p = Station(i - 1), *s = Station(i);
        double mid = (p->m_dChainage + s->m_dChainage) / 2;
        // Half the smaller width at the middle of the interval lies inside the quadrilateral,
        // whichever way its top slopes. Widths under 2 m are skipped as too thin to probe.
        double h = std::min(p->m_dClearWidth, s->m_dClearWidth);
        if (h < 2) continue;
        QPointF in = Device(cw, mid * 100, h * 100 / 2);
        EXPECT_EQ(At(img, int(in.x()), int(in.y())), CTArea::m_colorFill) << i;
        QPointF axis = Device(cw, mid * 100, 0);
        EXPECT_TRUE(Near(img, axis, kRed)) << i;
        // The top edge at the middle is the mean of both widths, so the larger one is never below
        // it. Three more pixels up clear the edge line.
        QPointF over = Device(cw, mid * 100, std::max(p->m_dClearWidth, s->m_dClearWidth) * 100);
        EXPECT_EQ(At(img, int(over.x()), int(over.y()) - 3), kBack) << i;
        ++filled;
    }
    EXPECT_GT(filled, 20);

    // Cut/fill: fill above the axis, cut below, both scaled by 100 per m².
    Show(ID_VIEW_CUTFILL, Child()->m_wndCutFillBar);
    EXPECT_TRUE(Child()->m_wndClearingBar->isHidden());
    CCutFillChartWnd* fw = Child()->GetCutFillWnd();
    img = Paint(fw);
    Shot(Child()->m_wndCutFillBar, "panel_cutfill.png");
    int fills = 0, cuts = 0;
    for (int i = 1; i < 101; ++i) {
        CAPile *p = Station(i - 1), *s = Station(i);
        double mid = (p->m_dChainage + s->m_dChainage) / 2;
        // The same factor as in the chart: a distance of 40 over a chainage step of 20 doubles the
        // heights.
        double k = s->m_dDistance / (s->m_dChainage - p->m_dChainage);
        double f = std::min(p->m_dFillArea, s->m_dFillArea) * k, c = std::min(p->m_dCutArea, s->m_dCutArea) * k;
        if (f > 8) {
            // Half of the lower side at 100 units per m² gives the factor 50, which is again a
            // point inside the area.
            EXPECT_EQ(At(img, int(Device(fw, mid * 100, f * 50).x()), int(Device(fw, mid * 100, f * 50).y())),
                      CTArea::m_colorFill) << i;
            ++fills;
        }
        if (c > 8) {
            QPointF q = Device(fw, mid * 100, -c * 50);
            EXPECT_EQ(At(img, int(q.x()), int(q.y())), CTArea::m_colorCut) << i;
            ++cuts;
        }
    }
    EXPECT_GT(fills, 5);
    EXPECT_GT(cuts, 5);
}

TEST_F(Panels, TheMarkerFollowsTheGridRowInEveryPanel) {
    CChildFrame* c = Child();
    struct Panel {
        UINT command;
        QDockWidget* bar;
        CDravalWnd* wnd;
        const double* marker;
        double scaleX;
    } panels[] = {
        {ID_VIEW_PROFILE, c->m_wndProfileBar, c->GetProfileView(), &c->GetProfileView()->m_dMarker,
         c->GetProfileView()->m_dScaleX},
        {ID_VIEW_CLEARING, c->m_wndClearingBar, c->GetClearingWnd(), &c->GetClearingWnd()->m_dMarker, 100},
        {ID_VIEW_CUTFILL, c->m_wndCutFillBar, c->GetCutFillWnd(), &c->GetCutFillWnd()->m_dMarker, 100},
    };
    for (Panel& p : panels) {
        Show(p.command, p.bar);
        CAPile* a = Station(30);
        CAPile* b = Station(70);
        // The second row of a station must select it as well; further down the first row is used.
        view->m_grid.SetRow(FirstRow(30) + 1);
        // The markers of the hidden panels must move too, not just that of the panel on show.
        for (Panel& q : panels) EXPECT_EQ(*q.marker, a->m_dChainage);
        QImage img = Paint(p.wnd);
        if (p.command == ID_VIEW_PROFILE) Shot(p.bar, "panel_profile_marker.png");
        int xa = int(Device(p.wnd, T(p.scaleX * a->m_dChainage), 0).x());
        int xb = int(Device(p.wnd, T(p.scaleX * b->m_dChainage), 0).x());
        // The marker is a vertical line and fills much of its column. Grips are cyan too, so a
        // column without the marker may still hold a few such pixels, hence the limit of 8 instead
        // of 0.
        EXPECT_GT(ColumnCount(img, xa, kCyan), img.height() / 3) << p.command;
        EXPECT_LT(ColumnCount(img, xb, kCyan), 8) << p.command;
        view->m_grid.SetRow(FirstRow(70));
        img = Paint(p.wnd);
        EXPECT_LT(ColumnCount(img, xa, kCyan), 8) << p.command;
        EXPECT_GT(ColumnCount(img, xb, kCyan), img.height() / 3) << p.command;
        // The sub-item's row holds no station: no marker.
        view->m_grid.SetRow(3);
        // -1 stands for no marker, and the line drawn before must be gone after the next paint.
        EXPECT_EQ(*p.marker, -1.0);
        img = Paint(p.wnd);
        EXPECT_LT(ColumnCount(img, xb, kCyan), 8) << p.command;
    }
}

TEST_F(Panels, ADoubleClickSelectsTheNearestStation) {
    CChildFrame* c = Child();
    struct Panel {
        UINT command;
        QDockWidget* bar;
        CDravalWnd* wnd;
        double scaleX;
        int station;
        double offset;   // metres past the station; spacing is 20
    } panels[] = {
        {ID_VIEW_PROFILE, c->m_wndProfileBar, c->GetProfileView(), c->GetProfileView()->m_dScaleX, 40, 6},
        {ID_VIEW_CLEARING, c->m_wndClearingBar, c->GetClearingWnd(), 100, 12, -7},
        {ID_VIEW_CUTFILL, c->m_wndCutFillBar, c->GetCutFillWnd(), 100, 88, 8},
    };
    for (Panel& p : panels) {
        Show(p.command, p.bar);
        CAPile* s = Station(p.station);
        CRect rc;
        p.wnd->GetClientRect(&rc);
        // The offsets stay under half the spacing of 20: 6 m past station 40 leaves 14 m to
        // station 41, and 7 m before station 12 leaves 13 m to station 11.
        QPointF at = Device(p.wnd, p.scaleX * (s->m_dChainage + p.offset), 0);
        // The station follows from x alone. Half the height keeps the click inside the window,
        // wherever the logical y of 0 falls.
        DoubleClick(p.wnd, QPointF(at.x(), rc.Height() / 2));
        EXPECT_EQ(view->m_grid.GetRow(), FirstRow(p.station)) << p.command;
        // Two panels are read whichever one was clicked, so the selection must have gone through
        // the grid to the others.
        EXPECT_EQ(c->GetCutFillWnd()->m_dMarker, s->m_dChainage) << p.command;
        EXPECT_EQ(c->GetProfileView()->m_dMarker, s->m_dChainage) << p.command;
        EXPECT_FALSE(p.bar->isHidden());
        // Selecting a station must not open or close a panel, so exactly one is still visible.
        EXPECT_EQ(int(!c->m_wndProfileBar->isHidden()) + int(!c->m_wndClearingBar->isHidden()) +
                      int(!c->m_wndCutFillBar->isHidden()),
                  1);
    }
}
