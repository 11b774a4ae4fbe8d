// Band layout and token substitution of the sheet base.
#include <algorithm>
#include <cstdlib>

#include "framework/format.h"
#include "sheets/papercelldraw.h"
#include "sheets/paperbase.h"

namespace {

// Measures one band: the line height from the tallest item font (strictly
// taller than the font carried over, which starts at height 1), and the
// band's row count.
void MeasureBand(CDC* dc, const CTypedObList<CPaperAddedItem>& items, LOGFONT& font, int& lineHeight,
                 int& rows) {
    // Only the height is reset; the other fields stay as the band before left them, so a band
    // without items is measured with the carried font at height 1.
    font.lfHeight = 1;
    rows = 0;
    for (CPaperAddedItem* item : items) {
        if (std::abs(item->m_lfFont.lfHeight) > std::abs(font.lfHeight)) font = item->m_lfFont;
        // Rows count from 1 and the highest number is the row count: items in rows 1 and 4 make 4
        // rows, an empty list makes 0.
        if (item->m_nRow > rows) rows = item->m_nRow;
    }
    LOGFONT lf = font;
    // Font heights are points and the sheet is in twips, 20 to the point, so 12 becomes -240; the
    // minus sign asks for character height, not cell height. A measured extent of 240 then gives a
    // line of 360.
    lf.lfHeight = -20 * std::abs(lf.lfHeight);
    CFont created;
    created.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&created);
    CSize extent = dc->GetTextExtent("A");
    dc->SelectObject(old);
    lineHeight = int(std::abs(extent.cy) * 1.5);
}

// Percentages refer to the band width and are truncated: a band from 1000 to 11000 with left 25
// and width 50 gives 3500 to 8500. The y axis points up, so row 1 hangs from the band's top and
// later rows lie at smaller y.
void PlaceItems(const CTypedObList<CPaperAddedItem>& items, const RECT& band, int lineHeight) {
    int64_t width = int64_t(band.right) - band.left;
    for (CPaperAddedItem* item : items) {
        RECT& r = item->m_rcItem;
        r.left = LONG(band.left + width * item->m_nLeftPercent / 100);
        r.right = LONG(r.left + width * item->m_nWidthPercent / 100);
        r.top = LONG(band.top - int64_t(item->m_nRow - 1) * lineHeight);
        r.bottom = r.top - lineHeight;
    }
}

}  // namespace

void CPaperBase::InitPaper(CDC* dc) {
    // These coefficients and the colour flag are static, so they hold for all cell drawing and
    // shape colours until another sheet runs InitPaper.
    CPaperCellDraw::m_dCofficientX = m_dScaleX;
    CPaperCellDraw::m_dCofficientY = m_dScaleY;
    CPaperCellDraw::m_bColor = m_bColor != 0;

    m_rcBody = m_rcPaper;
    m_rcBody.left += m_nMarginLeft;
    m_rcBody.top -= m_nMarginTop;
    m_rcBody.right -= m_nMarginRight;
    m_rcBody.bottom += m_nMarginBottom;
    // Without a context only the body is set; bands, line heights and item rectangles keep their
    // earlier values.
    if (!dc) return;

    LOGFONT font;   // carried from band to band
    int titleRows, headRows, footRows;
    MeasureBand(dc, m_lstTitleItems, font, m_nTitleLineHeight, titleRows);
    MeasureBand(dc, m_lstHeadItems, font, m_nHeadLineHeight, headRows);
    MeasureBand(dc, m_lstFootItems, font, m_nFootLineHeight, footRows);
    int titleHeight = m_nTitleLineHeight * titleRows;
    int headHeight = m_nHeadLineHeight * headRows;
    int footHeight = m_nFootLineHeight * footRows;

    m_rcTitle.left = m_rcBody.left;
    m_rcTitle.right = m_rcBody.right;
    m_rcTitle.top = m_rcBody.top;
    m_rcTitle.bottom = m_rcBody.top - titleHeight;

    m_nIndentLeft = 0;
    m_nIndentRight = 0;
    m_rcHead.left = m_rcBody.left + m_nIndentLeft;
    m_rcHead.right = m_rcBody.right - m_nIndentRight;
    m_rcHead.top = m_rcBody.top - titleHeight;
    m_rcHead.bottom = m_rcHead.top - headHeight;

    PlaceItems(m_lstTitleItems, m_rcTitle, m_nTitleLineHeight);
    PlaceItems(m_lstHeadItems, m_rcHead, m_nHeadLineHeight);

    // The foot takes its sides from the head, so it comes after it, and it grows upward from the
    // body's bottom: bottom 1000 and height 600 give top 1600.
    m_rcFoot.left = m_rcHead.left;
    m_rcFoot.right = m_rcHead.right;
    m_rcFoot.top = m_rcBody.bottom + footHeight;
    m_rcFoot.bottom = m_rcBody.bottom;
    PlaceItems(m_lstFootItems, m_rcFoot, m_nFootLineHeight);
}

// Copies text up to each bracketed token, appends its replacement and goes on behind the "]".
// Inserted values are not scanned again, so a value containing brackets stays as it is, and a
// token that nothing replaces is kept as typed.
CString CPaperBase::SubstituteTokens(const CString& text, CObList& vars, int page, const CPaperBase* sheet) {
    static const char kInfo[] = "PAGE_INFO_";
    static const char kSpace[] = "PAGE_SPACE_";
    auto numberAfter = [](const CString& token, size_t at) {
        int n = 0;
        // Saturates: no page field or blank run is that long.
        for (size_t i = at; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            n = n >= 100000 ? n : n * 10 + (token[i] - '0');
        return n;
    };

    CString rest = text;
    CString result;
    for (;;) {
        size_t open = rest.find('[');
        if (open == CString::npos) break;
        size_t close = rest.find(']', open);
        if (close == CString::npos) break;
        size_t start = rest.rfind('[', close);   // an earlier unmatched "[" is plain text
        result += rest.substr(0, start);
        CString token(rest.substr(start, close - start + 1));
        CString replacement = token;
        for (CObject* obj : vars) {
            auto* var = DynamicDowncast<CPaperVar>(obj);
            if (!var) continue;
            if (var->m_strVar == token) {
                replacement = var->m_strValue;
                break;
            }
            size_t at = token.find(kInfo);
            if (at != CString::npos) {
                // sizeof counts the closing zero byte, hence the -1: in "[PAGE_INFO_3]" the prefix
                // is found at 1 and its digits start at 11.
                int field = numberAfter(token, at + sizeof kInfo - 1);
                replacement = sheet ? sheet->GetPageInfo(page, field) : CString();
                break;
            }
            at = token.find(kSpace);
            if (at != CString::npos) {
                // A line of a form never needs more; a crafted file could ask for millions.
                int n = std::min(numberAfter(token, at + sizeof kSpace - 1), 1000);
                replacement = CString(' ', n);
                break;
            }
        }
        result += replacement;
        rest = rest.substr(close + 1);
    }
    result += rest;
    return result;
}
