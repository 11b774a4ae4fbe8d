/*
 * Stores arrays of doubles behind a count, and passes object lists through their own Serialize,
 * dropping null entries after a load.
 */
#include "model/modelarchive.h"

#include <algorithm>

namespace ewarc {

void WriteDoubles(CArchive& ar, const std::vector<double>& values) {
    if (values.size() > 0x7FFFFFFFu) CArchive::Throw(CArchiveException::badCount, "array too large");
    ar << int32_t(values.size());
    for (double v : values) ar << v;
}

void ReadDoubles(CArchive& ar, std::vector<double>& values) {
    int32_t n;
    ar >> n;
    // Checked before reserving memory: with 80 bytes left, a count of 11 throws.
    if (n < 0 || size_t(n) > ar.Remaining() / sizeof(double))
        CArchive::Throw(CArchiveException::badCount, "array count larger than the file");
    values.reserve(values.size() + size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        double v;
        ar >> v;
        values.push_back(v);
    }
}

void SerializeList(CArchive& ar, CObList& list) {
    if (ar.IsLoading()) list.RemoveAll();
    list.Serialize(ar);
    if (ar.IsLoading()) {
        // Going from the tail, Detach does not shift the entries still to be visited.
        for (int i = list.GetCount() - 1; i >= 0; --i)
            if (!list.GetAt(i)) list.Detach(i);
    }
}

}  // namespace ewarc
