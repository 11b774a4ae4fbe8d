// The sheet header and the sheet file: round trip, read-only targets,
// failed exports, bad files and the read version.
#include "sheets_support.h"

#include <memory>
#include <sys/stat.h>

#include "basedata/basedata.h"
#include "framework/cmdtarget.h"
#include "framework/msgbox.h"
#include "sheets/paperkinds.h"

namespace {

class SheetFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // The handlers stay set beyond a test, and some of them refer to its local variables. They
    // must be cleared before the next test can open a message box or file dialog.
    void TearDown() override {
        SetMessageBoxHandler({});
        SetFileDialogHandler({});
    }
};

// A drawn-page sheet with something of every kind it stores.
std::unique_ptr<CPaper4> SampleSheet() {
    // The caller owns the sheet; the items, variables, pens and shapes added below are handed to
    // its lists.
    auto sheet = std::make_unique<CPaper4>();
    sheet->m_nPaperID = 2012;
    sheet->m_strPaperName = "纵断面图";
    sheet->SetPaperRect(CRect(0, 11906, 16838, 0));
    auto* title = new CPaperAddedItem;
    title->m_strSource = "[XMMC]纵断面图";
    sheet->m_lstTitleItems.AddTail(title);
    auto* foot = new CPaperAddedItem;
    foot->m_strSource = "第[PAGE]页 共[PAGES]页";
    foot->m_nAlign = 8;
    sheet->m_lstFootItems.AddTail(foot);
    sheet->m_lstVars.AddTail(new CPaperVar("[XMMC]", "某某公路", "项目名称"));
    auto* pen = new CPaperDefineLine;
    pen->m_strName = "设计线";
    pen->m_logPen.lopnColor = RGB(255, 0, 0);
    sheet->m_lstDefines.AddTail(pen);
    sheet->SetPageInfo(1, "K0+000|K0+500");
    CPaper4Page* page = sheet->AddPage();
    // Creates one shape of each kind from 0 to 6, the seven that the round trip counts. The casts
    // give null for shapes of other classes, so each shape gets just the fields it has.
    for (int kind = 0; kind <= 6; ++kind) {
        CPaperShape* shape = CPaperShape::CreateShape(kind);
        if (auto* line = DynamicDowncast<CPaperLine>(shape)) line->m_ptEnd.SetSheet(CPoint(1000, 500));
        if (auto* text = DynamicDowncast<CPaperText>(shape)) text->m_strText = "K0+020";
        if (auto* poly = DynamicDowncast<CPaperPoly>(shape)) {
            auto* edge = new CPaperLine;
            edge->m_ptEnd.SetSheet(CPoint(10, 10));
            // The edge goes straight into the list, so its link to the owning shape is set by
            // hand.
            edge->m_pOwner = poly;
            poly->m_lstShape.AddTail(edge);
        }
        page->m_lstShapes.AddTail(shape);
    }
    // Both function pointers are set, so that finding them null after an import means something.
    sheet->m_pfnFill = [](CPaperBase*, void**) { return 0; };
    sheet->m_pfnFillPages = [](CPaperBase*, void**) { return -1; };
    return sheet;
}

// True if the file exists and nobody has write permission. A missing file gives false, so a false
// result alone does not prove that the file is there.
bool IsReadOnly(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Builds a sheet file by hand, which allows versions and kinds that ExportPaper would not write.
// The file header comes first, then the sheet header, then the body; the version stands in both
// headers.
std::vector<uint8_t> SheetFileBytes(int version, int kind, const std::vector<uint8_t>& body) {
    CArchive ar;
    ar << CString("VXFILE") << CString("表") << int32_t(203) << int32_t(version);
    ar << int32_t(version) << int32_t(kind) << int32_t(2001) << int32_t(0) << CString("表") << CString("")
       << CString("");
    // The last field of the sheet header exists from version 101 on.
    if (version >= 101) ar << int32_t(0);
    std::vector<uint8_t> bytes = ar.Buffer();
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A sheet whose archive fails half way, as a full disk would.
class CFailingSheet : public CPaper5 {
public:
    // The sheet is written completely before the exception is thrown, so the export already has
    // data in hand when it fails.
    void Serialize(CArchive& ar) override {
        CPaper5::Serialize(ar);
        CArchive::Throw(CArchiveException::generic, "write failed");
    }
};

// Counts the files directly in the folder, which also reveals a temporary file left beside the
// target.
int CountFiles(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

}  // namespace

TEST_F(SheetFile, HeaderVersions) {
    // Reading a header changes the shared read version; the test starts from 123.
    ReadVersion keep(123);
    CPaperHeadInfo head;
    // A wrong version on purpose: storing replaces it by the current one, in the object as well.
    head.m_nVersion = 7;
    head.m_nPaperType = 2;
    head.m_strPaperName = "封面";
    std::vector<uint8_t> bytes = Store(head);
    EXPECT_EQ(head.m_nVersion, 123);

    CArchive old;
    old << int32_t(118) << int32_t(1) << int32_t(2001) << int32_t(0) << CString("a") << CString("") << CString("")
        << int32_t(9);
    CPaperHeadInfo h118;
    CArchive in118(old.Buffer());
    h118.Serialize(in118);
    EXPECT_EQ(h118.m_nVersion, 118);
    // Besides its own field the header sets the shared read version, by which the sheet behind it
    // is then read.
    EXPECT_EQ(CPaperHeadInfo::m_nVersionRead, 118);
    EXPECT_EQ(h118.m_nReserved2, 9);

    CArchive v100;
    v100 << int32_t(100) << int32_t(1) << int32_t(2001) << int32_t(0) << CString("a") << CString("") << CString("");
    CPaperHeadInfo h100;
    // Version 100 lacks this field, so the 42 must survive the reading.
    h100.m_nReserved2 = 42;
    CArchive in100(v100.Buffer());
    h100.Serialize(in100);
    EXPECT_EQ(in100.Remaining(), 0u);
    EXPECT_EQ(h100.m_nReserved2, 42);
    EXPECT_EQ(CPaperHeadInfo::m_nVersionRead, 100);

    CPaperHeadInfo back;
    Load(back, bytes);
    EXPECT_EQ(back.m_nPaperType, 2);
    EXPECT_EQ(back.m_strPaperName, "封面");
}

TEST_F(SheetFile, RoundTrip) {
    auto dir = TempDir("roundtrip");
    auto path = dir / "纵断面.vlp";
    std::unique_ptr<CPaper4> sheet = SampleSheet();
    // Differs from the export type 2 passed below. The export writes 2 into the file and then
    // gives the sheet its 9 back.
    sheet->m_nExportType = 9;
    ASSERT_TRUE(CPaperHeadInfo::ExportPaper(sheet.get(), path.string(), 2, 1));
    EXPECT_EQ(sheet->m_nExportType, 9);
    EXPECT_EQ(CPaperHeadInfo::m_nSavingFormat, 0);
    EXPECT_TRUE(IsReadOnly(path));
    // The target is the one file in the folder, so no temporary file is left.
    EXPECT_EQ(CountFiles(dir), 1);

    // The file: base-data header of kind 203, then the sheet header.
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadWholeFile(path.string(), data, nullptr));
    CArchive ar(data);
    CAFileHeadInfo fileHead;
    // Reading the file header leaves the archive at the start of the sheet header, whose first
    // three numbers are read singly below.
    fileHead.Serialize(ar);
    EXPECT_EQ(fileHead.m_strName, "纵断面图");
    EXPECT_EQ(fileHead.m_nFileType, 203);
    EXPECT_EQ(fileHead.m_nVersion, 123);
    int32_t version, kind, id;
    ar >> version >> kind >> id;
    EXPECT_EQ(version, 123);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(id, 2012);

    CPaperHeadInfo head;
    CObject* obj = nullptr;
    ASSERT_TRUE(CPaperHeadInfo::ImportPaper(&head, &obj, path.string()));
    // The import hands over a new object, and the caller has to delete it.
    std::unique_ptr<CObject> owned(obj);
    auto* back = DynamicDowncast<CPaper4>(obj);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(head.m_nPaperType, 4);
    EXPECT_EQ(head.m_strPaperName, "纵断面图");
    EXPECT_EQ(back->m_nExportType, 2);   // as written
    EXPECT_EQ(back->m_pfnFill, nullptr);
    EXPECT_EQ(back->m_pfnFillPages, nullptr);
    // 20 built-in variables and "[XMMC]". The stored list replaces the one the new sheet was built
    // with.
    EXPECT_EQ(back->m_lstVars.GetCount(), 21);
    EXPECT_EQ(back->m_lstFootItems[0]->m_strSource, "第[PAGE]页 共[PAGES]页");
    EXPECT_EQ(back->GetPageInfo(1, 2), "K0+500");
    ASSERT_EQ(back->m_lstPages.GetCount(), 1);
    EXPECT_EQ(back->m_lstPages[0]->m_lstShapes.GetCount(), 7);
    // Nothing was lost: stored again it gives the same bytes.
    sheet->m_nExportType = 2;
    // The sheet has its old export type 9 back while the file holds 2, so the two must be made
    // equal before the bytes are compared.
    EXPECT_EQ(Store(*back), Store(*sheet));

    // The seed of the sheet-file fuzzer is this file.
    std::filesystem::remove("sheetfile_seed.vlp");
    // copy_file fails if the target exists, so a copy from an earlier run has to be removed first.
    std::filesystem::copy_file(path, "sheetfile_seed.vlp");
}

TEST_F(SheetFile, ReadOnlyTargetIsReplacedOnlyWhenTheUserSaysSo) {
    auto dir = TempDir("readonly");
    auto path = dir / "a.vlp";
    std::unique_ptr<CPaper4> sheet = SampleSheet();
    ASSERT_TRUE(CPaperHeadInfo::ExportPaper(sheet.get(), path.string(), 0, 0));
    const std::string first = ReadBytes(path);
    // The new name changes the stored bytes, which shows later whether the file was replaced.
    sheet->m_strPaperName = "改名";

    CString asked;
    SetMessageBoxHandler([&](const CString& text, UINT) {
        asked = text;
        return IDNO;
    });
    // After the answer no, the export returns false and leaves both the content and the write
    // protection of the old file alone.
    EXPECT_FALSE(CPaperHeadInfo::ExportPaper(sheet.get(), path.string(), 0, 0));
    EXPECT_NE(asked.Find("只读"), -1);
    EXPECT_NE(asked.Find(path.string().c_str()), -1);
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_TRUE(IsReadOnly(path));

    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    EXPECT_TRUE(CPaperHeadInfo::ExportPaper(sheet.get(), path.string(), 0, 0));
    EXPECT_NE(ReadBytes(path), first);
    // The new file is protected again, so the next export will ask once more.
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_EQ(CountFiles(dir), 1);
}

TEST_F(SheetFile, FailedExportLeavesNoFileAndRestoresTheSavingFormat) {
    auto dir = TempDir("failed");
    std::unique_ptr<CPaper4> sheet = SampleSheet();
    // The folder does not exist, so writing fails. This is reported by the return value, and the
    // export type 3 does not stay on the sheet.
    EXPECT_FALSE(CPaperHeadInfo::ExportPaper(sheet.get(), "/nonexistent-folder/a.vlp", 3, 1));
    EXPECT_EQ(CPaperHeadInfo::m_nSavingFormat, 0);
    EXPECT_EQ(sheet->m_nExportType, 0);

    auto path = dir / "old.vlp";
    ASSERT_TRUE(WriteFileAtomically(path.string(), {'o', 'l', 'd'}, nullptr));
    CFailingSheet failing;
    failing.m_nExportType = 4;
    // An exception from the sheet passes through the export to the caller. The saving format and
    // the export type must be restored on this way out too.
    EXPECT_THROW(CPaperHeadInfo::ExportPaper(&failing, path.string(), 3, 1), CArchiveException);
    EXPECT_EQ(CPaperHeadInfo::m_nSavingFormat, 0);
    EXPECT_EQ(failing.m_nExportType, 4);
    // The old file keeps its three bytes and stays writable, and nothing is left beside it: a
    // failure while storing does not touch the target.
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(CountFiles(dir), 1);
    EXPECT_FALSE(IsReadOnly(path));

    EXPECT_FALSE(CPaperHeadInfo::ExportPaper(nullptr, path.string(), 0, 0));
    // An object that is not a sheet is refused like a null pointer, without an exception.
    CPaperVar notASheet;
    EXPECT_FALSE(CPaperHeadInfo::ExportPaper(&notASheet, path.string(), 0, 0));
}

TEST_F(SheetFile, BadFilesGiveNoSheet) {
    auto dir = TempDir("bad");
    CObject* obj = nullptr;
    // The header argument may be null if the caller wants just the sheet.
    EXPECT_FALSE(CPaperHeadInfo::ImportPaper(nullptr, &obj, (dir / "missing.vlp").string()));

    auto kind7 = dir / "kind7.vlp";
    // The body is complete and valid; the import fails because of kind 7 in the sheet header.
    ASSERT_TRUE(WriteFileAtomically(kind7.string(), SheetFileBytes(123, 7, OldBaseLayout(123)), nullptr));
    CPaperHeadInfo head;
    EXPECT_FALSE(CPaperHeadInfo::ImportPaper(&head, &obj, kind7.string()));
    EXPECT_EQ(obj, nullptr);
    // The header is filled in before the kind is refused, so the caller can still see what the
    // file claimed to be.
    EXPECT_EQ(head.m_nPaperType, 7);

    std::unique_ptr<CPaper4> sheet = SampleSheet();
    auto good = dir / "good.vlp";
    ASSERT_TRUE(CPaperHeadInfo::ExportPaper(sheet.get(), good.string(), 0, 0));
    std::string bytes = ReadBytes(good);
    // The cuts fall inside the marker at the start, in the middle, and one byte before the end,
    // where nearly the whole sheet has been read.
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        auto part = dir / ("cut" + std::to_string(cut) + ".vlp");
        ASSERT_TRUE(WriteFileAtomically(part.string(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)),
                                        nullptr));
        EXPECT_FALSE(CPaperHeadInfo::ImportPaper(nullptr, &obj, part.string())) << cut;
        // A sheet that was read in part is not handed out: the pointer stays null.
        EXPECT_EQ(obj, nullptr);
    }
}

TEST_F(SheetFile, ImportKeepsTheReadVersionOfWhatIsReadAfterwards) {
    auto dir = TempDir("version");
    auto path = dir / "v118.vlp";
    ASSERT_TRUE(WriteFileAtomically(path.string(), SheetFileBytes(118, 5, OldBaseLayout(118)), nullptr));
    // Differs from the file's 118, so that the versions used during and after the import can be
    // told apart.
    ReadVersion before(121);
    CPaperHeadInfo head;
    CObject* obj = nullptr;
    ASSERT_TRUE(CPaperHeadInfo::ImportPaper(&head, &obj, path.string()));
    std::unique_ptr<CObject> owned(obj);
    EXPECT_EQ(head.m_nVersion, 118);
    auto* sheet = DynamicDowncast<CPaper5>(obj);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_nCellMarginH, 40);       // read with the file's gates
    // Underline is stored from version 119 on. Reading by the surrounding 121 would have looked
    // for it in a file that has none.
    EXPECT_EQ(sheet->m_lfFont1.lfUnderline, 0);
    // The import puts the shared version back, so a caller in the middle of reading something else
    // goes on with its own gates.
    EXPECT_EQ(CPaperHeadInfo::m_nVersionRead, 121);
}

TEST_F(SheetFile, DialogsChooseOrCancel) {
    auto dir = TempDir("dialog");
    std::unique_ptr<CPaper4> sheet = SampleSheet();
    CString proposed, filter;
    // The handler stands in for the dialog: it gets the proposed name in path, may replace it, and
    // returns false for cancel.
    SetFileDialogHandler([&](bool open, const CString& f, CString& path) {
        EXPECT_FALSE(open);
        filter = f;
        proposed = path;
        return false;
    });
    // An empty path makes the export ask for one. Cancelling gives false and writes nothing.
    EXPECT_FALSE(CPaperHeadInfo::ExportPaper(sheet.get(), "", 0, 0));
    EXPECT_EQ(proposed, "纵断面图");
    EXPECT_EQ(filter, "vlp Files (*.vlp)|*.vlp|All Files (*.*)|*.*|");
    EXPECT_EQ(CountFiles(dir), 0);

    const std::string chosen = (dir / "chosen.vlp").string();
    SetFileDialogHandler([&](bool, const CString&, CString& path) {
        path = chosen;
        return true;
    });
    EXPECT_TRUE(CPaperHeadInfo::ExportPaper(sheet.get(), "", 0, 0));
    CObject* obj = nullptr;
    // The import asks in the same way, and the handler still set answers with the file just
    // written.
    EXPECT_TRUE(CPaperHeadInfo::ImportPaper(nullptr, &obj, ""));
    std::unique_ptr<CObject> owned(obj);
    EXPECT_NE(DynamicDowncast<CPaper4>(obj), nullptr);
    SetFileDialogHandler([](bool, const CString&, CString&) { return false; });
    CObject* none = nullptr;
    EXPECT_FALSE(CPaperHeadInfo::ImportPaper(nullptr, &none, ""));
}

TEST_F(SheetFile, FuzzSeedStillReads) {
    CObject* obj = nullptr;
    // EW_SOURCE_DIR is joined to the rest as a string literal, so the seed is found whatever the
    // working folder is. A change of format that makes the stored seed unreadable fails here.
    ASSERT_TRUE(CPaperHeadInfo::ImportPaper(nullptr, &obj, EW_SOURCE_DIR "/fuzz/seeds/sheetfile/sheet4.vlp"));
    std::unique_ptr<CObject> owned(obj);
    EXPECT_NE(DynamicDowncast<CPaper4>(obj), nullptr);
}
