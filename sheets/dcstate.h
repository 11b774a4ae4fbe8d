// What is selected in a drawing context: the pen, brush and font that the
// drawing-command rows and the shapes read back.
#pragma once

#include "framework/dc.h"

namespace dcstate {

// Null when nothing valid is selected.
const CPen* Pen(const CDC* dc);
const CBrush* Brush(const CDC* dc);
const CFont* Font(const CDC* dc);

}  // namespace dcstate
