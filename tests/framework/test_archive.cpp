/*
 * Checks the archive's byte format by storing known values, comparing the buffer with bytes worked
 * out by hand, and loading the same bytes back. A default-constructed archive stores into its
 * buffer, and one built from bytes loads from them. Small serializable classes keep the object
 * streams short enough to count by hand. Damaged streams must raise an archive exception, and a
 * counter of live nodes shows whether partly built trees were freed. Separate cases cover
 * replacing a file on disk and refusing a reference to an object the reader was told to forget.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "framework/archive.h"
#include "framework/collections.h"

using Bytes = std::vector<uint8_t>;

namespace {

// The body is the number in four little-endian bytes, then the length-prefixed string, so (7, "x")
// gives 07 00 00 00 01 78. Nothing in the stream marks a field, so loading must keep the order of
// storing.
class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem() = default;
    CTestItem(int n, const char* s) : m_n(n), m_s(s) {}
    int32_t m_n = 0;
    CString m_s;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_n << m_s;
        else ar >> m_n >> m_s;
    }
};
IMPLEMENT_SERIAL(CTestItem, CObject, 2)

// Holds two non-owning references, to test back references.
class CTestPair : public CObject {
    DECLARE_SERIAL(CTestPair)
public:
    CObject* m_a = nullptr;
    CObject* m_b = nullptr;
    // A target met for the first time is written in full and a later mention only as its index.
    // After loading, whoever read the pair must free the targets.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_a << m_b;
        else ar >> m_a >> m_b;
    }
};
IMPLEMENT_SERIAL(CTestPair, CObject, 2)

class CTestOldSchema : public CObject {
    DECLARE_SERIAL(CTestOldSchema)
};
// Registered with schema 3 so that a stream claiming schema 2 for this class name is refused.
IMPLEMENT_SERIAL(CTestOldSchema, CObject, 3)

int g_liveNodes = 0;
// Owns a list of children; counts live instances so leaks show.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() { ++g_liveNodes; }
    ~CTestNode() override { --g_liveNodes; }
    CTypedObList<CTestNode> m_children;
    // Recursion runs through the list: loading a child calls this method for that child's own
    // list. A leaf is just the count 00 00.
    void Serialize(CArchive& ar) override { m_children.Serialize(ar); }
};
IMPLEMENT_SERIAL(CTestNode, CObject, 2)

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

template <class F> Bytes Store(F f) {
    CArchive ar;
    f(ar);
    return ar.Buffer();
}

}  // namespace

TEST(ArchiveObjects, ListOfTwoObjectsAndNullHasHandWorkedBytes) {
    CObList list;
    list.AddTail(new CTestItem(1, "a"));
    list.AddTail(new CTestItem(2, ""));
    list.AddTail(nullptr);
    Bytes got = Store([&](CArchive& ar) { list.Serialize(ar); });
    // Classes and objects share one index sequence: the class takes 1, the first item 2, the
    // second 3. The second item names its class by 0x8001, where the high bit marks a class
    // reference, stored as 01 80.
    Bytes want = Concat({{0x03, 0x00},                                 // count
                         {0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00},         // new class, schema 2, name length
                         Text("CTestItem"),
                         {0x01, 0, 0, 0, 0x01, 'a'},                   // first object
                         {0x01, 0x80},                                 // class index 1
                         {0x02, 0, 0, 0, 0x00},                        // second object
                         {0x00, 0x00}});                               // null
    EXPECT_EQ(got, want);

    CArchive in(got);
    CTypedObList<CTestItem> back;
    back.Serialize(in);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back[0]->m_n, 1);
    EXPECT_EQ(back[0]->m_s, "a");
    EXPECT_EQ(back[1]->m_n, 2);
    EXPECT_EQ(back[2], nullptr);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveObjects, BackReferenceToAnObjectAlreadyWritten) {
    CTestItem item(7, "x");
    CTestPair pair;
    pair.m_a = &item;
    pair.m_b = &item;
    Bytes got = Store([&](CArchive& ar) { ar << static_cast<CObject*>(&pair); });
    // pair: class 1, object 2; item: class 3, object 4; then WORD 4.
    Bytes want = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Text("CTestPair"),
                         {0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Text("CTestItem"),
                         {0x07, 0, 0, 0, 0x01, 'x'},
                         {0x04, 0x00}});
    EXPECT_EQ(got, want);
    CArchive in(got);
    std::unique_ptr<CObject> obj(in.ReadObject(RUNTIME_CLASS(CTestPair)));
    auto* p = DynamicDowncast<CTestPair>(obj.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_a, p->m_b);
    // The pair does not delete its targets and both members hold the same address, so exactly one
    // owner is needed here.
    std::unique_ptr<CObject> owned(p->m_a);
}

TEST(ArchiveObjects, IndexesPastTheWordRangeUseTheLongForm) {
    // Objects take indexes 2, 3, ...; the one at index 0x7FFF and later ones
    // are referred to by WORD 0x7FFF then DWORD.
    const int n = 0x7FFF;
    std::vector<std::unique_ptr<CTestItem>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<CTestItem>(i, ""));
    CArchive ar;
    for (auto& it : items) ar.WriteObject(it.get());
    size_t before = ar.Buffer().size();
    ar.WriteObject(items[n - 2].get());   // index 0x7FFF
    ar.WriteObject(items[0].get());       // index 2
    Bytes tail(ar.Buffer().begin() + long(before), ar.Buffer().end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, 0x02, 0x00}));

    CArchive in(ar.Buffer());
    std::vector<std::unique_ptr<CObject>> read;
    for (int i = 0; i < n; ++i) read.emplace_back(in.ReadObject(nullptr));
    // A reference returns the pointer already handed out, so it is only compared; a second
    // unique_ptr would delete the item twice.
    EXPECT_EQ(in.ReadObject(nullptr), read[n - 2].get());
    EXPECT_EQ(in.ReadObject(nullptr), read[0].get());
    EXPECT_EQ(static_cast<CTestItem*>(read[n - 1].get())->m_n, n - 1);
}

TEST(ArchiveObjects, ClassReferenceInTheLongFormIsRead) {
    // The second object names its class by WORD 0x7FFF and DWORD 0x80000001. In the long form the
    // class mark is the top bit of the DWORD, and the rest is index 1.
    Bytes data = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Text("CTestItem"), {1, 0, 0, 0, 0},
                         {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80}, {2, 0, 0, 0, 0}});
    CArchive in(data);
    // The declarators are initialised left to right, so a is read first and brings in the class
    // that b refers to.
    std::unique_ptr<CObject> a(in.ReadObject(nullptr)), b(in.ReadObject(nullptr));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(b.get())->m_n, 2);
}

struct StringCase {
    size_t length;
    Bytes prefix;
};

TEST(ArchiveStrings, LengthPrefixesAtEachBoundary) {
    // Up to 254 the length is one byte. FF announces a WORD, and FF FF FF a DWORD. Length 65534
    // already takes the DWORD form, because 0xFFFE in the WORD marks a wide string.
    const StringCase cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CString s(std::string(c.length, 'q'));
        Bytes got = Store([&](CArchive& ar) { ar << s; });
        ASSERT_EQ(got.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(got.begin(), got.begin() + long(c.prefix.size())), c.prefix) << c.length;
        CArchive in(got);
        CString back;
        in >> back;
        EXPECT_EQ(back, s) << c.length;
    }
}

TEST(ArchiveStrings, ChineseIsStoredInCodePage936) {
    Bytes got = Store([](CArchive& ar) { ar << CString("土方"); });
    EXPECT_EQ(got, (Bytes{0x04, 0xCD, 0xC1, 0xB7, 0xBD}));
    CArchive in(got);
    CString back;
    in >> back;
    EXPECT_EQ(back, "土方");
}

TEST(ArchiveStrings, WideFormIsAcceptedOnRead) {
    // FF and WORD 0xFFFE introduce UTF-16 text. The 03 counts code units, not bytes, so six bytes
    // follow.
    Bytes data{0xFF, 0xFE, 0xFF, 0x03, 0x1F, 0x57, 0xB9, 0x65, 'A', 0x00};
    CArchive in(data);
    CString s;
    in >> s;
    EXPECT_EQ(s, "土方A");
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveStructures, RawFieldsInOrder) {
    LOGFONT lf;
    lf.lfHeight = -260;
    lf.lfWeight = 400;
    lf.lfCharSet = GB2312_CHARSET;
    SetFaceName(lf, "宋体");
    LOGPEN pen{PS_DASH, {3, 0}, RGB(255, 0, 0)};
    LOGBRUSH brush{BS_HATCHED, RGB(0, 0, 255), HS_CROSS};
    Bytes got = Store([&](CArchive& ar) {
        ar.WriteLOGFONT(lf);
        ar.WriteLOGPEN(pen);
        ar.WriteLOGBRUSH(brush);
        ar.WriteRECT(CRect(1, 2, 3, 4));
    });
    // LOGFONT takes 60 bytes: five 4-byte numbers, eight single bytes and a 32-byte face name. The
    // character set is the fourth single byte, at 20 + 3 = 23, and the face starts at 28. The pen
    // follows at 60.
    ASSERT_EQ(got.size(), 60u + 16u + 12u + 16u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), (Bytes{0xFC, 0xFE, 0xFF, 0xFF}));
    EXPECT_EQ(got[23], GB2312_CHARSET);
    EXPECT_EQ(Bytes(got.begin() + 28, got.begin() + 33), (Bytes{0xCB, 0xCE, 0xCC, 0xE5, 0x00}));
    EXPECT_EQ(Bytes(got.begin() + 60, got.begin() + 76),
              (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0}));
    CArchive in(got);
    LOGFONT lf2;
    LOGPEN pen2;
    LOGBRUSH brush2;
    RECT r;
    in.ReadLOGFONT(lf2);
    in.ReadLOGPEN(pen2);
    in.ReadLOGBRUSH(brush2);
    in.ReadRECT(r);
    EXPECT_STREQ(lf2.lfFaceName, "宋体");
    EXPECT_EQ(lf2.lfHeight, -260);
    EXPECT_EQ(pen2.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(brush2.lbHatch, DWORD(HS_CROSS));
    EXPECT_EQ(CRect(r), CRect(1, 2, 3, 4));
}

TEST(ArchiveStructures, FaceNameIsCutOnACharacterBoundary) {
    LOGFONT lf;
    // The 32-byte field keeps one byte for the terminator. Filling the 31st would store half of
    // the sixteenth character.
    SetFaceName(lf, "一二三四五六七八九十一二三四五六七八");   // 36 bytes in code page 936
    EXPECT_STREQ(lf.lfFaceName, "一二三四五六七八九十一二三四五");     // 30 bytes fit in 31
}

TEST(ArchiveNumbers, LittleEndianWidths) {
    Bytes got = Store([](CArchive& ar) {
        ar << BYTE(1) << WORD(0x0203) << int32_t(-2) << 1.5 << 0.5f << true;
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    });
    // 1.5 is the double 0x3FF8000000000000 and 0.5f is 0x3F000000, both low byte first. Count
    // 0xFFFE still fits the WORD, but 0xFFFF is the escape, so that count becomes FF FF and then
    // the DWORD FF FF 00 00.
    Bytes want{0x01, 0x03, 0x02, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
               0, 0, 0, 0x3F, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(got, want);
}

// ---- bad input: each case raises one archive error and frees what it built ----

struct BadCase {
    const char* name;
    Bytes data;
    CArchiveException::Cause cause;
};

TEST(ArchiveBadInput, EachFaultRaisesOneErrorAndLeaksNothing) {
    // Opens a root node just before its child count: the class holds index 1 and the root index 2.
    Bytes nodeClass = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Text("CTestNode")});
    // In the first entry two children are promised and one arrives. WORD 9 is an index nothing has
    // taken, 2 names the root while it is still loading, and 0x8002 asks for a class where an
    // object is held. The count 0x7FFFFFFF must be reported as a bad count, not as the end of the
    // data.
    const BadCase cases[] = {
        {"truncated list", Concat({nodeClass, {0x02, 0x00}, {0x01, 0x80, 0x00, 0x00}}),
         CArchiveException::endOfFile},
        {"short inside a child", Concat({nodeClass, {0x01, 0x00}, {0x01, 0x80}, {0x05}}),
         CArchiveException::endOfFile},
        {"unknown class", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00}, Text("CNobody")}),
         CArchiveException::badClass},
        {"other schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00}, Text("CTestOldSchema")}),
         CArchiveException::badSchema},
        {"count beyond the file", Concat({nodeClass, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
         CArchiveException::badCount},
        {"index never given", Concat({nodeClass, {0x01, 0x00, 0x09, 0x00}}), CArchiveException::badIndex},
        {"child is its own parent", Concat({nodeClass, {0x01, 0x00, 0x02, 0x00}}),
         CArchiveException::badIndex},
        {"class index names an object", Concat({nodeClass, {0x01, 0x00, 0x02, 0x80}}),
         CArchiveException::badIndex},
        {"unexpected class", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Text("CTestItem"), {0, 0, 0, 0, 0}}),
         CArchiveException::badClass},
        {"empty", Bytes{}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        g_liveNodes = 0;
        CArchive in(c.data);
        int thrown = 0;
        try {
            // The class passed in is the one expected, which is why a well-formed CTestItem is
            // refused. The delete frees a result returned without an exception, so it would not
            // show up as a leaked node.
            delete in.ReadObject(RUNTIME_CLASS(CTestNode));
        } catch (const CArchiveException& e) {
            ++thrown;
            EXPECT_EQ(e.m_cause, c.cause) << c.name << ": " << e.what();
        }
        EXPECT_EQ(thrown, 1) << c.name;
        EXPECT_EQ(g_liveNodes, 0) << c.name;
    }
}

TEST(ArchiveBadInput, StringLongerThanTheFile) {
    // The byte, DWORD and wide forms in turn. They claim 5 bytes, 0x7FFFFFFF bytes and 16 code
    // units, but 2 bytes, none and one code unit follow.
    for (Bytes data : {Bytes{0x05, 'a', 'b'}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                       Bytes{0xFF, 0xFE, 0xFF, 0x10, 'a', 0}}) {
        CArchive in(data);
        CString s;
        EXPECT_THROW(in >> s, CArchiveException);
    }
}

TEST(ArchiveFiles, AtomicWriteReplacesOnlyWhenComplete) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "ew_archive_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "a.vls").string();
    std::string err;
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{1, 2, 3}, &err)) << err;
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{4, 5}, &err)) << err;
    Bytes back;
    ASSERT_TRUE(ReadWholeFile(path, back, &err));
    EXPECT_EQ(back, (Bytes{4, 5}));
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The replacement must keep the mode set on the old file, not take the default of a newly
    // created one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A missing folder fails and says so; nothing is left behind.
    EXPECT_FALSE(WriteFileAtomically((dir / "no" / "b.vls").string(), Bytes{1}, &err));
    EXPECT_FALSE(err.empty());
    ::chmod(path.c_str(), 0440);
    // The target is now read-only while its folder can still be written; the write must fail and
    // leave the old two bytes.
    EXPECT_FALSE(WriteFileAtomically(path, Bytes{9}, &err));
    ASSERT_TRUE(ReadWholeFile(path, back, &err));
    EXPECT_EQ(back, (Bytes{4, 5}));
    // A single entry means that neither the finished nor the failed writes left another file
    // beside the target.
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
    fs::remove_all(dir);
}

TEST(ArchiveBadInput, ReferenceToAForgottenObjectIsRefused) {
    // A reader that drops what it read must not leave a path to freed memory.
    CTestItem item(1, "a");
    CTestPair pair;
    pair.m_a = &item;
    pair.m_b = &item;
    CArchive out;
    out << static_cast<CObject*>(&item) << static_cast<CObject*>(&pair);
    CArchive in(out.Buffer());
    CObject* first = in.ReadObject(nullptr);
    // The item has index 2, and the pair's body is just 02 00 twice. Forget has to come before the
    // delete; after it, loading the pair must throw instead of handing out the freed address.
    in.Forget(first);
    delete first;
    EXPECT_THROW(delete in.ReadObject(nullptr), CArchiveException);
}
