// The template library: its file (one object list of templates), loading
// that appends and leaves the list alone on a damaged file, saving that
// replaces the file only when complete, and lookups by identifier.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/archive.h"
#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

CTManage* NewTemplate(const char* name, const char* id) {
    auto* t = new CTManage;
    TwoLane(*t);
    t->m_strName = name;
    t->m_strId = id;
    auto* layer = new CTCpt1Layer;
    layer->m_strName = "细粒式沥青混凝土";
    layer->m_dThick = 0.04;
    layer->m_dTopWidthL = layer->m_dTopWidthR = 3.5;
    t->m_lstLayerMain.AddTail(layer);
    t->m_cpt2L.m_lstFill.AddTail(new CTCptLine(8, 0.6667, 2));
    return t;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTManage::m_lstTManage.RemoveAll();
        dir = fs::temp_directory_path() / ("ew_tpl_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "template_vx.dat";
    }
    void TearDown() override {
        CTManage::m_lstTManage.RemoveAll();
        fs::remove_all(dir);
    }
    CString File() const { return CString(file.string()); }
    void SaveTwo() {
        CTManage::m_lstTManage.AddTail(NewTemplate("二级公路", "id-a"));
        CTManage::m_lstTManage.AddTail(NewTemplate("一级公路", "id-b"));
        ASSERT_TRUE(CTManage::SaveData(File()));
        CTManage::m_lstTManage.RemoveAll();
    }
    fs::path dir, file;
};

}  // namespace

TEST_F(LibraryTest, SaveAndLoadRoundTrip) {
    SaveTwo();
    // One object list: count 2, then the first template under its class name.
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "CTManage");

    ASSERT_TRUE(CTManage::LoadData(File()));
    ASSERT_EQ(CTManage::m_lstTManage.GetCount(), 2);
    const CTManage* a = CTManage::m_lstTManage.GetAt(0);
    EXPECT_EQ(a->m_strName, "二级公路");
    EXPECT_EQ(a->m_strId, "id-a");
    EXPECT_EQ(a->m_cpt1L.m_dMainWidth, 3.5);
    EXPECT_EQ(a->m_cpt1L.m_pManage, a);
    ASSERT_EQ(a->m_lstLayerMain.GetCount(), 1);
    EXPECT_EQ(a->m_lstLayerMain.GetAt(0)->m_strName, "细粒式沥青混凝土");
    EXPECT_EQ(a->m_cpt2L.m_lstFill.GetCount(), 1);

    // Saving what was loaded gives the same bytes.
    ASSERT_TRUE(CTManage::SaveData(File()));
    EXPECT_EQ(ReadBytes(file), bytes);

    // Loading again appends.
    ASSERT_TRUE(CTManage::LoadData(File()));
    EXPECT_EQ(CTManage::m_lstTManage.GetCount(), 4);
}

// A damaged file gives false and the templates already in the list stay.
TEST_F(LibraryTest, DamagedFileLeavesTheListAsItWas) {
    SaveTwo();
    const std::vector<uint8_t> good = ReadBytes(file);
    CTManage* kept = NewTemplate("保留", "keep");
    CTManage::m_lstTManage.AddTail(kept);

    for (size_t cut : {size_t(1), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        WriteBytes(file, std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        EXPECT_FALSE(CTManage::LoadData(File()));
        ASSERT_EQ(CTManage::m_lstTManage.GetCount(), 1);
        EXPECT_EQ(CTManage::m_lstTManage.GetAt(0), kept);
    }
    // A list of something else is not a library either.
    CArchive ar;
    CObList other;
    other.AddTail(new CCPoint(1, 2));
    other.Serialize(ar);
    WriteBytes(file, ar.Buffer());
    EXPECT_FALSE(CTManage::LoadData(File()));
    EXPECT_EQ(CTManage::m_lstTManage.GetCount(), 1);

    // A null entry, in the library's list or in a template's step or layer
    // list, would crash the lookups and the builds: not a library.
    WriteBytes(file, {1, 0, 0, 0});
    EXPECT_FALSE(CTManage::LoadData(File()));
    for (int where = 0; where < 2; ++where) {
        SCOPED_TRACE(where);
        CTManage t;
        CObList& list = where == 0 ? static_cast<CObList&>(t.m_cpt2L.m_lstFill) : t.m_lstLayerWalk;
        list.AddTail(nullptr);
        CObList lib;
        lib.AddTail(&t);
        CArchive out;
        lib.Serialize(out);
        lib.Detach(0);
        WriteBytes(file, out.Buffer());
        EXPECT_FALSE(CTManage::LoadData(File()));
    }
    ASSERT_EQ(CTManage::m_lstTManage.GetCount(), 1);
    EXPECT_EQ(CTManage::m_lstTManage.GetAt(0), kept);

    EXPECT_FALSE(CTManage::LoadData(CString((dir / "missing.dat").string())));
    EXPECT_EQ(CTManage::m_lstTManage.GetCount(), 1);
}

// Saving tells whether it worked; a failed save leaves the old file whole.
TEST_F(LibraryTest, SaveReportsFailureAndKeepsTheOldFile) {
    SaveTwo();
    const std::vector<uint8_t> good = ReadBytes(file);
    CTManage::m_lstTManage.AddTail(NewTemplate("新", "new"));
    EXPECT_FALSE(CTManage::SaveData(CString((dir / "no_such_folder" / "template_vx.dat").string())));
    // A target that cannot be replaced (a folder of that name) fails too.
    fs::create_directories(dir / "taken");
    EXPECT_FALSE(CTManage::SaveData(CString((dir / "taken").string())));
    EXPECT_EQ(ReadBytes(file), good);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

// With an empty path the file is "template_vx.dat" in the current folder.
TEST_F(LibraryTest, EmptyPathUsesTheCurrentFolder) {
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    CTManage::m_lstTManage.AddTail(NewTemplate("二级公路", "id-a"));
    const bool saved = CTManage::SaveData("");
    CTManage::m_lstTManage.RemoveAll();
    const bool loaded = CTManage::LoadData("");
    fs::current_path(old);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(CTManage::m_lstTManage.GetCount(), 1);
}

TEST_F(LibraryTest, LookupByExactIdentifier) {
    CTManage* first = NewTemplate("甲", "Abc-1");
    CTManage::m_lstTManage.AddTail(first);
    CTManage::m_lstTManage.AddTail(NewTemplate("乙", "Abc-1"));
    CTManage::m_lstTManage.AddTail(NewTemplate("丙", "xyz"));
    EXPECT_EQ(CTManage::GetTManage("Abc-1"), first);
    EXPECT_EQ(CTManage::GetTManage("abc-1"), nullptr);
    EXPECT_EQ(CTManage::GetTManage("甲"), nullptr);   // names are not identifiers
    EXPECT_EQ(CTManage::GetTManage("xyz")->m_strName, "丙");
    EXPECT_EQ(CTManage::GetTManage(""), nullptr);
}
