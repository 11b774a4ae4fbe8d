// Rules: defaults, copies, the stored layout and its version gates, and
// the area colours that reading a rule sets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/archive.h"
#include "geometry/ccpoint.h"
#include "geometry/rule.h"
#include "geometry/shapes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks how CRule and its CRuleLine kinds start out, copy, and pass through CArchive in both
// directions. The Put helpers build the stored bytes by hand, low byte first, so a mistake shared
// by writer and reader cannot hide. The reader picks its fields by the static
// CRule::g_nDocReadVersion, which a test must set before reading a rule, and it may overwrite the
// static colours of CTArea. The fixture therefore saves and restores these statics around each
// test.
void PutInt(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// Copies the bits through memcpy, since reading a double through an integer pointer is undefined,
// and then stores them low byte first. 1.5 is 0x3FF8000000000000, so its last two bytes are F8 3F.
void PutDouble(Bytes& b, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(u >> (8 * i)));
}
// A kind with a name of plain ASCII (one length byte, then the bytes).
void PutKind(Bytes& b, const char* name, COLORREF color, int32_t value) {
    // The cast keeps only the low eight bits of the length, so names have to stay short; 256
    // characters would be written as length 0.
    b.push_back(uint8_t(std::strlen(name)));
    b.insert(b.end(), name, name + std::strlen(name));
    PutInt(b, int32_t(color));
    PutInt(b, value);
}

// The statics the reader touches, restored after each test.
class RuleTest : public ::testing::Test {
protected:
    // Runs before each test body, so the values are taken before the test can change them.
    void SetUp() override {
        m_version = CRule::g_nDocReadVersion;
        m_cut = CTArea::m_colorCut;
        m_fill = CTArea::m_colorFill;
        m_penPay = CTShape::m_penPay;
    }
    // GoogleTest calls this even after a failed ASSERT, so changed colours or versions do not leak
    // into later tests.
    void TearDown() override {
        CRule::g_nDocReadVersion = m_version;
        CTArea::m_colorCut = m_cut;
        CTArea::m_colorFill = m_fill;
        CTShape::m_penPay = m_penPay;
    }
    int32_t m_version;
    COLORREF m_cut, m_fill;
    LOGPEN m_penPay;
};

}  // namespace

TEST_F(RuleTest, KindLayoutIsByteExact) {
    CRuleLine k;
    // A new kind has value -1, so an unset value can be told from a stored 0.
    EXPECT_EQ(k.m_nValue, -1);
    k.m_strName = "设计线";
    k.m_clrLine = RGB(0x12, 0x34, 0x56);
    k.m_nValue = 7;
    // An archive made without bytes stores, and one made from bytes loads; the same Serialize
    // serves both directions.
    CArchive ar;
    k.Serialize(ar);
    // The length byte counts encoded bytes, not characters: three characters take two bytes each,
    // hence 06. RGB keeps red in the lowest byte, so the colour is stored as red, green, blue and
    // a zero.
    const Bytes want = {0x06, 0xC9, 0xE8, 0xBC, 0xC6, 0xCF, 0xDF,   // name in code page 936
                        0x12, 0x34, 0x56, 0x00,                      // colour
                        0x07, 0x00, 0x00, 0x00};                     // value
    EXPECT_EQ(ar.Buffer(), want);
    CRuleLine back;
    CArchive in(want);
    back.Serialize(in);
    EXPECT_EQ(back.m_strName, "设计线");
    EXPECT_EQ(back.m_clrLine, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(back.m_nValue, 7);
}

TEST_F(RuleTest, Defaults) {
    // Set before the rule is built, because the constructor copies the pen's colour at that
    // moment; the check on m_linePay below relies on it.
    CTShape::m_penPay.lopnColor = RGB(1, 2, 3);
    CRule r;
    EXPECT_EQ(r.m_bDeductLayer, 1);
    EXPECT_EQ(r.m_dCloseLength, 40.0);
    EXPECT_EQ(r.m_nVolumeMethod, 0);
    EXPECT_EQ(r.m_dProfileScale, 10.0);
    EXPECT_EQ(r.m_nClearMode, 0);
    EXPECT_EQ(r.m_lineDesign.m_strName, "设计线");
    EXPECT_EQ(r.m_lineGround.m_strName, "地面线");
    // The design and ground colours are compared with the pens themselves, so this holds whatever
    // colours the pens currently have.
    EXPECT_EQ(r.m_lineDesign.m_clrLine, CTShape::m_penTemplate.lopnColor);
    EXPECT_EQ(r.m_lineGround.m_clrLine, CTShape::m_penRoad.lopnColor);
    EXPECT_EQ(r.m_linePay.m_clrLine, RGB(1, 2, 3));
    EXPECT_TRUE(r.m_linePay.m_strName.IsEmpty());
    EXPECT_EQ(r.m_lineText.m_clrLine, RGB(255, 255, 255));
    EXPECT_EQ(r.m_lineBack.m_clrLine, RGB(0, 0, 0));
    EXPECT_EQ(r.m_lineFill.m_clrLine, RGB(0, 128, 0));
    EXPECT_EQ(r.m_lineCut.m_clrLine, RGB(128, 128, 0));
    EXPECT_EQ(r.m_linePayPre.m_clrLine, RGB(128, 255, 255));
    EXPECT_EQ(r.m_linePayOther.m_clrLine, RGB(128, 128, 128));
    EXPECT_EQ(r.m_lineSelected.m_clrLine, RGB(255, 255, 0));
    EXPECT_EQ(r.m_lineClear.m_clrLine, RGB(0, 255, 128));
}

TEST_F(RuleTest, AssignmentTakesOnlyColoursOfFillAndCut) {
    CRule src;
    src.m_bDeductLayer = 0;
    src.m_dCloseLength = 12.5;
    src.m_nVolumeMethod = 1;
    src.m_dProfileScale = 5;
    src.m_nClearMode = 1;
    src.m_lineDesign.m_strName = "D";
    src.m_lineDesign.m_nValue = 4;
    src.m_lineClear.m_clrLine = RGB(9, 9, 9);
    src.m_lineFill.m_strName = "F";
    src.m_lineFill.m_clrLine = RGB(1, 1, 1);
    src.m_lineFill.m_nValue = 5;
    src.m_lineCut.m_strName = "C";
    src.m_lineCut.m_clrLine = RGB(2, 2, 2);
    CRule dst;
    // Gives the target its own name and value, so the checks below can show that assignment
    // replaces only the colour of this kind.
    dst.m_lineFill.m_strName = "keep";
    dst.m_lineFill.m_nValue = 8;
    dst = src;
    EXPECT_EQ(dst.m_bDeductLayer, 0);
    EXPECT_EQ(dst.m_dCloseLength, 12.5);
    EXPECT_EQ(dst.m_nVolumeMethod, 1);
    EXPECT_EQ(dst.m_dProfileScale, 5.0);
    EXPECT_EQ(dst.m_nClearMode, 1);
    EXPECT_EQ(dst.m_lineDesign.m_strName, "D");
    EXPECT_EQ(dst.m_lineDesign.m_nValue, 4);
    // The clear kind stands for the ordinary case here, as does the design kind, whose name and
    // value are copied too.
    EXPECT_EQ(dst.m_lineClear.m_clrLine, RGB(9, 9, 9));
    EXPECT_EQ(dst.m_lineFill.m_clrLine, RGB(1, 1, 1));
    EXPECT_EQ(dst.m_lineFill.m_strName, "keep");
    EXPECT_EQ(dst.m_lineFill.m_nValue, 8);
    EXPECT_EQ(dst.m_lineCut.m_clrLine, RGB(2, 2, 2));
    // The source had the name "C", but the target's cut kind keeps its empty one.
    EXPECT_TRUE(dst.m_lineCut.m_strName.IsEmpty());
}

TEST_F(RuleTest, StoredLayoutIsByteExact) {
    CRule r;
    r.m_dCloseLength = 1.5;
    r.m_nVolumeMethod = 1;
    r.m_dProfileScale = 0.25;
    r.m_bDeductLayer = 0;
    r.m_nClearMode = 2;
    // The order of this array is the stored order and must match both names and the got array
    // below. It puts back and text before design, and fill at index 5 and cut at index 6.
    CRuleLine* kinds[] = {&r.m_lineBack, &r.m_lineText, &r.m_lineDesign, &r.m_lineGround,
                          &r.m_linePay, &r.m_lineFill, &r.m_lineCut, &r.m_linePayOther,
                          &r.m_linePayPre, &r.m_lineSelected, &r.m_lineClear};
    const char* names[] = {"bk", "tx", "de", "gr", "pa", "fi", "cu", "po", "pp", "se", "cl"};
    // The head takes 25 bytes: two doubles, two 32-bit integers and a single byte for the layer
    // flag. Storing that flag as a full integer would shift everything after it.
    Bytes want = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F,   // 1.5
                  1, 0, 0, 0,                     // prism method
                  0, 0, 0, 0, 0, 0, 0xD0, 0x3F,   // 0.25
                  0,                              // no layer deduction
                  2, 0, 0, 0};                    // clearing mode
    // Each kind gets its own name, red level and value, so two kinds swapped in the stream would
    // show up at once.
    for (int i = 0; i < 11; ++i) {
        kinds[i]->m_strName = names[i];
        kinds[i]->m_clrLine = RGB(i, 0, 0);
        kinds[i]->m_nValue = i;
        PutKind(want, names[i], RGB(i, 0, 0), i);
    }
    CArchive ar;
    r.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), want);

    // Read back at 620: everything, and the area colours follow the rule.
    CRule::g_nDocReadVersion = 620;
    CRule back;
    CArchive in(want);
    back.Serialize(in);
    // Nothing left over means the reader took every field the writer stored.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(back.m_dCloseLength, 1.5);
    EXPECT_EQ(back.m_nVolumeMethod, 1);
    EXPECT_EQ(back.m_dProfileScale, 0.25);
    EXPECT_EQ(back.m_bDeductLayer, 0);
    EXPECT_EQ(back.m_nClearMode, 2);
    const CRuleLine* got[] = {&back.m_lineBack, &back.m_lineText, &back.m_lineDesign, &back.m_lineGround,
                              &back.m_linePay, &back.m_lineFill, &back.m_lineCut, &back.m_linePayOther,
                              &back.m_linePayPre, &back.m_lineSelected, &back.m_lineClear};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(got[i]->m_strName, names[i]);
        EXPECT_EQ(got[i]->m_clrLine, RGB(i, 0, 0));
        EXPECT_EQ(got[i]->m_nValue, i);
    }
    // Red 5 and 6 are the indexes of fill and cut in the arrays above.
    EXPECT_EQ(CTArea::m_colorFill, RGB(5, 0, 0));
    EXPECT_EQ(CTArea::m_colorCut, RGB(6, 0, 0));
}

TEST_F(RuleTest, OlderLayoutsThroughTheirVersionGates) {
    // Each flag says whether a file of that version holds the field; the flags drive both the
    // bytes built and the values expected.
    struct Gate { int32_t version; bool clear, kinds, payKind, oldList, fillCut, periods, selClear; };
    // Versions come in pairs on either side of a gate. Kinds begin at 373, the pay kind replaces
    // the old list at 503, the clearing mode begins at 518, fill and cut at 530, the periods at
    // 610, and selected and clear at 611.
    const Gate gates[] = {
        {372, false, false, false, false, false, false, false},
        {373, false, true, false, true, false, false, false},
        {502, false, true, false, true, false, false, false},
        {503, false, true, true, false, false, false, false},
        {517, false, true, true, false, false, false, false},
        {518, true, true, true, false, false, false, false},
        {529, true, true, true, false, false, false, false},
        {530, true, true, true, false, true, false, false},
        {609, true, true, true, false, true, false, false},
        {610, true, true, true, false, true, true, false},
        {611, true, true, true, false, true, true, true},
    };
    // An unusual pay pen colour makes the default visible: where no pay kind is stored, the rule
    // must fall back to exactly this colour.
    CTShape::m_penPay.lopnColor = RGB(7, 7, 7);
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.version);
        Bytes b;
        // These four fields, 21 bytes, are present in every version tested. The optional parts
        // below must be appended in stored order.
        PutDouble(b, 3.0);
        PutInt(b, 1);
        PutDouble(b, 2.0);
        b.push_back(0);
        if (g.clear) PutInt(b, 1);
        if (g.kinds) {
            PutKind(b, "bk", RGB(1, 0, 0), 1);
            PutKind(b, "tx", RGB(2, 0, 0), 2);
            PutKind(b, "de", RGB(3, 0, 0), 3);
            PutKind(b, "gr", RGB(4, 0, 0), 4);
        }
        if (g.payKind) PutKind(b, "pa", RGB(5, 0, 0), 5);
        if (g.oldList) {
            // A list of one point where later files keep the pay kind.
            const Bytes list = {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00, 'C', 'C', 'P', 'o', 'i', 'n', 't'};
            // The list leaves no trace in the checked fields, but its 31 bytes, coordinates
            // included, must still be consumed; the check on Remaining proves it.
            b.insert(b.end(), list.begin(), list.end());
            PutDouble(b, 1.0);
            PutDouble(b, 2.0);
        }
        if (g.fillCut) {
            PutKind(b, "fi", RGB(6, 0, 0), 6);
            PutKind(b, "cu", RGB(7, 0, 0), 7);
        }
        if (g.periods) {
            PutKind(b, "po", RGB(8, 0, 0), 8);
            PutKind(b, "pp", RGB(9, 0, 0), 9);
        }
        if (g.selClear) {
            PutKind(b, "se", RGB(10, 0, 0), 10);
            PutKind(b, "cl", RGB(11, 0, 0), 11);
        }

        // Marker colours that no stored kind uses, so an area colour left alone can be told from
        // one that was set.
        CTArea::m_colorCut = RGB(200, 0, 0);
        CTArea::m_colorFill = RGB(201, 0, 0);
        CRule::g_nDocReadVersion = g.version;
        CRule r;
        r.m_lineBack.m_clrLine = RGB(50, 50, 50);   // stale values the reader must reset
        r.m_lineText.m_clrLine = RGB(50, 50, 50);
        r.m_lineDesign.m_clrLine = RGB(50, 50, 50);
        CArchive in(b);
        r.Serialize(in);
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(r.m_dCloseLength, 3.0);
        EXPECT_EQ(r.m_nVolumeMethod, 1);
        EXPECT_EQ(r.m_dProfileScale, 2.0);
        EXPECT_EQ(r.m_bDeductLayer, 0);
        // Files before 518 hold no clearing mode, and the rule then has 0.
        EXPECT_EQ(r.m_nClearMode, g.clear ? 1 : 0);
        if (g.kinds) {
            EXPECT_EQ(r.m_lineBack.m_strName, "bk");
            EXPECT_EQ(r.m_lineGround.m_clrLine, RGB(4, 0, 0));
        } else {
            EXPECT_EQ(r.m_lineBack.m_clrLine, RGB(0, 0, 0));
            EXPECT_EQ(r.m_lineText.m_clrLine, RGB(255, 255, 255));
            EXPECT_EQ(r.m_lineDesign.m_clrLine, CTShape::m_penTemplate.lopnColor);
            EXPECT_EQ(r.m_lineDesign.m_strName, "设计线");
        }
        if (g.payKind)
            EXPECT_EQ(r.m_linePay.m_strName, "pa");
        else
            EXPECT_EQ(r.m_linePay.m_clrLine, RGB(7, 7, 7));
        EXPECT_EQ(r.m_lineFill.m_clrLine, g.fillCut ? RGB(6, 0, 0) : RGB(0, 128, 0));
        EXPECT_EQ(r.m_lineCut.m_clrLine, g.fillCut ? RGB(7, 0, 0) : RGB(128, 128, 0));
        // Below 530 the rule still shows its default fill and cut colours, but the area colours
        // keep their markers: at 529 the rule has RGB(0, 128, 0) while CTArea keeps RGB(201, 0,
        // 0). Only stored kinds are passed on to the areas.
        EXPECT_EQ(CTArea::m_colorFill, g.fillCut ? RGB(6, 0, 0) : RGB(201, 0, 0));
        EXPECT_EQ(CTArea::m_colorCut, g.fillCut ? RGB(7, 0, 0) : RGB(200, 0, 0));
        EXPECT_EQ(r.m_linePayOther.m_clrLine, g.periods ? RGB(8, 0, 0) : RGB(128, 128, 128));
        EXPECT_EQ(r.m_linePayPre.m_clrLine, g.periods ? RGB(9, 0, 0) : RGB(128, 255, 255));
        EXPECT_EQ(r.m_lineSelected.m_clrLine, g.selClear ? RGB(10, 0, 0) : RGB(255, 255, 0));
        EXPECT_EQ(r.m_lineClear.m_clrLine, g.selClear ? RGB(11, 0, 0) : RGB(0, 255, 128));
    }
}

TEST_F(RuleTest, ShortInputIsAnArchiveError) {
    CRule r;
    CArchive out;
    r.Serialize(out);
    // The stream ends with the four-byte value of the clear kind, so dropping three bytes leaves
    // one and the failure comes at the very last field.
    Bytes cut(out.Buffer().begin(), out.Buffer().end() - 3);
    // A version of at least 611 is needed: an older one would stop before the selected and clear
    // kinds and never reach the cut end.
    CRule::g_nDocReadVersion = 620;
    CRule back;
    CArchive in(cut);
    EXPECT_THROW(back.Serialize(in), CArchiveException);
}
