/*
 * Looks up a context's current pen, brush or font; a null context, a null object and an invalid
 * one all give null, so callers need one check.
 */
#include "sheets/dcstate.h"

namespace {
template <class T>
const T* Valid(const T* obj) { return obj && obj->IsValid() ? obj : nullptr; }
}  // namespace

namespace dcstate {

const CPen* Pen(const CDC* dc) { return dc ? Valid(dc->GetCurrentPen()) : nullptr; }
const CBrush* Brush(const CDC* dc) { return dc ? Valid(dc->GetCurrentBrush()) : nullptr; }
const CFont* Font(const CDC* dc) { return dc ? Valid(dc->GetCurrentFont()) : nullptr; }

}  // namespace dcstate
