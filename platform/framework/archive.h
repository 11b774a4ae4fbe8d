// The object archive: the byte layout of project documents, the template
// library file and sheet files. Little-endian numbers, length-prefixed code
// page 936 strings, objects tagged by class with one index map per archive.
//
// Every read is checked against the bytes left; any fault raises one
// CArchiveException, and objects built by a failed read are freed.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/types.h"

class CArchiveException : public std::exception {
public:
    enum Cause { generic = 1, badIndex, badClass, badSchema, endOfFile, badCount, writeOnly, readOnly };
    CArchiveException(Cause cause, std::string message);
    const char* what() const noexcept override { return m_strMessage.c_str(); }
    Cause m_cause;
    std::string m_strMessage;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // A storing archive collects bytes in memory (see Buffer()).
    CArchive();
    // A loading archive reads the given bytes, which must outlive it.
    CArchive(const uint8_t* data, size_t size);
    explicit CArchive(const std::vector<uint8_t>& data) : CArchive(data.data(), data.size()) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }
    const std::vector<uint8_t>& Buffer() const { return m_out; }
    size_t Remaining() const { return m_size - m_pos; }
    size_t Position() const { return m_bStoring ? m_out.size() : m_pos; }

    // Caller's context (the document being read or written).
    void* m_pDocument = nullptr;

    void Write(const void* data, size_t n);
    void Read(void* data, size_t n);   // throws endOfFile when short

    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(bool v) { return Put(BYTE(v ? 1 : 0)); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(int16_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(v); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* obj) { WriteObject(obj); return *this; }

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(int16_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v) { return Get(v); }
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& obj) { obj = ReadObject(nullptr); return *this; }

    // Element counts of lists and arrays. A read count is refused when the
    // bytes left cannot hold that many elements of at least minElementBytes.
    void WriteCount(size_t n);
    size_t ReadCount(size_t minElementBytes = 1);

    // Objects through a pointer: null, a back reference, or class tag and
    // the object's own Serialize output. `expected`, when given, is the class
    // the object must derive from.
    void WriteObject(const CObject* obj);
    // `isNew`, when given, tells a newly built object from a back reference.
    CObject* ReadObject(const CRuntimeClass* expected, bool* isNew = nullptr);
    // For owners: a back reference would give one object two owners, so
    // only a null or a newly read object is accepted.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);
    // Read objects that their reader deletes at once (old layouts read and
    // dropped) must be forgotten first, so that a later back reference to
    // them is refused instead of reaching freed memory.
    void Forget(const CObject* obj);
    // Storing: takes a temporary that was written in place of another
    // object and keeps it until the archive goes, so that no later object
    // gets its address (or one of its parts') and is written as a back
    // reference to it.
    void KeepUntilEnd(CObject* obj);
    void ForgetAndDelete(class CObList& list);

    // Raw fixed-size structures.
    void WritePOINT(const POINT& p);
    void ReadPOINT(POINT& p);
    void WriteSIZE(const SIZE& s);
    void ReadSIZE(SIZE& s);
    void WriteRECT(const RECT& r);
    void ReadRECT(RECT& r);
    void WriteLOGFONT(const LOGFONT& lf);
    void ReadLOGFONT(LOGFONT& lf);
    void WriteLOGPEN(const LOGPEN& lp);
    void ReadLOGPEN(LOGPEN& lp);
    void WriteLOGBRUSH(const LOGBRUSH& lb);
    void ReadLOGBRUSH(LOGBRUSH& lb);

    [[noreturn]] static void Throw(CArchiveException::Cause cause, const std::string& message);

private:
    template <class T> CArchive& Put(T v) {
        static_assert(sizeof(T) <= 8);
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));   // little-endian host
        Write(b, sizeof(T));
        return *this;
    }
    template <class T> CArchive& Get(T& v) {
        uint8_t b[sizeof(T)];
        Read(b, sizeof(T));
        std::memcpy(&v, b, sizeof(T));
        return *this;
    }
    void WriteTag(uint32_t index, bool isClass);
    size_t ReadStringLength(bool& wide);
    CObject* ReadObjectImpl(const CRuntimeClass* expected, bool owned, bool* isNew);

    bool m_bStoring;
    std::vector<uint8_t> m_out;
    const uint8_t* m_in = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    // Storing: object or class address -> index (open addressing; a
    // document holds millions of small objects). Loading: index -> entry.
    class PointerMap {
    public:
        // 0 when absent.
        uint32_t Find(const void* key) const;
        void Insert(const void* key, uint32_t value);
    private:
        void Grow();
        std::vector<std::pair<const void*, uint32_t>> m_slots;
        size_t m_used = 0;
    };
    PointerMap m_storeMap;
    struct LoadEntry { const CRuntimeClass* cls; CObject* obj; };
    std::vector<LoadEntry> m_loadMap;
    uint32_t m_nextIndex = 1;
    std::vector<std::unique_ptr<CObject>> m_kept;
};

// Whole-file helpers. Reading takes the file into memory (the archive then
// checks every length against it). Writing goes to a temporary file in the
// same folder that replaces the target only when it is complete; the target
// keeps its permission bits, and a target without write permission is left
// alone. Both return false with a message on failure.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string* error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::string* error);
