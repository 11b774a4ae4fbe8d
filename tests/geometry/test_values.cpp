// Geometry values: equality tolerance, lines through points, copies and
// archive layouts.
#include <gtest/gtest.h>

#include <vector>

#include "../common/archive_util.h"
#include "framework/archive.h"
#include "geometry/ccpoint.h"

namespace {

using ewtest::Store;

// Reads obj back from bytes and fails the calling test if Serialize leaves a byte unread, so a
// reader that stops short is caught even when the fields it did read are right.
void Load(CObject& obj, const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    obj.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
}

}  // namespace

TEST(CCPointTest, EqualityToleranceIsInclusive) {
    // Each coordinate is compared by itself. This point is about 0.0000014 away in a straight
    // line, more than the 0.0000011 refused below, yet it still counts as equal.
    EXPECT_TRUE(CCPoint(0, 0) == CCPoint(0.000001, -0.000001));
    EXPECT_FALSE(CCPoint(0, 0) == CCPoint(0.0000011, 0));
    EXPECT_TRUE(CCPoint(0, 0) != CCPoint(0, 0.0000011));
    EXPECT_FALSE(CCPoint(5, 5) != CCPoint(5, 5));
}

TEST(CCLineTest, ThroughTwoPoints) {
    CCLine same(CCPoint(1, 2), CCPoint(1, 2));   // coincident: horizontal
    EXPECT_EQ(same.m_dK, 0.0);
    EXPECT_EQ(same.m_dB, 2.0);

    // Slope is (1 - 0) / (2 - 0) = 0.5, and b is y - k * x. For slope 0.5 through (2, 3) that
    // gives 3 - 0.5 * 2 = 2.
    CCLine l(CCPoint(0, 0), CCPoint(2, 1));
    EXPECT_DOUBLE_EQ(l.m_dK, 0.5);
    EXPECT_DOUBLE_EQ(l.m_dB, 0.0);
    EXPECT_DOUBLE_EQ(CCLine(0.5, CCPoint(2, 3)).m_dB, 2.0);

    // Runs right to left, so both differences are negative: -2 / -4 = 0.5. The end at x = 0 gives
    // b = -1 directly.
    CCLimitLine seg(CCPoint(4, 1), CCPoint(0, -1));
    CCLine fromSeg(seg);
    EXPECT_DOUBLE_EQ(fromSeg.m_dK, 0.5);
    EXPECT_DOUBLE_EQ(fromSeg.m_dB, -1.0);
}

TEST(CCLineTest, VerticalLineKeepsItsPosition) {
    CCLine v(CCPoint(3, 0), CCPoint(3, 5));
    EXPECT_EQ(v.m_dK, CC_VERTICAL_SLOPE);
    EXPECT_TRUE(v.IsVertical());
    // Built from two points it carries the same b as from slope and point,
    // so two vertical lines at different x are different lines.
    EXPECT_EQ(v.m_dB, CCLine(CC_VERTICAL_SLOPE, CCPoint(3, 0)).m_dB);
    EXPECT_NE(v.m_dB, CCLine(CCPoint(7, 0), CCPoint(7, 5)).m_dB);
}

TEST(CCAreaTest, AssignmentCopiesPoints) {
    CCArea src;
    src.m_bFill = 0;
    src.m_dArea = 2.5;
    src.m_lstPoint.AddTail(new CCPoint(1, 2));
    src.m_lstPoint.AddTail(new CCPoint(3, 4));
    CCArea dst;
    // The target starts with a point of its own, so a count of 2 after the assignment shows that
    // the old list is replaced, not extended to 3.
    dst.m_lstPoint.AddTail(new CCPoint(9, 9));
    dst = src;
    ASSERT_EQ(dst.m_lstPoint.GetCount(), 2);
    // The list holds pointers. Sharing them would let a change or deletion in one area reach the
    // other, hence the check for different addresses.
    EXPECT_NE(dst.m_lstPoint.GetAt(0), src.m_lstPoint.GetAt(0));
    EXPECT_EQ(dst.m_lstPoint.GetAt(1)->m_dY, 4.0);
    EXPECT_EQ(dst.m_bFill, 0);
    EXPECT_EQ(dst.m_dArea, 2.5);
    src.m_lstPoint.GetAt(0)->m_dX = 100;
    EXPECT_EQ(dst.m_lstPoint.GetAt(0)->m_dX, 1.0);
    EXPECT_EQ(src.m_lstPoint.GetCount(), 2);
    // Self-assignment must keep the points; a copy that emptied its target first would have
    // nothing left to read.
    dst = dst;
    EXPECT_EQ(dst.m_lstPoint.GetCount(), 2);
}

TEST(GeometryArchiveTest, LimitLineLayout) {
    CCLimitLine seg(CCPoint(1.5, -2), CCPoint(0, 0.25));
    EXPECT_EQ(seg.m_nKind, 0);
    seg.m_nKind = 2;
    // Doubles are stored low byte first: 1.5 is 0x3FF8000000000000, so F8 3F comes last. The whole
    // record is 4 + 4 * 8 = 36 bytes.
    const std::vector<uint8_t> expected = {
        0x02, 0x00, 0x00, 0x00,                            // kind
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0,   // start 1.5, -2
        0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F,   // end 0, 0.25
    };
    EXPECT_EQ(Store(seg), expected);
    CCLimitLine back;
    Load(back, expected);
    EXPECT_EQ(back.m_nKind, 2);
    EXPECT_EQ(back.m_ptStart.m_dX, 1.5);
    EXPECT_EQ(back.m_ptStart.m_dY, -2.0);
    EXPECT_EQ(back.m_ptEnd.m_dY, 0.25);

    CCLimitLine plain(CCPoint(0, 0), CCPoint(1, 1));
    EXPECT_EQ(Store(plain)[0], 0);
}

TEST(GeometryArchiveTest, PointLineArcBezierLayouts) {
    CCPoint p(1.5, -2);
    EXPECT_EQ(Store(p), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
    // b goes before k in the archive. The two values differ so that swapped fields would show up.
    CCLine l;
    l.m_dB = 0.25;
    l.m_dK = 1.5;
    EXPECT_EQ(Store(l), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xD0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));

    CCArc arc;
    arc.m_pt1 = CCPoint(1, 2);
    arc.m_pt4 = CCPoint(7, 8);
    std::vector<uint8_t> a = Store(arc);
    // Four points of two 8-byte doubles each, with no header or kind: 4 * 16 = 64.
    ASSERT_EQ(a.size(), 64u);
    CCArc arc2;
    Load(arc2, a);
    EXPECT_EQ(arc2.m_pt1.m_dY, 2.0);
    EXPECT_EQ(arc2.m_pt4.m_dX, 7.0);
    EXPECT_EQ(arc2.m_pt2.m_dX, 0.0);

    CCBezier bz;
    bz.m_pt3 = CCPoint(-1, 0.5);
    std::vector<uint8_t> b = Store(bz);
    // Three points here, so 3 * 16 = 48 bytes.
    ASSERT_EQ(b.size(), 48u);
    CCBezier bz2;
    Load(bz2, b);
    EXPECT_EQ(bz2.m_pt3.m_dX, -1.0);
    EXPECT_EQ(bz2.m_pt3.m_dY, 0.5);
}

TEST(GeometryArchiveTest, AreaLayoutAndRoundTrip) {
    CCArea area;
    area.m_bFill = 0;
    area.m_dArea = 1.5;
    area.m_lstPoint.AddTail(new CCPoint(0, 0.25));
    area.m_lstPoint.AddTail(new CCPoint(1.5, 0));
    area.m_lstPoint.AddTail(new CCPoint(-2, 1.5));
    std::vector<uint8_t> bytes = Store(area);
    // The first point carries a new-class mark FFFF, schema 2, name length 7 and the name. Later
    // points refer back to that class with the two-byte tag 0x8001.
    std::vector<uint8_t> head = {
        0x00,                                   // cut
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,           // area 1.5
        0x03, 0x00,                             // three points
        0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00, 'C', 'C', 'P', 'o', 'i', 'n', 't',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F,
        0x01, 0x80,                             // class 1 again
    };
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);
    // After the head come the second point's 16 bytes, then the third point's tag (2) and its 16
    // bytes.
    EXPECT_EQ(bytes.size(), head.size() + 16 + 2 + 16);

    CCArea back;
    Load(back, bytes);
    ASSERT_EQ(back.m_lstPoint.GetCount(), 3);
    EXPECT_EQ(back.m_bFill, 0);
    EXPECT_EQ(back.m_dArea, 1.5);
    EXPECT_EQ(back.m_lstPoint.GetAt(1)->m_dX, 1.5);
    EXPECT_EQ(back.m_lstPoint.GetAt(2)->m_dX, -2.0);
    EXPECT_EQ(back.m_lstPoint.GetAt(2)->m_dY, 1.5);
}

TEST(GeometryArchiveTest, AreaWithForeignElementIsRefused) {
    // A list element of another class must not become a point.
    CCArea area;
    // Builds an area record by hand in the order of the layout test, fill byte, area and count,
    // but with a CCLine where the point belongs.
    CArchive ar;
    ar << BYTE(1) << 0.0;
    ar.WriteCount(1);
    CCLine line;
    ar.WriteObject(&line);
    CCArea back;
    CArchive in(ar.Buffer());
    EXPECT_THROW(back.Serialize(in), CArchiveException);
    // The refused object must not stay behind in the list.
    EXPECT_EQ(back.m_lstPoint.GetCount(), 0);
}
