// Small archive helpers shared by the project records.
#pragma once

#include <vector>

#include "framework/archive.h"
#include "framework/collections.h"

namespace ewarc {

// Arrays of doubles as the station record keeps them: a 32-bit count, then
// the values. A count the rest of the file cannot hold is an archive error.
void WriteDoubles(CArchive& ar, const std::vector<double>& values);
void ReadDoubles(CArchive& ar, std::vector<double>& values);   // appends

// An owned object list or array in the framework's list form. Loading first
// empties the list, and drops null entries, which the program never writes
// and no caller expects.
void SerializeList(CArchive& ar, CObList& list);

}  // namespace ewarc
