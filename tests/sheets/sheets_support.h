// Shared helpers of the sheet tests: one Qt application, a drawing context
// with fixed text metrics, the drawing-command output captured as bytes,
// and temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QStandardPaths>

#include "../common/archive_util.h"
#include "framework/archive.h"
#include "framework/dc.h"
#include "sheets/drawcmd.h"
#include "sheets/paperhead.h"

inline void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char arg0[] = "sheets_tests";
    static char* argv[] = {arg0, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    new QApplication(argc, argv);
}

// Text metrics that a test can work out by hand: a character is as high as
// the selected font's height (twips), a one-byte character half as wide, a
// character outside ASCII as wide as it is high.
class CFixedDC : public CImageDC {
public:
    CFixedDC(int w = 200, int h = 200) : CImageDC(w, h) {}
    int CharHeight() const {
        int h = m_pFont ? std::abs(m_pFont->m_log.lfHeight) : 0;
        return h ? h : 200;
    }
    CSize GetTextExtent(const CString& text) const override {
        int h = CharHeight(), w = 0;
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                w += h / 2;
                ++i;
            } else {
                w += h;
                ++i;
                while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
            }
        }
        return CSize(w, h);
    }
};

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("sheets_tests_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::vector<uint8_t> data;
    ReadWholeFile(p.string(), data, nullptr);
    return std::string(data.begin(), data.end());
}

// Opens the drawing-command output on a file; Rows() closes it and returns
// the file's bytes.
class OutputCapture {
public:
    OutputCapture() : m_path(TempDir("output") / "rows.txt") { CPaperOutput::CreateOutput(m_path.string()); }
    ~OutputCapture() { CPaperOutput::ClearOutput(); }
    std::string Rows() {
        CPaperOutput::ClearOutput();
        return ReadBytes(m_path);
    }
private:
    std::filesystem::path m_path;
};

// Sets the cell margins of the worked figures (30 across, 35 down) and
// puts them back.
class CellMarginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override {
        m_nOldH = CPaperHeadInfo::m_nCellInteralH;
        m_nOldV = CPaperHeadInfo::m_nCellInteralV;
        CPaperHeadInfo::m_nCellInteralH = 30;
        CPaperHeadInfo::m_nCellInteralV = 35;
    }
    void TearDown() override {
        CPaperHeadInfo::m_nCellInteralH = m_nOldH;
        CPaperHeadInfo::m_nCellInteralV = m_nOldV;
    }
private:
    int m_nOldH = 0, m_nOldV = 0;
};

// Keeps the sheet read version for the duration of a test.
class ReadVersion {
public:
    explicit ReadVersion(int v) : m_nOld(CPaperHeadInfo::m_nVersionRead) { CPaperHeadInfo::m_nVersionRead = v; }
    ~ReadVersion() { CPaperHeadInfo::m_nVersionRead = m_nOld; }
private:
    int m_nOld;
};

using ewtest::Store;

// Reads obj from bytes at a version and checks that every byte was used.
template <class T>
void Load(T& obj, const std::vector<uint8_t>& bytes, int version = 123) {
    ReadVersion v(version);
    CArchive ar(bytes);
    obj.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u) << "layout of version " << version << " not read whole";
}

// The base layout as its fields stand in data of a given version, written
// field by field with every list empty: an independent writer of the
// format that the reader's version gates must follow.
inline std::vector<uint8_t> OldBaseLayout(int version) {
    CArchive ar;
    ar << int32_t(5) << int32_t(2013) << CString("封面") << CString("a.doc");
    if (version >= 108) ar << CString("b.doc");
    ar << int32_t(0) << int32_t(2) << int32_t(11) << int32_t(12) << int32_t(13) << int32_t(14);
    for (int f = 0; f < 2; ++f) {
        ar << int32_t(-20 - f) << int32_t(400) << CString("宋体");
        if (version >= 119) ar << BYTE(1);
    }
    for (int i = 0; i < 5; ++i) ar.WriteRECT(RECT{i, i + 1, i + 2, i + 3});
    for (int i = 0; i < 5; ++i) ar << int32_t(100 + i);
    ar.WriteRECT(RECT{0, 16000, 11000, 0});
    ar.WriteRECT(RECT{500, 15500, 10500, 500});
    for (int i = 0; i < 7; ++i) ar << int32_t(i);
    if (version >= 104) {
        ar.WriteCount(2);
        ar << CString("K0|K1") << CString("K1|K2");
        ar << 1000.0 << 200.0 << BYTE(0);
    }
    if (version >= 110) ar << int32_t(3) << int32_t(4);
    if (version >= 118) ar << int32_t(40) << int32_t(90);
    for (int list = 0; list < 4; ++list) ar.WriteCount(0);
    if (version >= 105) ar.WriteCount(0);
    if (version >= 111) ar.WriteCount(0);
    return ar.Buffer();
}

