/*
 * Checks the split of cut and fill volumes into soil and rock classes. CAESClass starts with six
 * cut and two fill classes, and Distribute gives each class the volume times its ratio, without
 * scaling the ratios to a sum of one. Since the calculation reaches classes by index, reading from
 * an archive replaces the defaults and then fills short lists up to those counts. The reading
 * tests use either stored bytes or hand-built ones.
 */
#include <gtest/gtest.h>

#include "model/soil.h"
#include "model_test_util.h"

namespace {
const char* kCutNames[] = {"松土", "普通土", "硬土", "软石", "次坚石", "坚石"};
const int kCutKinds[] = {0, 0, 0, 1, 1, 1};

// Adds up the quantities so that a test can tell whether a split kept the whole volume.
double Sum(const CTypedObArray<CASoil>& arr) {
    double s = 0;
    for (CASoil* c : arr) s += c->m_dQuantity;
    return s;
}
}  // namespace

TEST(SoilClasses, DefaultsAndDistribute) {
    CAESClass c;
    ASSERT_EQ(c.m_arrCut.GetCount(), 6);
    ASSERT_EQ(c.m_arrFill.GetCount(), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.m_arrCut[i]->m_strName, kCutNames[i]);
        EXPECT_EQ(c.m_arrCut[i]->m_nKind, kCutKinds[i]);
        // The whole cut goes to the second class until other ratios are set.
        EXPECT_EQ(c.m_arrCut[i]->m_dRatio, i == 1 ? 1.0 : 0.0);
    }
    EXPECT_EQ(c.m_arrFill[0]->m_strName, "土");
    EXPECT_EQ(c.m_arrFill[1]->m_strName, "石");
    EXPECT_EQ(c.m_arrFill[1]->m_nKind, 1);

    c.Distribute(100, 40);
    EXPECT_DOUBLE_EQ(c.m_arrCut[1]->m_dQuantity, 100);
    EXPECT_DOUBLE_EQ(c.m_arrFill[0]->m_dQuantity, 40);
    EXPECT_DOUBLE_EQ(Sum(c.m_arrCut), 100);
    EXPECT_DOUBLE_EQ(Sum(c.m_arrFill), 40);

    // Ratios that do not sum to one are used as they are.
    c.m_arrCut[0]->m_dRatio = 0.5;
    c.Distribute(100, 0);
    EXPECT_DOUBLE_EQ(c.m_arrCut[0]->m_dQuantity, 50);
    // 100 x 0.5 + 100 x 1.0 = 150, more than the volume given.
    EXPECT_DOUBLE_EQ(Sum(c.m_arrCut), 150);
}

TEST(SoilClasses, CopyIsDeep) {
    CAESClass a;
    a.m_arrCut[3]->m_dRatio = 0.25;
    a.m_arrFill[1]->m_dQuantity = 7;
    CAESClass b;
    b.CopyFrom(&a);
    ASSERT_EQ(b.m_arrCut.GetCount(), 6);
    ASSERT_EQ(b.m_arrFill.GetCount(), 2);
    EXPECT_NE(b.m_arrCut[3], a.m_arrCut[3]);
    EXPECT_EQ(b.m_arrCut[3]->m_dRatio, 0.25);
    EXPECT_EQ(b.m_arrFill[1]->m_dQuantity, 7);
    // Were the entries shared, this change would show up in b as well.
    a.m_arrCut[3]->m_dRatio = 0.9;
    EXPECT_EQ(b.m_arrCut[3]->m_dRatio, 0.25);
}

TEST(SoilClasses, ReadingReplacesTheDefaults) {
    CAESClass a;
    for (CASoil* s : a.m_arrCut) s->m_dRatio = 1.0 / 6;
    a.m_arrCut[5]->m_strName = "特坚石";
    a.m_arrFill[0]->m_dQuantity = 12.5;
    auto bytes = mt::Store(a);
    // b already holds its eight default classes, so a reader that appended would leave twelve cut
    // classes instead of six.
    CAESClass b;
    EXPECT_EQ(mt::Load(b, bytes), 0u);
    ASSERT_EQ(b.m_arrCut.GetCount(), 6);
    ASSERT_EQ(b.m_arrFill.GetCount(), 2);
    EXPECT_EQ(b.m_arrCut[5]->m_strName, "特坚石");
    EXPECT_DOUBLE_EQ(b.m_arrCut[0]->m_dRatio, 1.0 / 6);
    EXPECT_EQ(b.m_arrFill[0]->m_dQuantity, 12.5);
}

// A file with fewer classes than the calculation indexes is filled up to
// six cut and two fill classes.
TEST(SoilClasses, ShortListsFromAFileArePadded) {
    mt::Bytes in;
    in.count(1).object("CASoil").str("X").f64(1.0).f64(3).i32(0);   // one cut class
    in.count(0);                                                       // no fill class
    CAESClass c;
    EXPECT_EQ(mt::Load(c, in.b), 0u);
    ASSERT_EQ(c.m_arrCut.GetCount(), 6);
    ASSERT_EQ(c.m_arrFill.GetCount(), 2);
    EXPECT_EQ(c.m_arrCut[0]->m_strName, "X");
    EXPECT_EQ(c.m_arrCut[0]->m_dRatio, 1.0);
    // The added cut classes take no share: the file's class keeps the whole.
    for (int i = 1; i < 6; ++i) {
        // An added class takes the default name of its position, so only the name at index 0 comes
        // from the file.
        EXPECT_EQ(c.m_arrCut[i]->m_strName, kCutNames[i]);
        EXPECT_EQ(c.m_arrCut[i]->m_dRatio, 0.0);
    }
    // An empty array gets the whole default classification.
    EXPECT_EQ(c.m_arrFill[0]->m_strName, "土");
    EXPECT_EQ(c.m_arrFill[0]->m_dRatio, 1.0);
    // The cut gives 10 x 1.0 = 10. Had the second class been added with its usual ratio of 1, the
    // sum would be 20.
    c.Distribute(10, 4);
    EXPECT_DOUBLE_EQ(Sum(c.m_arrCut), 10);
    EXPECT_DOUBLE_EQ(Sum(c.m_arrFill), 4);
}

TEST(SoilClasses, BadCountsAreRefusedAndNullEntriesDropped) {
    mt::Bytes in;
    in.count(5000);   // cut classes, but nothing follows
    CAESClass c;
    // A count that the data cannot back up must end in an exception, not in a list of made-up
    // entries.
    EXPECT_THROW(mt::Load(c, in.b), CArchiveException);

    mt::Bytes nulls;
    // A zero tag is how the archive writes a null object. Of the two entries counted here only the
    // second is a class, so Y moves up to index 0 before the list is filled up.
    nulls.count(2).u16(0).object("CASoil").str("Y").f64(1).f64(0).i32(0);
    // With its only entry null the fill list ends up empty and is filled from the defaults.
    nulls.count(1).u16(0);
    CAESClass d;
    EXPECT_EQ(mt::Load(d, nulls.b), 0u);
    ASSERT_EQ(d.m_arrCut.GetCount(), 6);
    EXPECT_EQ(d.m_arrCut[0]->m_strName, "Y");
    ASSERT_EQ(d.m_arrFill.GetCount(), 2);
    EXPECT_NE(d.m_arrFill[0], nullptr);
}
