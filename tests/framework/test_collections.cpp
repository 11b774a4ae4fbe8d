/*
 * Exercises the owning list, the string array, the string class and two base data classes, mostly
 * through their effect on counts, order and stored bytes. A counter raised and lowered by a small
 * element class shows when the list deletes an element and when it gives one away.
 */
#include <gtest/gtest.h>

#include "basedata/basedata.h"
#include "framework/collections.h"
#include "framework/cstring.h"

namespace {
int g_live = 0;
class CCounted : public CObject {
    DECLARE_SERIAL(CCounted)
public:
    CCounted() { ++g_live; }
    ~CCounted() override { --g_live; }
};
IMPLEMENT_SERIAL(CCounted, CObject, 2)
}  // namespace

TEST(Collections, ListsOwnTheirElements) {
    g_live = 0;
    {
        CTypedObList<CCounted> list;
        list.AddTail(new CCounted);
        list.AddTail(new CCounted);
        list.AddHead(new CCounted);
        EXPECT_EQ(g_live, 3);
        list.RemoveAt(0);
        EXPECT_EQ(g_live, 2);
        // Detach takes the element out without deleting it, so the caller must. The live count
        // goes from 2 to 1 only at the delete below.
        CCounted* kept = list.Detach(0);
        EXPECT_EQ(list.GetCount(), 1);
        delete kept;
        CTypedObList<CCounted> moved(std::move(list));
        EXPECT_EQ(moved.GetCount(), 1);
        // The source has to end up empty, or both lists would delete the same element.
        EXPECT_EQ(list.GetCount(), 0);
    }
    EXPECT_EQ(g_live, 0);
}

TEST(Collections, StringArrayRoundTripReplacesContent) {
    CStringArray a;
    a.Add("第一");
    a.Add("");
    // The array holds two strings, so setting index 3 also creates an empty one at index 2. The
    // stored count is therefore 4.
    a.SetAtGrow(3, "x");
    CArchive out;
    a.Serialize(out);
    EXPECT_EQ(out.Buffer(), (std::vector<uint8_t>{4, 0, 4, 0xB5, 0xDA, 0xD2, 0xBB, 0, 0, 1, 'x'}));
    CArchive in(out.Buffer());
    CStringArray b;
    b.Add("old");
    b.Serialize(in);
    EXPECT_TRUE(a == b);
}

TEST(Strings, Operations) {
    CString s("K1+234.5");
    EXPECT_EQ(s.Find('+'), 2);
    EXPECT_EQ(s.Left(2), "K1");
    EXPECT_EQ(s.Mid(3), "234.5");
    EXPECT_EQ(s.Mid(3, 3), "234");
    EXPECT_EQ(s.Right(1), "5");
    EXPECT_EQ(s.Mid(20), "");
    CString t("  a|b|c  ");
    t.Trim();
    EXPECT_EQ(t.Replace("|", "--"), 2);
    EXPECT_EQ(t, "a--b--c");
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
}

TEST(BaseData, TreeNodesOwnTheirChildren) {
    CABase root;
    auto* a = new CABase;
    auto* b = new CABase;
    auto* c = new CABase;
    root.AddChildNode(a, nullptr, nullptr);
    root.AddChildNode(b, nullptr, nullptr);
    // Passing a as the second argument puts c directly after it, giving the order a, c, b.
    root.AddChildNode(c, a, nullptr);
    ASSERT_EQ(root.GetChildCount(), 3);
    EXPECT_EQ(root.GetChild(1), c);
    EXPECT_EQ(c->m_pParent, &root);
}

TEST(BaseData, FileHeadRoundTripAndRefusal) {
    CAFileHeadInfo h;
    h.m_strName = "土方表";
    h.m_nFileType = 203;
    h.m_nVersion = 123;
    CArchive out;
    h.Serialize(out);
    CArchive in(out.Buffer());
    CAFileHeadInfo back;
    back.Serialize(in);
    EXPECT_EQ(back.m_strName, "土方表");
    EXPECT_EQ(back.m_nFileType, 203);
    EXPECT_EQ(back.m_nVersion, 123);
    // A well-formed string "abc" and nothing more. Only the exception type is checked, not its
    // cause.
    std::vector<uint8_t> other{3, 'a', 'b', 'c'};
    CArchive bad(other);
    EXPECT_THROW(back.Serialize(bad), CArchiveException);
}
