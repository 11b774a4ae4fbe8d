// Writes the template library shipped beside the program: the highway
// cross-sections a road engineer starts a project from. Usage:
//   ew_template_build <output path>
#include <cstdio>

#include "geometry/tmanage.h"

namespace {

// Ratio slopes are typed 1:n and stored as 1 / n.
constexpr double Ratio(double n) { return 1.0 / n; }

struct LayerSpec {
    const char* name;
    double thick;
    double extra;      // top width beyond the part's width
    double outSlope;   // outer side, ratio slope; 0 vertical
};

void AddLayers(CObList& list, double width, std::initializer_list<LayerSpec> specs) {
    for (const LayerSpec& s : specs) {
        auto* l = new CTCpt1Layer;
        l->m_strName = s.name;
        l->m_dThick = s.thick;
        l->m_dTopWidthL = l->m_dTopWidthR = width + s.extra;
        l->m_dOutSlopeL = l->m_dOutSlopeR = s.outSlope;
        list.AddTail(l);
    }
}

// Both halves alike: main road (lanes), auxiliary road used as the hard
// shoulder, sidewalk used as the earth shoulder.
void Pavement(CTManage& t, double lanes, double hardShoulder, double earthShoulder) {
    for (CTCpt1* h : {&t.m_cpt1L, &t.m_cpt1R}) {
        h->m_dMainWidth = lanes;
        h->m_dMainSlope = 0.02;
        h->m_dAuxWidth = hardShoulder;
        h->m_dAuxSlope = 0.02;
        h->m_dWalkWidth = earthShoulder;
        h->m_dWalkSlope = 0.03;
    }
}

// Fill 1:1.5 for the first 8 m, a 2 m bench falling 2 % outward, then
// 1:1.75; cut 1:0.75 for the first 10 m, a 2 m bench falling 2 % toward
// the road, then 1:1.
void BenchedSlopes(CTManage& t) {
    for (CTCpt2* s : {&t.m_cpt2L, &t.m_cpt2R}) {
        s->m_lstFill.AddTail(new CTCptLine(8.0, Ratio(1.5), CTCptLine::modeHeight));
        s->m_lstFill.AddTail(new CTCptLine(2.0, 0.02, CTCptLine::modeWidth));
        s->m_dFillSlope = Ratio(1.75);
        s->m_lstCut.AddTail(new CTCptLine(10.0, -Ratio(0.75), CTCptLine::modeHeight));
        s->m_lstCut.AddTail(new CTCptLine(2.0, -0.02, CTCptLine::modeWidth));
        s->m_dCutSlope = Ratio(1.0);
    }
}

// Trapezoid side ditch with 1:1 sides; in fill it is built where the
// ground needs it, behind a berm.
void SideDitches(CTManage& t, double width, double depth, int include, double berm) {
    for (CTCpt3* d : {&t.m_cpt3L, &t.m_cpt3R}) {
        d->m_nInclude = include;
        d->m_dInSlope = Ratio(1.0);
        d->m_dOutSlope = Ratio(1.0);
        d->m_dWidth = width;
        d->m_dDepth = depth;
        d->m_dBermWidth = berm;
        d->m_dBermSlope = 0.03;
        d->m_dPlatformWidth = 1.0;
        d->m_dPlatformSlope = Ratio(1.5);
        d->m_dBankWidth = 0.5;
        d->m_dBankSlope = Ratio(1.0);
    }
}

CTManage* Expressway() {
    auto* t = new CTManage;
    t->m_strName = "高速公路（四车道，路基宽26m）";
    t->m_dMedianWidthL = t->m_dMedianWidthR = 1.0;
    t->m_dMedianHeight = 0.2;
    Pavement(*t, 8.25, 3.0, 0.75);   // 0.75 kerb strip + 2 x 3.75 lanes
    BenchedSlopes(*t);
    SideDitches(*t, 0.6, 0.6, CTCpt3::includeAuto, 1.0);
    const double lanes = 8.25, shoulder = 3.0;
    AddLayers(t->m_lstLayerMain, lanes,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"粗粒式沥青混凝土", 0.08, 0, 0},
               {"水泥稳定碎石", 0.18, 0, 0}, {"水泥稳定碎石", 0.18, 0, 0}, {"级配碎石", 0.20, 0, 0}});
    AddLayers(t->m_lstLayerAux, shoulder,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"粗粒式沥青混凝土", 0.08, 0, 0},
               {"水泥稳定碎石", 0.18, 0.25, 1.0}, {"水泥稳定碎石", 0.18, 0.43, 1.0}, {"级配碎石", 0.20, 0.61, 1.0}});
    return t;
}

CTManage* ClassOneHighway() {
    auto* t = new CTManage;
    t->m_strName = "一级公路（四车道，路基宽25.5m）";
    t->m_dMedianWidthL = t->m_dMedianWidthR = 1.0;
    t->m_dMedianHeight = 0.2;
    Pavement(*t, 8.0, 3.0, 0.75);   // 0.5 kerb strip + 2 x 3.75 lanes
    BenchedSlopes(*t);
    SideDitches(*t, 0.6, 0.6, CTCpt3::includeAuto, 1.0);
    AddLayers(t->m_lstLayerMain, 8.0,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"水泥稳定碎石", 0.18, 0, 0},
               {"水泥稳定碎石", 0.18, 0, 0}, {"级配碎石", 0.20, 0, 0}});
    AddLayers(t->m_lstLayerAux, 3.0,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"水泥稳定碎石", 0.18, 0.25, 1.0},
               {"水泥稳定碎石", 0.18, 0.43, 1.0}, {"级配碎石", 0.20, 0.61, 1.0}});
    return t;
}

void ClassTwoLayers(CTManage& t) {
    AddLayers(t.m_lstLayerMain, 3.75,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"水泥稳定碎石", 0.20, 0, 0},
               {"级配碎石", 0.20, 0, 0}});
    AddLayers(t.m_lstLayerAux, 1.5,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"中粒式沥青混凝土", 0.06, 0, 0}, {"水泥稳定碎石", 0.20, 0.25, 1.0},
               {"级配碎石", 0.20, 0.45, 1.0}});
}

CTManage* ClassTwoHighway() {
    auto* t = new CTManage;
    t->m_strName = "二级公路（双车道，路基宽12m）";
    Pavement(*t, 3.75, 1.5, 0.75);
    BenchedSlopes(*t);
    SideDitches(*t, 0.6, 0.6, CTCpt3::includeAuto, 1.0);
    ClassTwoLayers(*t);
    return t;
}

// In cut the ditch is always part of the section; the cut slope starts at
// the ditch bottom with the ditch's outer side, then a 1 m debris platform
// at ditch-top level before the slope proper.
CTManage* ClassTwoCut() {
    auto* t = new CTManage;
    t->m_strName = "二级公路路堑（双车道，带边沟）";
    t->m_byPreviewType = 1;
    Pavement(*t, 3.75, 1.5, 0.75);
    SideDitches(*t, 0.6, 0.6, CTCpt3::includeYes, 0.0);
    for (CTCpt2* s : {&t->m_cpt2L, &t->m_cpt2R}) {
        s->m_lstCut.AddTail(new CTCptLine(0.6, -Ratio(1.0), CTCptLine::modeHeight));
        s->m_lstCut.AddTail(new CTCptLine(1.0, -0.02, CTCptLine::modeWidth));
        s->m_lstCut.AddTail(new CTCptLine(8.0, -Ratio(0.75), CTCptLine::modeHeight));
        s->m_lstCut.AddTail(new CTCptLine(2.0, -0.02, CTCptLine::modeWidth));
        s->m_dCutSlope = Ratio(1.0);
        s->m_dFillSlope = Ratio(1.5);
    }
    ClassTwoLayers(*t);
    return t;
}

CTManage* ClassThreeHighway() {
    auto* t = new CTManage;
    t->m_strName = "三级公路（双车道，路基宽7.5m）";
    Pavement(*t, 3.25, 0.0, 0.5);
    for (CTCpt2* s : {&t->m_cpt2L, &t->m_cpt2R}) {
        s->m_dFillSlope = Ratio(1.5);
        s->m_dCutSlope = Ratio(0.75);
    }
    SideDitches(*t, 0.4, 0.4, CTCpt3::includeAuto, 0.0);
    AddLayers(t->m_lstLayerMain, 3.25,
              {{"细粒式沥青混凝土", 0.04, 0, 0}, {"水泥稳定碎石", 0.18, 0.25, 1.0}, {"级配碎石", 0.18, 0.43, 1.0}});
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ew_template_build <template_vx.dat>\n");
        return 2;
    }
    CTManage::m_lstTManage.RemoveAll();
    int n = 0;
    for (CTManage* t : {Expressway(), ClassOneHighway(), ClassTwoHighway(), ClassTwoCut(), ClassThreeHighway()}) {
        t->m_strId = CTManage::CreateUuid(++n);
        CTManage::m_lstTManage.AddTail(t);
    }
    if (!CTManage::SaveData(argv[1])) {
        std::fprintf(stderr, "ew_template_build: cannot write %s\n", argv[1]);
        return 1;
    }
    CTManage::m_lstTManage.RemoveAll();
    return 0;
}
