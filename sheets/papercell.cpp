// Text cells: construction, copies, variable substitution and archives.
#include "sheets/papercell.h"

#include <algorithm>
#include <memory>

#include "basedata/basedata.h"
#include "framework/format.h"
#include "sheets/paperhead.h"
#include "sheets/paperkinds.h"
#include "sheets/papervar.h"
#include "sheets/sheetfont.h"

// Copies table and free cells' common part, rebuilds displayed text from its tokens, and stores
// and loads the cells. Text moves from m_strSource through ReplaceVar into m_strText; the line
// breaking that fills m_arrLine must run again after that. Writing and reading walk the same
// fields in the same order, and the reader asks PaperReadAtLeast before each field that older
// layouts lack. A cell owns its drawing, so copying, reading and replacing each free the one held
// before.
IMPLEMENT_SERIAL(CPaperCellBase, CObject, 2)
IMPLEMENT_SERIAL(CPaperCell, CPaperCellBase, 2)

namespace {

void ReadInt(CArchive& ar, int& to) {
    // The archive holds exactly 32 bits, so the value passes through int32_t whatever the size of
    // int.
    int32_t v;
    ar >> v;
    to = v;
}

// The number after a page-form name, read the way atoi reads.
int NumberAfter(const CString& token, const char* name) {
    // name must occur in token, because the position is used unchecked. For "[PAGE_INFO_3]" it is
    // found at 1, its length is 10, and parsing starts at index 11 with "3]", which gives 3.
    size_t at = token.find(name);
    return fmt_c::ParseInt(token.c_str() + at + std::char_traits<char>::length(name));
}

// Page forms that no single form line needs more of.
constexpr int kMaxSpaces = 1000;

}  // namespace

// ---- base ----

CPaperCellBase::CPaperCellBase() {
    m_font = SheetFont(-10, 700, "宋体");
}

CPaperCellBase::~CPaperCellBase() { delete m_pCellDraw; }

CPaperCellBase& CPaperCellBase::operator=(const CPaperCellBase& other) {
    // Without this test a self-assignment would delete the drawing below before it could be
    // copied.
    if (this == &other) return *this;
    m_arrLine = other.m_arrLine;
    m_strText = other.m_strText;
    m_rcCell = other.m_rcCell;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nAlign = other.m_nAlign;
    m_nOption = other.m_nOption;
    CopySheetFont(m_font, other.m_font);
    m_bOption = other.m_bOption;
    m_nLineGap = other.m_nLineGap;
    m_nLineHeight = other.m_nLineHeight;
    m_nLineWidth = other.m_nLineWidth;
    m_nCharWidth = other.m_nCharWidth;
    m_nWideCharWidth = other.m_nWideCharWidth;
    m_nCharExtra = other.m_nCharExtra;
    // m_pGrid stays: the copy belongs to the grid that holds it, and the
    // source's grid may be gone before the copy is next substituted.
    m_strSource = other.m_strSource;
    m_nLineSpacing = other.m_nLineSpacing;
    // The old drawing goes first, so a source without a drawing, or one whose kind cannot be
    // created, leaves this cell with none.
    SetCellDraw(nullptr);
    if (other.m_pCellDraw) {
        // The new drawing is made with the source's kind and then assigned through the pointer
        // form of operator=. The unique_ptr frees it if that assignment throws.
        std::unique_ptr<CPaperCellDraw> draw(CPaperCellDraw::CreateCellDraw(other.m_pCellDraw->m_nDrawType));
        if (draw) {
            *draw = static_cast<const CPaperCellDraw*>(other.m_pCellDraw);
            m_pCellDraw = draw.release();
        }
    }
    return *this;
}

void CPaperCellBase::SetCellDraw(CPaperCellDraw* draw) {
    // Handing back the drawing already held must do nothing; deleting it would leave the cell with
    // a dangling pointer.
    if (draw == m_pCellDraw) return;
    delete m_pCellDraw;
    m_pCellDraw = draw;
}

void CPaperCellBase::ClearDisplayText() { m_arrLine.RemoveAll(); }

// With fromSource the text is rebuilt from the tokens, so the same cell can be substituted again
// for another page. Without it, only tokens still present in m_strText can be replaced.
void CPaperCellBase::ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet) {
    static const char kInfo[] = "PAGE_INFO_";
    static const char kSpace[] = "PAGE_SPACE_";
    static const char kColSum[] = "PAGE_COL_SUM_";
    // This is a copy on purpose: rest is a view into it and must stay valid until the tail is
    // appended.
    const CString source = fromSource ? m_strSource : m_strText;
    std::string_view rest(source);
    CString result;
    for (;;) {
        const size_t open = rest.find('[');
        if (open == std::string_view::npos) break;
        // The search starts at open, so a "]" standing before the first "[" is plain text.
        const size_t close = rest.find(']', open);
        if (close == std::string_view::npos) break;
        // In "a[b[X]" open is 1, close is 5 and start is 3, so "a[b" is copied as it stands and
        // the token is "[X]".
        const size_t start = rest.rfind('[', close);   // an earlier unmatched "[" is plain text
        result += rest.substr(0, start);
        const CString token(rest.substr(start, close - start + 1));
        CString replacement = token;
        for (CObject* obj : vars) {
            auto* var = DynamicDowncast<CPaperVar>(obj);
            if (!var) continue;
            // The token keeps its brackets, so a variable matches only if its name is held with
            // them.
            if (var->m_strVar == token) {
                replacement = var->m_strValue;
                break;
            }
            if (token.find(kInfo) != CString::npos) {
                auto* paper = DynamicDowncast<CPaperBase>(sheet);
                // A sheet that is not a CPaperBase makes the token vanish, whereas a column sum
                // without a CPaper sheet keeps its token.
                replacement = paper ? paper->GetPageInfo(page, NumberAfter(token, kInfo)) : CString();
                break;
            }
            if (token.find(kSpace) != CString::npos) {
                replacement = CString(' ', std::min(NumberAfter(token, kSpace), kMaxSpaces));
                break;
            }
            if (token.find(kColSum) != CString::npos) {
                // The sheet's own grid, never a pointer a copied cell may
                // still hold to a grid that is gone.
                if (auto* table = DynamicDowncast<CPaper>(sheet)) {
                    // The sum takes the output format of this cell's own row and column in the
                    // grid; a free cell has neither, so format -1 and flag 0 are used.
                    const double sum = table->m_grid.GetColSum(page, NumberAfter(token, kColSum));
                    int format = -1, flag = 0;
                    if (auto* cell = DynamicDowncast<CPaperCell>(this))
                        table->m_grid.GetCellOutputFormat(cell->m_nRow, cell->m_nCol, format, flag);
                    replacement = CDataFormat::OutputData(sum, format, flag);
                }
                break;
            }
        }
        result += replacement;
        // Scanning resumes behind the token, so brackets inside a replacement value are not
        // substituted in the same pass.
        rest.remove_prefix(close + 1);
    }
    result += rest;
    m_strText = result;
}

void CPaperCellBase::ReadCellDraw(CArchive& ar) {
    BYTE present;
    ar >> present;
    if (!present) return;
    int kind = 0;
    // Layouts before 106 hold no kind number, and 0 is used for them.
    if (PaperReadAtLeast(106)) ReadInt(ar, kind);
    SetCellDraw(nullptr);
    std::unique_ptr<CPaperCellDraw> draw(CPaperCellDraw::CreateCellDraw(kind));
    // No length is stored with a drawing, so one of unknown kind cannot be skipped to reach the
    // fields behind it.
    if (!draw) CArchive::Throw(CArchiveException::generic, "unknown cell drawing kind");
    draw->Serialize(ar);
    m_pCellDraw = draw.release();
}

void CPaperCellBase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Saving format 1 leaves out the displayed text, drawing and lines but writes empty values
        // in their places, so the reader needs no special case. The source text and measures are
        // still stored.
        const bool bare = CPaperHeadInfo::m_nSavingFormat == 1;
        ar << (bare ? CString() : m_strText);
        ar.WriteRECT(m_rcCell);
        ar << int32_t(m_nWidth) << int32_t(m_nHeight) << int32_t(m_nAlign) << int32_t(m_nOption)
           << int32_t(m_font.lfHeight) << CString(m_font.lfFaceName) << int32_t(m_font.lfWeight) << m_bOption
           << m_font.lfUnderline;
        ar << int32_t(m_nLineGap) << int32_t(m_nLineHeight) << int32_t(m_nLineWidth) << int32_t(m_nCharWidth)
           << int32_t(m_nWideCharWidth) << int32_t(m_nCharExtra);
        ar << m_strSource << int32_t(m_nLineSpacing);
        if (m_pCellDraw && !bare) {
            ar << BYTE(1) << int32_t(m_pCellDraw->m_nDrawType);
            m_pCellDraw->Serialize(ar);
        } else {
            ar << BYTE(0);
        }
        if (bare) CStringArray().Serialize(ar);
        else m_arrLine.Serialize(ar);
        return;
    }
    ar >> m_strText;
    ar.ReadRECT(m_rcCell);
    // ReadInt needs int references, so the font's height and weight are read into locals first.
    int height, weight;
    ReadInt(ar, m_nWidth);
    ReadInt(ar, m_nHeight);
    ReadInt(ar, m_nAlign);
    ReadInt(ar, m_nOption);
    ReadInt(ar, height);
    CString face;
    ar >> face;
    ReadInt(ar, weight);
    m_font.lfHeight = height;
    m_font.lfWeight = weight;
    SetFaceName(m_font, face.c_str());
    ar >> m_bOption;
    // When the layout lacks a field, the member keeps the value it had before reading.
    if (PaperReadAtLeast(119)) ar >> m_font.lfUnderline;
    ReadInt(ar, m_nLineGap);
    ReadInt(ar, m_nLineHeight);
    ReadInt(ar, m_nLineWidth);
    ReadInt(ar, m_nCharWidth);
    ReadInt(ar, m_nWideCharWidth);
    ReadInt(ar, m_nCharExtra);
    if (PaperReadAtLeast(112)) ar >> m_strSource;
    if (PaperReadAtLeast(122)) ReadInt(ar, m_nLineSpacing);
    if (PaperReadAtLeast(107)) ReadCellDraw(ar);
    m_arrLine.Serialize(ar);
}

// ---- table cell ----

CPaperCell& CPaperCell::operator=(const CPaperCell& other) {
    if (this == &other) return *this;
    CPaperCellBase::operator=(other);
    // Position and spans come along with the copy, so a cell copied to another place in a grid
    // needs them set again.
    m_nRow = other.m_nRow;
    m_nCol = other.m_nCol;
    m_nRowSpan = other.m_nRowSpan;
    m_nColSpan = other.m_nColSpan;
    m_bCovered = other.m_bCovered;
    m_nSpanRow = other.m_nSpanRow;
    m_nSpanCol = other.m_nSpanCol;
    return *this;
}

void CPaperCell::Serialize(CArchive& ar) {
    CPaperCellBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nRow) << int32_t(m_nCol) << int32_t(m_nRowSpan) << int32_t(m_nColSpan) << m_bCovered
           << int32_t(m_nSpanRow) << int32_t(m_nSpanCol);
        return;
    }
    ReadInt(ar, m_nRow);
    ReadInt(ar, m_nCol);
    ReadInt(ar, m_nRowSpan);
    ReadInt(ar, m_nColSpan);
    ar >> m_bCovered;
    ReadInt(ar, m_nSpanRow);
    ReadInt(ar, m_nSpanCol);
    // Older layouts kept the drawing here.
    if (!PaperReadAtLeast(107)) ReadCellDraw(ar);
}
