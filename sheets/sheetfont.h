// Sheet fonts: the default a sheet element starts from, and the four fields
// (height, weight, underline, face) that sheets copy and store of a font.
#pragma once

#include <cstdint>

#include "framework/archive.h"
#include "framework/cstring.h"
#include "framework/types.h"
#include "sheets/paperhead.h"

// A GB2312 font with the precision, quality and pitch every sheet uses.
inline LOGFONT SheetFont(LONG height, LONG weight, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 2;
    SetFaceName(lf, face);
    return lf;
}

// The other fields of `to` stay its own.
inline void CopySheetFont(LOGFONT& to, const LOGFONT& from) {
    to.lfHeight = from.lfHeight;
    to.lfWeight = from.lfWeight;
    to.lfUnderline = from.lfUnderline;
    SetFaceName(to, from.lfFaceName);
}

// Height, weight, face, then underline.
inline void WriteSheetFont(CArchive& ar, const LOGFONT& lf) {
    ar << int32_t(lf.lfHeight) << int32_t(lf.lfWeight) << CString(lf.lfFaceName) << lf.lfUnderline;
}

// The underline is in files from version 119 on.
inline void ReadSheetFont(CArchive& ar, LOGFONT& lf) {
    int32_t height, weight;
    CString face;
    ar >> height >> weight >> face;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    SetFaceName(lf, face.c_str());
    if (PaperReadAtLeast(119)) ar >> lf.lfUnderline;
}
