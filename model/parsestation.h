// Chainage of a station text such as "K1+234.5".
#pragma once

#include "framework/cstring.h"

// Kilometres before the plus sign (full-width "＋" accepted) times 1000
// plus the metres after it; leading non-digits are skipped; a text without
// a plus sign is metres. Independent of the process locale.
double ParseStation(const CString& text);
