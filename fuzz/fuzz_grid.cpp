// Reads arbitrary bytes as a stored table grid (the first byte picks the
// sheet-format version); a grid that reads is copied, stored, laid out on
// a context with fixed text metrics and drawn page by page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sheets/papergrid.h"
#include "sheets/paperhead.h"

namespace {

// Text as high as the selected font, one-byte characters half as wide;
// nothing is rendered, so no font system is needed.
class FixedDC : public CImageDC {
public:
    FixedDC() : CImageDC(64, 64) {}
    CSize GetTextExtent(const CString& text) const override {
        const int64_t h = m_pFont ? std::llabs(int64_t(m_pFont->m_log.lfHeight)) : 200;
        const int ch = int(std::min<int64_t>(h ? h : 200, 100000));
        return CSize(LONG(std::min<size_t>(text.size(), 1000) * size_t(ch / 2)), ch);
    }
    int DrawText(const CString&, RECT*, UINT) override { return 0; }
    bool TextOut(int, int, const CString&) override { return true; }
};

const int kVersions[] = {100, 102, 103, 105, 106, 107, 112, 113, 116, 118, 119, 120, 121, 122, 123};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int old = CPaperHeadInfo::m_nVersionRead;
    CPaperHeadInfo::m_nVersionRead = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    CPaperGrid grid;
    bool read = true;
    try {
        CArchive ar(data + 1, size - 1);
        grid.Serialize(ar);
    } catch (const CArchiveException&) {
        read = false;
    }
    CPaperHeadInfo::m_nVersionRead = old;
    if (!read) {
        if (grid.m_nRows != 0 || grid.m_arrCell.GetCount() != 0) std::abort();   // left as it was
        return 0;
    }
    CPaperGrid copy;
    copy = grid;
    CArchive out;
    copy.Serialize(out);
    FixedDC dc;
    copy.m_rcGrid = RECT{500, 16000, 11000, 500};   // a sheet's content area
    copy.InitPaperGrid(&dc);
    for (int page = 0; page <= copy.m_nPages + 1 && page <= 20; ++page) copy.DrawGrid(&dc, page);
    (void)copy.GetColSum(1, 0);
    // A rebuild raises the rows to the head and tail rows, which no stored
    // grid bounds; rebuild only at the size that was read.
    if (int64_t(copy.m_nFixedRows) + copy.m_nFixedTailRows <= copy.GetRows()) copy.SetRows(copy.GetRows());
    return 0;
}
