// Template archives of every version from 100 to 112, written field by
// field by an independent writer that follows the stored layout, read back
// through the template's own reader; and the newest layout written byte
// for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/archive.h"
#include "geometry/tmanage.h"

namespace {

// Writes objects of list elements with the archive's class tags by hand.
class RawWriter {
public:
    CArchive ar;

    // Writes the tag that precedes an object. A class seen for the first time gets the new-class
    // mark, schema, name length and the name without a terminator; later objects refer back by
    // index. Classes and objects share one numbering: the first step makes its class 1 and itself
    // 2, the second is tagged 0x8001 and becomes 3.
    void Object(const char* cls) {
        auto it = m_classes.find(cls);
        if (it == m_classes.end()) {
            const WORD len = WORD(std::strlen(cls));
            ar << WORD(0xFFFF) << WORD(2) << len;
            ar.Write(cls, len);
            m_classes[cls] = m_next++;
        } else {
            // The index shares the word with the top bit, so it must stay below 0x7FFF. The
            // largest template here uses 21 indices.
            ar << WORD(0x8000 | it->second);
        }
        // Must advance for objects too, or the index of the next new class would be too low and
        // later tags would point at the wrong entry.
        ++m_next;   // the object's own index
    }
    void Steps(const std::vector<std::array<double, 3>>& steps) {
        // The count is a plain word in front of the elements and takes no index.
        ar << WORD(steps.size());
        for (const auto& s : steps) {
            Object("CTCptLine");
            ar << s[1] << s[0] << int32_t(s[2]);   // slope, amount, mode
        }
    }

private:
    // Kept for the whole archive, not per list: a class name is written once, so one writer has to
    // serve a complete template.
    std::map<std::string, uint32_t> m_classes;
    // Numbering starts at 1 because index 0 stands for a null object.
    uint32_t m_next = 1;
};

// Values every version writes; each field has its own value so that a
// field read in the wrong place shows.
const std::vector<std::array<double, 3>> kPaveSteps = {{1.0, 0.5, 1}, {2.0, -0.25, 2}};
const std::vector<std::array<double, 3>> kOneStep = {{3.0, 0.125, 0}};

// Writes one pavement half as the given version stored it. Fields have no names in the archive, so
// the order of these lines is the layout; moving one shifts everything after it.
void WriteCpt1(RawWriter& w, int ver, BYTE left, int32_t tag) {
    CArchive& ar = w.ar;
    ar << left << tag;
    ar << 0.02 << 3.75 << 0.03 << 1.5 << 0.5 << 0.1 << 0.04 << 0.75;
    if (ver >= 102)
        ar << 0.11;
    else
        ar << BYTE(9);
    if (ver >= 103) ar << 0.012;
    if (ver >= 105) ar << 0.2;
    if (ver >= 108) ar << 0.015 << 2.5 << 0.6 << 0.12 << 0.13 << 0.014;
    if (ver >= 111) ar << 1.5 << 1.6 << 1.7 << 1.8;
    // The steps came with version 101 but stand last, so fields of later versions go in before
    // them. The version checks are therefore not in rising order.
    if (ver >= 101) w.Steps(kPaveSteps);
}

// Numbers vary with i, so swapped layers show: the thickness is 0.04 for the first and 0.05 for
// the second.
void WriteLayers(RawWriter& w, int ver, int count, const char* name) {
    w.ar << WORD(count);
    for (int i = 0; i < count; ++i) {
        w.Object("CTCpt1Layer");
        w.ar << 3.5 + i << 3.4 + i << 1.0 << 0.04 + 0.01 * i;
        if (ver >= 102) w.ar << CString(name) << 0.5 << 0.22;
        if (ver >= 106) w.ar << 0.33;
        if (ver >= 109) w.ar << 1.25 << 0.75;
    }
}

// Builds a complete archive without using the template's own writing code, so an error made alike
// in its reader and writer cannot cancel out.
std::vector<uint8_t> WriteTemplate(int ver) {
    RawWriter w;
    CArchive& ar = w.ar;
    // The version must come first: the reader needs it to choose the layout, and other tests here
    // patch or read these four bytes.
    ar << int32_t(ver) << CString("二级公路") << CString("id-1") << 0.15 << 3.0;
    if (ver >= 102) ar << 1.2;
    if (ver >= 110) ar << BYTE(2);
    WriteCpt1(w, ver, 1, 7);
    WriteCpt1(w, ver, 0, 8);
    for (BYTE left : {BYTE(1), BYTE(0)}) {
        ar << left << int32_t(left ? 11 : 12) << 0.6667 << 1.3333;
        // Cut steps come before fill steps. The two lists differ in length here, so reading them
        // the wrong way round fails.
        w.Steps(kOneStep);
        w.Steps(kPaveSteps);
    }
    for (BYTE left : {BYTE(1), BYTE(0)}) {
        ar << left << int32_t(left ? 21 : 22) << 1.0 << 0.6 << 0.5 << int32_t(-1) << 1.25 << 0.03 << 1.0;
        if (ver >= 107) ar << int32_t(1);
        // After the outer mode come bank slope and width, then platform slope and width.
        if (ver >= 112) ar << int32_t(1) << 0.7 << 0.4 << 0.8 << 1.1;
        w.Steps(kOneStep);
        w.Steps(kOneStep);
    }
    WriteLayers(w, ver, 2, "细粒式沥青混凝土");
    WriteLayers(w, ver, 1, "水泥稳定碎石");
    if (ver >= 104) WriteLayers(w, ver, 1, "级配碎石");
    if (ver >= 108) WriteLayers(w, ver, 1, "中粒式沥青混凝土");
    return ar.Buffer();
}

void ExpectSteps(const CObList& list, const std::vector<std::array<double, 3>>& steps) {
    // A fatal failure leaves only this helper, which keeps the loop from reading past a short
    // list; the calling test goes on.
    ASSERT_EQ(list.GetCount(), int(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto* s = static_cast<const CTCptLine*>(list.GetAt(int(i)));
        // Exact comparison is right, as a stored double comes back bit for bit.
        EXPECT_EQ(s->m_dAmount, steps[i][0]);
        EXPECT_EQ(s->m_dSlope, steps[i][1]);
        EXPECT_EQ(s->m_nMode, int32_t(steps[i][2]));
    }
}

// A field newer than the version read must keep its zero from construction, so each group is
// compared with its value from the version that added it and with zero before.
void ExpectCpt1(const CTCpt1& c, int ver) {
    EXPECT_EQ(c.m_dMainSlope, 0.02);
    EXPECT_EQ(c.m_dMainWidth, 3.75);
    EXPECT_EQ(c.m_dAuxSlope, 0.03);
    EXPECT_EQ(c.m_dAuxWidth, 1.5);
    EXPECT_EQ(c.m_dMedian1Width, 0.5);
    EXPECT_EQ(c.m_dMedian1InnerHeight, 0.1);
    EXPECT_EQ(c.m_dWalkSlope, 0.04);
    EXPECT_EQ(c.m_dWalkWidth, 0.75);
    // Below 102 a single byte stood here. The reader has to consume it, yet its 9 must not reach
    // the height.
    EXPECT_EQ(c.m_dMedian1OuterHeight, ver >= 102 ? 0.11 : 0.0);
    EXPECT_EQ(c.m_dMedian1Slope, ver >= 103 ? 0.012 : 0.0);
    EXPECT_EQ(c.m_dWalkHeight, ver >= 105 ? 0.2 : 0.0);
    const bool lane = ver >= 108;
    EXPECT_EQ(c.m_dNonMotorSlope, lane ? 0.015 : 0.0);
    EXPECT_EQ(c.m_dNonMotorWidth, lane ? 2.5 : 0.0);
    EXPECT_EQ(c.m_dMedian2Width, lane ? 0.6 : 0.0);
    EXPECT_EQ(c.m_dMedian2InnerHeight, lane ? 0.12 : 0.0);
    EXPECT_EQ(c.m_dMedian2OuterHeight, lane ? 0.13 : 0.0);
    EXPECT_EQ(c.m_dMedian2Slope, lane ? 0.014 : 0.0);
    const bool sides = ver >= 111;
    EXPECT_EQ(c.m_dMedian1InnerSlope, sides ? 1.5 : 0.0);
    EXPECT_EQ(c.m_dMedian1OuterSlope, sides ? 1.6 : 0.0);
    EXPECT_EQ(c.m_dMedian2InnerSlope, sides ? 1.7 : 0.0);
    EXPECT_EQ(c.m_dMedian2OuterSlope, sides ? 1.8 : 0.0);
    if (ver >= 101)
        ExpectSteps(c.m_lstCptLine, kPaveSteps);
    else
        EXPECT_TRUE(c.m_lstCptLine.IsEmpty());
}

void ExpectLayers(const CObList& list, int ver, int count, const char* name) {
    ASSERT_EQ(list.GetCount(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto* l = static_cast<const CTCpt1Layer*>(list.GetAt(i));
        EXPECT_EQ(l->m_dTopWidthL, 3.5 + i);
        EXPECT_EQ(l->m_dTopWidthR, 3.4 + i);
        EXPECT_EQ(l->m_dOutSlopeL, 1.0);
        EXPECT_EQ(l->m_dThick, 0.04 + 0.01 * i);
        EXPECT_EQ(l->m_strName, ver >= 102 ? name : "");
        EXPECT_EQ(l->m_dInSlopeL, ver >= 102 ? 0.5 : 0.0);
        EXPECT_EQ(l->m_dOffsetL, ver >= 102 ? 0.22 : 0.0);
        // From 102 to 105 one offset served both sides, so the right takes the left's 0.22; 106
        // stores its own 0.33.
        EXPECT_EQ(l->m_dOffsetR, ver >= 106 ? 0.33 : ver >= 102 ? 0.22 : 0.0);
        // Until 109 the right side takes the left's slopes: 1.0 outside, and 0.5 inside once 102
        // stores it.
        EXPECT_EQ(l->m_dOutSlopeR, ver >= 109 ? 1.25 : 1.0);
        EXPECT_EQ(l->m_dInSlopeR, ver >= 109 ? 0.75 : ver >= 102 ? 0.5 : 0.0);
    }
}

}  // namespace

TEST(TemplateVersionTest, EveryVersionReadsItsOwnLayout) {
    for (int ver = 100; ver <= 112; ++ver) {
        SCOPED_TRACE(testing::Message() << "version " << ver);
        const std::vector<uint8_t> bytes = WriteTemplate(ver);
        CTManage t;
        CArchive ar(bytes);
        t.Serialize(ar);
        // Catches a reader that skips trailing fields, which the value checks alone could miss.
        EXPECT_EQ(ar.Remaining(), 0u);
        EXPECT_EQ(t.m_nVersionRead, ver);
        // The version is also left in a static member, which holds that of the last template read,
        // not of a given one.
        EXPECT_EQ(CTManage::m_nVersionRead2, ver);
        EXPECT_EQ(t.m_strName, "二级公路");
        EXPECT_EQ(t.m_strId, "id-1");
        EXPECT_EQ(t.m_dMedianHeight, 0.15);
        // Before 102 the stored value was the whole median width.
        EXPECT_EQ(t.m_dMedianWidthL, ver >= 102 ? 3.0 : 1.5);
        EXPECT_EQ(t.m_dMedianWidthR, ver >= 102 ? 1.2 : 1.5);
        EXPECT_EQ(t.m_byPreviewType, ver >= 110 ? 2 : 0);

        ExpectCpt1(t.m_cpt1L, ver);
        ExpectCpt1(t.m_cpt1R, ver);
        EXPECT_EQ(t.m_cpt1L.m_bLeft, 1);
        EXPECT_EQ(t.m_cpt1R.m_bLeft, 0);
        EXPECT_EQ(t.m_cpt1L.m_nTag, 7);
        EXPECT_EQ(t.m_cpt1R.m_nTag, 8);
        for (const CTCpt2* s : {&t.m_cpt2L, &t.m_cpt2R}) {
            EXPECT_EQ(s->m_dFillSlope, 0.6667);
            EXPECT_EQ(s->m_dCutSlope, 1.3333);
            ExpectSteps(s->m_lstCut, kOneStep);
            ExpectSteps(s->m_lstFill, kPaveSteps);
        }
        EXPECT_EQ(t.m_cpt2R.m_nTag, 12);
        for (const CTCpt3* d : {&t.m_cpt3L, &t.m_cpt3R}) {
            EXPECT_EQ(d->m_dInSlope, 1.0);
            EXPECT_EQ(d->m_dWidth, 0.6);
            EXPECT_EQ(d->m_dDepth, 0.5);
            EXPECT_EQ(d->m_nInclude, -1);
            EXPECT_EQ(d->m_dOutSlope, 1.25);
            EXPECT_EQ(d->m_dBermSlope, 0.03);
            EXPECT_EQ(d->m_dBermWidth, 1.0);
            EXPECT_EQ(d->m_nBottomMode, ver >= 107 ? 1 : 0);
            EXPECT_EQ(d->m_nOuterMode, ver >= 112 ? 1 : 0);
            EXPECT_EQ(d->m_dBankSlope, ver >= 112 ? 0.7 : 0.0);
            EXPECT_EQ(d->m_dBankWidth, ver >= 112 ? 0.4 : 0.0);
            EXPECT_EQ(d->m_dPlatformSlope, ver >= 112 ? 0.8 : 0.0);
            EXPECT_EQ(d->m_dPlatformWidth, ver >= 112 ? 1.1 : 0.0);
            ExpectSteps(d->m_lstCut, kOneStep);
            ExpectSteps(d->m_lstFill, kOneStep);
        }
        EXPECT_EQ(t.m_cpt3L.m_bLeft, 1);
        EXPECT_EQ(t.m_cpt3R.m_bLeft, 0);
        ExpectLayers(t.m_lstLayerMain, ver, 2, "细粒式沥青混凝土");
        ExpectLayers(t.m_lstLayerAux, ver, 1, "水泥稳定碎石");
        ExpectLayers(t.m_lstLayerWalk, ver, ver >= 104 ? 1 : 0, "级配碎石");
        ExpectLayers(t.m_lstLayerNonMotor, ver, ver >= 108 ? 1 : 0, "中粒式沥青混凝土");
    }
}

// Writing always gives the newest layout, byte for byte as the
// independent writer has it; per-station values and the side flags are not
// stored.
TEST(TemplateVersionTest, NewestLayoutIsWrittenByteForByte) {
    const std::vector<uint8_t> expected = WriteTemplate(112);
    CTManage t;
    {
        // Serialize works both ways: an archive made from bytes is read, a default-constructed one
        // is written.
        CArchive ar(expected);
        t.Serialize(ar);
    }
    // Set to non-zero after reading, so that storing any of them would change the bytes compared
    // below.
    t.SetAdded(0.5, 0.5, 0.03, 0.03, 1, 1);
    t.m_bySideFill = 3;
    CArchive out;
    t.Serialize(out);
    EXPECT_EQ(out.Buffer(), expected);

    CTManage back;
    CArchive in(out.Buffer());
    back.Serialize(in);
    EXPECT_EQ(back.m_dAddWidenL, 0);
    EXPECT_EQ(back.m_nAddSuperSide, 0);
    EXPECT_EQ(back.m_bySideFill, 0);

    // An old template is written in the newest layout too.
    CTManage old;
    // Version 101 lacks most later fields; they are written from the values the reader left in the
    // template.
    const std::vector<uint8_t> bytes101 = WriteTemplate(101);
    CArchive in101(bytes101);
    old.Serialize(in101);
    CArchive out101;
    old.Serialize(out101);
    int32_t ver = 0;
    // Looks at the leading version number alone, not at the rest of the converted layout.
    std::memcpy(&ver, out101.Buffer().data(), 4);
    EXPECT_EQ(ver, 112);
}

// A version outside 100..112 has a layout this reader does not know.
TEST(TemplateVersionTest, UnknownVersionIsAnArchiveError) {
    for (int ver : {99, 113}) {
        // The body stays a valid 112 layout and just the number changes, so the exception has to
        // come from the version itself.
        std::vector<uint8_t> bytes = WriteTemplate(112);
        std::memcpy(bytes.data(), &ver, 4);
        CTManage t;
        CArchive ar(bytes);
        EXPECT_THROW(t.Serialize(ar), CArchiveException);
    }
    // A short archive is an error too, at every cut.
    const std::vector<uint8_t> bytes = WriteTemplate(112);
    // The cuts fall inside the version number, part way through the fields, and one byte short of
    // the last double.
    for (size_t cut : {size_t(3), bytes.size() / 3, bytes.size() - 1}) {
        CTManage t;
        CArchive ar(bytes.data(), cut);
        EXPECT_THROW(t.Serialize(ar), CArchiveException);
    }
}

// Component layouts on their own: the step and a pavement half's base part.
TEST(TemplateVersionTest, StepAndBaseLayouts) {
    // The constructor takes amount, slope, mode, while the archive holds slope, amount, mode.
    // Three different values make a swap visible.
    CTCptLine step(2.5, -0.5, 2);
    CArchive ar;
    step.Serialize(ar);
    CArchive ref;
    ref << -0.5 << 2.5 << int32_t(2);
    EXPECT_EQ(ar.Buffer(), ref.Buffer());

    CTBaseCpt base;
    base.m_bLeft = 0;
    base.m_nTag = 42;
    CArchive ab;
    base.Serialize(ab);
    CArchive rb;
    // Five bytes, side flag then tag, with no version or class tag; each component in a template
    // begins with them.
    rb << BYTE(0) << int32_t(42);
    EXPECT_EQ(ab.Buffer(), rb.Buffer());
}
