/*
 * Stores and loads object graphs in a binary layout like that of MFC's CArchive, and reads and
 * writes whole files. A storing archive appends to a memory buffer; a loading one walks through
 * the caller's bytes, which must outlive it. Classes and objects share one running index: the
 * first appearance is written in full, later ones as a tag with that index. Loading rebuilds the
 * numbering in m_loadMap, so both directions must add entries in the same order. Strings are UTF-8
 * in memory and code page 936 in the archive.
 */
#include "framework/archive.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/codepage.h"

namespace {
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
// An index of 0x7FFF or more does not fit a short tag; this value announces that a 32-bit tag
// follows.
constexpr WORD kBigTag = 0x7FFF;
constexpr WORD kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Stays below 0x80000000, so the top bit of a long tag is free to mark a class.
constexpr uint32_t kMaxMapIndex = 0x7FFFFFFEu;
}  // namespace

CArchiveException::CArchiveException(Cause cause, std::string message)
    : m_cause(cause), m_strMessage(std::move(message)) {}

void CArchive::Throw(CArchiveException::Cause cause, const std::string& message) {
    throw CArchiveException(cause, message);
}

CArchive::CArchive() : m_bStoring(true) {}

CArchive::CArchive(const uint8_t* data, size_t size) : m_bStoring(false), m_in(data), m_size(size) {
    m_loadMap.push_back({nullptr, nullptr});   // index 0 is null
}

void CArchive::Write(const void* data, size_t n) {
    if (!m_bStoring) Throw(CArchiveException::readOnly, "archive is loading");
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), p, p + n);
}

void CArchive::Read(void* data, size_t n) {
    if (m_bStoring) Throw(CArchiveException::writeOnly, "archive is storing");
    // A short read throws before anything is copied, and the position does not move.
    if (n > Remaining()) Throw(CArchiveException::endOfFile, "unexpected end of file");
    // memcpy must not be given a null pointer even for zero bytes, which an empty buffer could
    // cause.
    if (n) std::memcpy(data, m_in + m_pos, n);
    m_pos += n;
}

CArchive& CArchive::operator>>(bool& v) {
    BYTE b;
    Get(b);
    v = b != 0;
    return *this;
}

// ---- strings ----

CArchive& CArchive::operator<<(const CString& s) {
    std::string g = cp936::FromUtf8(s);
    // The length counts code page bytes, not UTF-8 bytes: 普通 takes six bytes in memory but is
    // stored with length 4.
    size_t n = g.size();
    // 254 bytes take a one-byte length, 300 bytes take 0xFF and the WORD 300. The WORD form ends
    // at 0xFFFD, because 0xFFFE marks wide text and 0xFFFF announces a 32-bit length.
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        if (n > 0xFFFFFFFFu) Throw(CArchiveException::generic, "string too long");
        *this << BYTE(0xFF) << WORD(0xFFFF) << uint32_t(n);
    }
    Write(g.data(), n);
    return *this;
}

// Undoes the length prefix of operator<< and also accepts wide strings, which this archive does
// not write. The result counts bytes for narrow text and UTF-16 units for wide text.
size_t CArchive::ReadStringLength(bool& wide) {
    wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w;
    *this >> w;
    // After the wide mark the length starts over with its one-byte form.
    if (w == 0xFFFE) {
        wide = true;
        *this >> b;
        if (b < 0xFF) return b;
        *this >> w;
    }
    if (w < 0xFFFF) return w;
    uint32_t d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator>>(CString& s) {
    bool wide;
    size_t n = ReadStringLength(wide);
    size_t bytes = wide ? n * 2 : n;
    // Checked before the buffers are allocated, so a damaged length of billions throws instead of
    // claiming that much memory.
    if (bytes > Remaining()) Throw(CArchiveException::endOfFile, "string longer than the file");
    if (wide) {
        std::u16string u(n, u'\0');
        for (size_t i = 0; i < n; ++i) {
            WORD c;
            *this >> c;
            u[i] = char16_t(c);
        }
        s = CString(cp936::Utf16ToUtf8(u));
    } else {
        std::string g(n, '\0');
        Read(g.data(), n);
        s = CString(cp936::ToUtf8(g));
    }
    return *this;
}

// ---- the store map ----

namespace {
size_t HashPointer(const void* p, size_t mask) {
    uint64_t x = reinterpret_cast<uintptr_t>(p);
    // Aligned pointers share their low bits; mixing the high bits down spreads them over the
    // slots. The mask works only because the table size is a power of two.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return size_t(x) & mask;
}
}  // namespace

uint32_t CArchive::PointerMap::Find(const void* key) const {
    // 0 means not found, which is possible because index 0 is reserved for null. The probe loop
    // ends since Insert keeps at least half of the slots free.
    if (m_slots.empty()) return 0;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = HashPointer(key, mask);; i = (i + 1) & mask) {
        if (m_slots[i].first == key) return m_slots[i].second;
        if (!m_slots[i].first) return 0;
    }
}

void CArchive::PointerMap::Insert(const void* key, uint32_t value) {
    // 1024 slots take 512 entries, and the 513th doubles the table. The empty table also grows
    // here, before the mask is computed.
    if ((m_used + 1) * 2 > m_slots.size()) Grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = HashPointer(key, mask);
    while (m_slots[i].first && m_slots[i].first != key) i = (i + 1) & mask;
    if (!m_slots[i].first) ++m_used;
    m_slots[i] = {key, value};
}

void CArchive::PointerMap::Grow() {
    std::vector<std::pair<const void*, uint32_t>> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, {nullptr, 0});
    // Reinserting counts each entry again. Entries cannot be copied slot by slot, because the
    // larger mask changes their positions; the doubled table has room for all of them, so Insert
    // does not grow again.
    m_used = 0;
    for (auto& e : old)
        if (e.first) Insert(e.first, e.second);
}

// ---- counts ----

void CArchive::WriteCount(size_t n) {
    // 65534 still fits the WORD; 65535 is the escape value itself and so takes the long form.
    if (n < 0xFFFF) {
        *this << WORD(n);
    } else {
        if (n > 0xFFFFFFFFu) Throw(CArchiveException::badCount, "count too large");
        *this << WORD(0xFFFF) << uint32_t(n);
    }
}

size_t CArchive::ReadCount(size_t minElementBytes) {
    WORD w;
    *this >> w;
    size_t n = w;
    if (w == 0xFFFF) {
        uint32_t d;
        *this >> d;
        n = d;
    }
    if (minElementBytes == 0) minElementBytes = 1;
    // Dividing avoids an overflow that multiplying could cause. With 100 bytes left and at least 8
    // per element, 12 is the largest count accepted, so callers can size a container from the
    // result.
    if (n > Remaining() / minElementBytes)
        Throw(CArchiveException::badCount, "element count larger than the file");
    return n;
}

// ---- objects ----

void CArchive::WriteTag(uint32_t index, bool isClass) {
    // Index 5 is written as 0x0005 for an object and 0x8005 for a class. Index 0x7FFF must take
    // the long form: it equals the long-tag mark, and with the class bit it would read as a new
    // class.
    if (index < kBigTag) {
        *this << WORD(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigTag << uint32_t(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteObject(const CObject* obj) {
    if (!m_bStoring) Throw(CArchiveException::readOnly, "archive is loading");
    if (!obj) {
        *this << kNullTag;
        return;
    }
    // An object reached by several pointers is written once; later pointers become its index.
    if (uint32_t known = m_storeMap.Find(obj)) {
        WriteTag(known, false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (cls->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass, "class is not serializable");
    // One call may use two indexes, one for a new class and one for the object.
    if (m_nextIndex + 2 > kMaxMapIndex) Throw(CArchiveException::generic, "too many objects");
    if (uint32_t knownClass = m_storeMap.Find(cls)) {
        WriteTag(knownClass, true);
    } else {
        size_t len = std::strlen(cls->m_lpszClassName);
        *this << kNewClassTag << WORD(cls->m_wSchema) << WORD(len);
        Write(cls->m_lpszClassName, len);
        m_storeMap.Insert(cls, m_nextIndex++);
    }
    // The object gets its index before its contents are written, so a pointer back to it from one
    // of its members becomes a tag and not an endless recursion.
    m_storeMap.Insert(obj, m_nextIndex++);
    const_cast<CObject*>(obj)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected, bool* isNew) {
    return ReadObjectImpl(expected, false, isNew);
}

// For callers that will delete the result: a tag naming an object already read is refused, since
// two owners would delete it twice.
CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected) {
    return ReadObjectImpl(expected, true, nullptr);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* expected, bool owned, bool* isNew) {
    // Stays false for null and for an object read before, so the caller can tell whether it has
    // just received a new one.
    if (isNew) *isNew = false;
    if (m_bStoring) Throw(CArchiveException::writeOnly, "archive is storing");
    WORD wTag;
    *this >> wTag;
    uint32_t tag;
    const CRuntimeClass* cls = nullptr;
    if (wTag == kNewClassTag) {
        WORD schema, len;
        *this >> schema >> len;
        // Names are limited to 1 to 63 bytes and to what is left of the data before the string is
        // allocated.
        if (len == 0 || len >= 64 || len > Remaining())
            Throw(CArchiveException::badClass, "bad class name");
        std::string name(len, '\0');
        Read(name.data(), len);
        cls = CRuntimeClass::FromName(name.c_str());
        if (!cls || cls->m_wSchema == 0xFFFF || !cls->m_pfnCreateObject)
            Throw(CArchiveException::badClass, "unknown class " + name);
        if (schema != cls->m_wSchema) Throw(CArchiveException::badSchema, "schema mismatch for " + name);
        if (m_loadMap.size() > kMaxMapIndex) Throw(CArchiveException::badIndex, "too many objects");
        // The class takes its index before the object, matching WriteObject; swapping the two
        // would shift every later tag.
        m_loadMap.push_back({cls, nullptr});
    } else {
        // Widens a short tag to the long layout: 0x8005 becomes 0x80000005, class index 5, and
        // 0x0005 stays object index 5.
        tag = wTag == kBigTag ? 0 : ((uint32_t(wTag) & kClassTag) << 16) | (wTag & 0x7FFF);
        if (wTag == kBigTag) *this >> tag;
        if (tag == 0) return nullptr;
        bool isClass = (tag & kBigClassTag) != 0;
        uint32_t index = tag & ~kBigClassTag;
        if (index >= m_loadMap.size()) Throw(CArchiveException::badIndex, "bad object index");
        const LoadEntry& e = m_loadMap[index];
        if (!isClass) {
            if (owned) Throw(CArchiveException::badIndex, "object already owned");
            // Class entries have no object, nor do entries cleared by Forget or by a failed load.
            if (!e.obj) Throw(CArchiveException::badIndex, "index names no object");
            if (expected && !e.obj->IsKindOf(expected))
                Throw(CArchiveException::badClass, "object of an unexpected class");
            return e.obj;
        }
        if (!e.cls || e.obj) Throw(CArchiveException::badIndex, "index names no class");
        cls = e.cls;
    }
    // Tested before creation, so an object of the wrong class is never built or read.
    if (expected && !cls->IsDerivedFrom(expected))
        Throw(CArchiveException::badClass, std::string("unexpected class ") + cls->m_lpszClassName);
    if (m_loadMap.size() > kMaxMapIndex) Throw(CArchiveException::badIndex, "too many objects");
    CObject* obj = cls->CreateObject();
    // Entered before Serialize, so that members can refer back to the object while it is still
    // being read.
    m_loadMap.push_back({nullptr, obj});
    try {
        obj->Serialize(*this);
    } catch (...) {
        m_loadMap.back().obj = nullptr;
        // Entries holding this pointer are cleared before the delete, or a later tag could return
        // a dead object.
        for (auto& entry : m_loadMap)
            if (entry.obj == obj) entry.obj = nullptr;
        delete obj;
        throw;
    }
    if (isNew) *isNew = true;
    return obj;
}

void CArchive::KeepUntilEnd(CObject* obj) {
    if (obj) m_kept.emplace_back(obj);
}

void CArchive::Forget(const CObject* obj) {
    if (!obj) return;
    // Entries are cleared and not removed, because removal would shift the indexes that follow. A
    // later tag for the object then throws.
    for (auto& e : m_loadMap)
        if (e.obj == obj) e.obj = nullptr;
}

// ---- raw structures ----

void CArchive::WritePOINT(const POINT& p) { *this << p.x << p.y; }
void CArchive::ReadPOINT(POINT& p) { *this >> p.x >> p.y; }
void CArchive::WriteSIZE(const SIZE& s) { *this << s.cx << s.cy; }
void CArchive::ReadSIZE(SIZE& s) { *this >> s.cx >> s.cy; }
void CArchive::WriteRECT(const RECT& r) { *this << r.left << r.top << r.right << r.bottom; }
void CArchive::ReadRECT(RECT& r) { *this >> r.left >> r.top >> r.right >> r.bottom; }

void CArchive::WriteLOGFONT(const LOGFONT& lf) {
    *this << lf.lfHeight << lf.lfWidth << lf.lfEscapement << lf.lfOrientation << lf.lfWeight;
    *this << lf.lfItalic << lf.lfUnderline << lf.lfStrikeOut << lf.lfCharSet << lf.lfOutPrecision
          << lf.lfClipPrecision << lf.lfQuality << lf.lfPitchAndFamily;
    // The face name takes LF_FACESIZE bytes whatever its length. The array starts as zeros and the
    // text is cut one byte short, which leaves a terminator.
    char face[LF_FACESIZE] = {};
    std::string g = cp936::CutBytes(cp936::FromUtf8(lf.lfFaceName), LF_FACESIZE - 1);
    std::memcpy(face, g.data(), g.size());
    Write(face, LF_FACESIZE);
}

void CArchive::ReadLOGFONT(LOGFONT& lf) {
    *this >> lf.lfHeight >> lf.lfWidth >> lf.lfEscapement >> lf.lfOrientation >> lf.lfWeight;
    *this >> lf.lfItalic >> lf.lfUnderline >> lf.lfStrikeOut >> lf.lfCharSet >> lf.lfOutPrecision >>
        lf.lfClipPrecision >> lf.lfQuality >> lf.lfPitchAndFamily;
    char face[LF_FACESIZE];
    Read(face, LF_FACESIZE);
    // The search is bounded because a stored name may fill the field without a zero byte.
    size_t n = 0;
    while (n < LF_FACESIZE && face[n]) ++n;
    SetFaceName(lf, cp936::ToUtf8(cp936::CutBytes(std::string(face, n), LF_FACESIZE - 1)).c_str());
}

void CArchive::WriteLOGPEN(const LOGPEN& lp) {
    *this << lp.lopnStyle;
    WritePOINT(lp.lopnWidth);
    *this << lp.lopnColor;
}
void CArchive::ReadLOGPEN(LOGPEN& lp) {
    *this >> lp.lopnStyle;
    ReadPOINT(lp.lopnWidth);
    *this >> lp.lopnColor;
}
void CArchive::WriteLOGBRUSH(const LOGBRUSH& lb) { *this << lb.lbStyle << lb.lbColor << lb.lbHatch; }
void CArchive::ReadLOGBRUSH(LOGBRUSH& lb) { *this >> lb.lbStyle >> lb.lbColor >> lb.lbHatch; }

void SetFaceName(LOGFONT& lf, const char* utf8) {
    std::string s = cp936::CutUtf8(utf8 ? utf8 : "", LF_FACESIZE - 1);
    // A name that still has no room for its terminator is dropped whole, not cut in the middle of
    // a character.
    if (s.size() >= LF_FACESIZE_UTF8) s.resize(0);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, s.data(), s.size());
}

// ---- files ----

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string* error) {
    data.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. After an error
    // `data` holds the part read so far.
    bool ok = !std::ferror(f);
    if (!ok && error) *error = std::strerror(errno);
    std::fclose(f);
    return ok;
}

// Writes a temporary file beside the target and renames it over the target at the end, so a
// failure on the way leaves the old file as it was.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return fail("not a regular file");
    // Renaming needs write permission on the folder, not on the file, so without this test a
    // read-only file would be replaced.
    if (exists && (st.st_mode & S_IWUSR) == 0) return fail("file is read-only");
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "data/a.x" gives "data/.a.x.tmpXXXXXX". It lies in the target's folder because rename cannot
    // cross file systems.
    std::string tmpl = (slash == std::string::npos ? std::string() : dir) + "." + base + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(std::strerror(errno));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Saved at once, since close and unlink may change errno.
            std::string msg = std::strerror(errno);
            ::close(fd);
            ::unlink(name.data());
            return fail(msg);
        }
        // write may take only part of the data, so the loop goes on from what was accepted.
        done += size_t(w);
    }
    // mkstemp creates the file for its owner alone. An existing file passes on its mode; a new one
    // gets 0666 less the umask, so 022 gives 0644. The umask can be read only by setting it, hence
    // the two calls.
    mode_t mode = exists ? (st.st_mode & 07777) : mode_t(0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    ::fchmod(fd, mode);
    // The data is flushed to disk before the rename, so that after a crash the target's name does
    // not lead to unwritten contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string msg = std::strerror(errno);
        ::unlink(name.data());
        return fail(msg);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        std::string msg = std::strerror(errno);
        ::unlink(name.data());
        return fail(msg);
    }
    return true;
}
