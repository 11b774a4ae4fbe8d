// Helpers of the model tests: archive round trips, hand-built archive
// bytes, and a process locale with a decimal comma.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../common/archive_util.h"
#include "framework/archive.h"
#include "framework/codepage.h"
#include "geometry/rule.h"
#include "model/docversion.h"

namespace mt {

// Sets the document read version for one test and puts 620 back.
class ReadVersion {
public:
    explicit ReadVersion(int v) { Set(v); }
    ~ReadVersion() { Set(620); }
    static void Set(int v) {
        g_nDocVersionRead = v;
        CRule::g_nDocReadVersion = v;
    }
};

using ewtest::Store;

// Reads bytes into obj at a document version; returns the bytes left over.
template <class T>
size_t Load(T& obj, const std::vector<uint8_t>& bytes, int version = 620) {
    ReadVersion rv(version);
    CArchive ar(bytes);
    obj.Serialize(ar);
    return ar.Remaining();
}

// Archive bytes written by hand, field by field, as an old program wrote them.
class Bytes {
public:
    Bytes& u8(uint8_t v) { b.push_back(v); return *this; }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    // Text in code page 936, short string form (under 255 bytes).
    Bytes& str(const std::string& utf8) {
        std::string g = cp936::FromUtf8(utf8);
        u8(uint8_t(g.size()));
        return raw(g.data(), g.size());
    }
    Bytes& count(uint16_t n) { return u16(n); }
    // A double array of the station record: 32-bit count and the values.
    Bytes& doubles(const std::vector<double>& v) {
        i32(int32_t(v.size()));
        for (double d : v) f64(d);
        return *this;
    }
    // The tag of a new object of a class: the class in full the first
    // time, else a reference to it. Tracks the archive's index map (a new
    // class takes the next index, then its object the one after).
    Bytes& object(const std::string& cls) {
        auto it = classes.find(cls);
        if (it == classes.end()) {
            u16(0xFFFF).u16(2).u16(uint16_t(cls.size()));
            raw(cls.data(), cls.size());
            classes[cls] = next++;
        } else {
            u16(uint16_t(0x8000 | it->second));
        }
        ++next;
        return *this;
    }
    Bytes& raw(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
    std::vector<uint8_t> b;
    std::map<std::string, uint16_t> classes;
    uint16_t next = 1;
};

using ewtest::CommaLocale;

}  // namespace mt
