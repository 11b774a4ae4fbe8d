// Helpers that tests of several subsystems share: an object's archive
// bytes, and a process locale with a decimal comma.
#pragma once

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "framework/archive.h"

namespace ewtest {

template <class T>
std::vector<uint8_t> Store(T& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.Buffer();
}

// Switches the process to a locale with a decimal comma while it lives;
// with EW_LOCALE_DIR defined, locales built there are tried as well.
class CommaLocale {
public:
    CommaLocale() {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
        for (int pass = 0; pass < 2 && !ok_; ++pass) {
#ifdef EW_LOCALE_DIR
            if (pass == 1 && std::filesystem::exists(EW_LOCALE_DIR)) setenv("LOCPATH", EW_LOCALE_DIR, 1);
#endif
            for (const char* n : names)
                if (std::setlocale(LC_ALL, n)) { ok_ = true; break; }
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool ok() const { return ok_; }
private:
    bool ok_ = false;
};

}  // namespace ewtest
