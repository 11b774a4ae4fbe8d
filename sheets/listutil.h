// Object lists read from files may hold null entries; the sheets never
// keep one, so every list a sheet reads goes through this.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"

inline void ReadListWithoutNulls(CObList& list, CArchive& ar) {
    auto dropNulls = [&list] {
        for (int i = list.GetCount() - 1; i >= 0; --i)
            if (!list.GetAt(i)) list.Detach(i);
    };
    // A read that fails half-way leaves what it read in the list; the
    // nulls among it must go too, since owners walk the list to free it.
    try {
        list.Serialize(ar);
    } catch (...) {
        dropNulls();
        throw;
    }
    dropNulls();
}

// Stores as the list's own form; loads dropping null entries.
inline void SerializeList(CObList& list, CArchive& ar) {
    if (ar.IsStoring()) list.Serialize(ar);
    else ReadListWithoutNulls(list, ar);
}
