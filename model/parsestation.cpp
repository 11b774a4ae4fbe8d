#include "model/parsestation.h"

#include "framework/format.h"

double ParseStation(const CString& text) {
    CString s = text;
    s.Replace("＋", "+");
    size_t first = 0;
    while (first < s.size() && !(s[first] >= '0' && s[first] <= '9')) ++first;
    s.erase(0, first);
    double value = 0;
    int plus = s.Find('+');
    if (plus >= 0) {
        // In double: a huge kilometre figure must not overflow an int.
        value = double(fmt_c::ParseInt(s.Left(plus).c_str())) * 1000.0;
        s = s.Mid(plus + 1);
    }
    return value + fmt_c::ParseDouble(s.c_str());
}
