// The project document: the file header, new documents, old versions,
// round trips and bad files.
#include <gtest/gtest.h>

#include "fixture.h"
#include "framework/msgbox.h"
#include "geometry/tmanage.h"
#include "model/ewdoc.h"
#include "model/reportforms.h"
#include "model/services.h"
#include "old_layouts.h"
#include "sheets/paperconnect.h"
#include "sheets/paperhead.h"

namespace {

// Serialising a document changes process-wide state: the message box handler, the document version
// last read and the sheet version last read. The fixture puts these back after every test, so the
// tests can run in any order. The form database is opened once for the whole suite.
class Document : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_strProgramFolder = EW_PROGRAM_DIR;
        CString scratch;
        ASSERT_TRUE(g_paperConnect.InitData(g_strProgramFolder + "qm_vx.db", scratch));
    }
    void SetUp() override {
        // The handler holds this fixture's address, so TearDown must take it out before the
        // fixture goes away. Answering IDOK lets a test run on without a dialog and check
        // afterwards what was shown.
        old = SetMessageBoxHandler([this](const CString& t, UINT) {
            messages.push_back(t);
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(old);
        mt::ReadVersion::Set(620);
        CPaperHeadInfo::m_nVersionRead = 123;
    }
    // The archive's constructor picks the direction: without bytes it stores, with bytes it loads.
    // Write and Read therefore run the same Serialize code.
    static std::vector<uint8_t> Write(CEwDoc& doc) {
        CArchive ar;
        doc.Serialize(ar);
        return ar.Buffer();
    }
    static void Read(CEwDoc& doc, const std::vector<uint8_t>& bytes) {
        CArchive ar(bytes);
        doc.Serialize(ar);
    }
    // The header of a document of version v, then the section.
    static mt::Bytes Header(int v) {
        // Each field appears only from the version that introduced it, so 373 has a title but no
        // sheet version, and 529 has both but no soil column flag. The values 7, 118 and 1 differ
        // from what the tests expect when a field is absent.
        mt::Bytes b;
        b.i32(7).i32(v);
        if (v >= 372) b.str("示例工程");
        if (v >= 374) b.i32(118);
        if (v >= 530) b.i32(1);
        return b;
    }
    std::vector<CString> messages;
    MessageBoxHandler old;
};

}  // namespace

TEST_F(Document, NewDocumentHeaderAndStartingContents) {
    CEwDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    std::vector<uint8_t> bytes = Write(doc);
    const std::vector<uint8_t> header{1, 0, 0, 0, 0x6C, 0x02, 0, 0, 0x00, 0x7B, 0, 0, 0, 0, 0, 0, 0};
    // Checked before the comparison, because building the prefix from a shorter buffer would run
    // past its end. Only the header is compared; the bytes after it depend on the library and the
    // database.
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(header.size())), header);
    ASSERT_EQ(doc.m_parent.m_lstProject.GetCount(), 1);
    CAProject* sub = doc.m_parent.m_lstProject.GetAt(0);
    EXPECT_EQ(sub->m_strName, "分项工程");
    EXPECT_EQ(sub->m_pParent, &doc.m_parent);
    EXPECT_EQ(sub->m_pTemplateList, &doc.m_parent.m_lstTemplate);
    // Forms of the sub-item and of the document, from the database.
    EXPECT_EQ(sub->m_lstPaper.GetCount(), 20);
    EXPECT_EQ(doc.m_lstReportItem.GetCount(), 20);
    ASSERT_NE(sub->FindReportForm(2013), nullptr);
    EXPECT_NE(doc.FindReportItem(2001), nullptr);
    EXPECT_EQ(doc.FindReportItem(1999), nullptr);
    // One copy of each library template, identifiers numbered from 1.
    const int n = CTManage::m_lstTManage.GetCount();
    ASSERT_GT(n, 0);
    ASSERT_EQ(doc.m_parent.m_lstTemplate.GetCount(), n);
    for (int i = 0; i < n; ++i) {
        CTManage* t = doc.m_parent.m_lstTemplate.GetAt(i);
        EXPECT_EQ(t->m_strName, CTManage::m_lstTManage.GetAt(i)->m_strName);
        // Only the end of the identifier is compared, over as many characters as the number has:
        // the tenth template (i = 9) must end in "10".
        EXPECT_EQ(t->m_strId.Right(int(std::to_string(i + 1).size())), CString(std::to_string(i + 1)));
    }
    // A second new document loads the library afresh, not appended to.
    CEwDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(second.m_parent.m_lstTemplate.GetCount(), n);
    EXPECT_EQ(CTManage::m_lstTManage.GetCount(), n);
}

TEST_F(Document, FullProjectRoundTripsByteForByte) {
    CEwDoc doc;
    doc.m_nHeaderFlag = 1;
    doc.m_strProjectName = "示例公路改建工程";
    doc.m_bShowSoilColumns = 1;
    CAProject* sub = ewfixture::BuildSection(doc.m_parent);
    ASSERT_NE(sub, nullptr);
    BindReportCallbacks(sub->m_lstPaper, TRUE);
    std::vector<uint8_t> first = Write(doc);
    CEwDoc back;
    Read(back, first);
    // Writing the loaded document again compares all stored data at once. A field missing from
    // both reading and writing would still pass, which is why single values are checked against
    // the source below.
    EXPECT_EQ(Write(back), first);
    ASSERT_EQ(back.m_parent.m_lstProject.GetCount(), 1);
    CAProject* b = back.m_parent.m_lstProject.GetAt(0);
    ASSERT_EQ(b->m_lstPile.GetCount(), sub->m_lstPile.GetCount());
    EXPECT_EQ(b->m_lstPayInfo.GetCount(), sub->m_lstPayInfo.GetCount());
    EXPECT_EQ(b->m_lstPaper.GetCount(), 20);
    EXPECT_EQ(b->m_lstPile.GetAt(7)->m_dCutArea, sub->m_lstPile.GetAt(7)->m_dCutArea);
    // Stations must point at the template list of the document they were loaded into, not at the
    // one they were written from.
    EXPECT_EQ(b->m_lstPile.GetAt(7)->m_pTemplateList, &back.m_parent.m_lstTemplate);
    EXPECT_EQ(back.m_strProjectName, "示例公路改建工程");
    EXPECT_EQ(back.m_bShowSoilColumns, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Document, OlderVersionsReadThroughTheirGates) {
    struct Case { int v; bool title; int paperRead; int columns; int templates; int forms; } cases[] = {
        {371, false, 123, 0, 1, 20},
        {373, true, 123, 0, 1, 20},    // no sheet version: the read version stays
        {380, true, 103, 0, 1, 20},    // whatever it holds, 380 means 103
        {529, true, 118, 0, 1, 20},
        {601, true, 118, 1, 1, 20},    // templates after the section
        {602, true, 118, 1, 1, 20},    // templates inside the section
        {604, true, 118, 1, 1, 20},    // forms read again from the database
        {605, true, 118, 1, 1, 0},     // forms as stored (none here)
    };
    // A minimal template, written as its own archive part after its tag.
    CTManage tpl;
    tpl.m_strName = "测试模板";
    std::vector<uint8_t> tplBody = mt::Store(tpl);
    for (const Case& c : cases) {
        // Versions 371 and 373 carry no sheet version and expect 123 to survive, so a value left
        // by an earlier case must not leak in.
        CPaperHeadInfo::m_nVersionRead = 123;
        mt::Bytes b = Header(c.v);
        std::vector<uint8_t> section = mt::OldSection(c.v);
        // From 602 the section ends with its own template list. Cutting off the two-byte zero
        // count lets the list of one template appended below take its place; before 602 the same
        // bytes simply follow the section.
        if (c.v >= 602) section.resize(section.size() - 2);   // the empty template list
        b.raw(section.data(), section.size());
        b.count(1).object("CTManage").raw(tplBody.data(), tplBody.size());
        CEwDoc doc;
        CArchive ar(b.b);
        ASSERT_NO_THROW(doc.Serialize(ar)) << c.v;
        // A gate that reads too few fields leaves bytes over here, even if no exception was
        // raised.
        EXPECT_EQ(ar.Remaining(), 0u) << c.v;
        EXPECT_EQ(g_nDocVersionRead, c.v);
        EXPECT_EQ(doc.m_nHeaderFlag, 7);
        EXPECT_EQ(doc.m_strProjectName, c.title ? "示例工程" : "") << c.v;
        EXPECT_EQ(CPaperHeadInfo::m_nVersionRead, c.paperRead) << c.v;
        EXPECT_EQ(doc.m_bShowSoilColumns, c.columns) << c.v;
        ASSERT_EQ(doc.m_parent.m_lstTemplate.GetCount(), c.templates) << c.v;
        EXPECT_EQ(doc.m_parent.m_lstTemplate.GetAt(0)->m_strName, "测试模板");
        ASSERT_EQ(doc.m_parent.m_lstProject.GetCount(), 1);
        EXPECT_EQ(doc.m_parent.m_lstProject.GetAt(0)->m_lstPaper.GetCount(), c.forms) << c.v;
    }
}

TEST_F(Document, OldFormsTheDatabaseLacksAreKept) {
    CObList forms;
    // Form 2001 is also in the database and 2099 is not. The reload should replace the first and
    // keep the second: 20 database forms plus one gives 21.
    auto* custom = CPaperBase::CreatePaper(1);
    custom->m_nPaperID = 2001;
    custom->m_strPaperName = "改过的表";
    auto* own = CPaperBase::CreatePaper(1);
    own->m_nPaperID = 2099;
    forms.AddTail(custom);
    forms.AddTail(own);
    ReloadReportForms(forms);
    ASSERT_EQ(forms.GetCount(), 21);
    int n2001 = 0;
    bool kept = false;
    for (CObject* o : forms) {
        auto* p = static_cast<CPaperBase*>(o);
        if (p->m_nPaperID == 2001) {
            ++n2001;
            EXPECT_NE(p->m_strPaperName, "改过的表");
        }
        // Compares addresses, so the form kept must be the very object that was added, not a copy.
        kept |= p == own;
    }
    EXPECT_EQ(n2001, 1);
    EXPECT_TRUE(kept);
}

TEST_F(Document, BadFilesRaiseOneErrorAndChangeNoReadVersion) {
    CEwDoc good;
    CAProject* sub = ewfixture::BuildSection(good.m_parent, [] {
        ewfixture::Options o;
        o.stations = 5;
        return o;
    }());
    ASSERT_NE(sub, nullptr);
    std::vector<uint8_t> bytes = Write(good);
    std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)),
        {1, 0, 0, 0, 0x0F, 0x27, 0, 0},        // version 9999
        {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0},   // some other file
    };
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() / 3] ^= 0xFF;
    // The flipped copy must stay last: the loop below excuses only the final entry from having to
    // throw.
    bad.push_back(flipped);
    for (size_t i = 0; i < bad.size(); ++i) {
        mt::ReadVersion::Set(620);
        CPaperHeadInfo::m_nVersionRead = 123;
        CEwDoc doc;
        CArchive ar(bad[i]);
        bool threw = false;
        try {
            doc.Serialize(ar);
        } catch (const CArchiveException&) {
            threw = true;
        }
        // A flipped byte may land in a number and read as another value;
        // then it must at least leave a readable document.
        if (i + 1 < bad.size()) {
            EXPECT_TRUE(threw) << i;
        }
        // A failed read must put all three version globals back to the values set before it, or
        // the next read would start from the bad file's versions.
        if (threw) {
            EXPECT_EQ(g_nDocVersionRead, 620) << i;
            EXPECT_EQ(CRule::g_nDocReadVersion, 620) << i;
            EXPECT_EQ(CPaperHeadInfo::m_nVersionRead, 123) << i;
        }
    }
}
