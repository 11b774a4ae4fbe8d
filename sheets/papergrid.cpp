// The table grid's data: construction, copies, the archive, the matrix
// rebuild and the operations the report fill routines use.
#include "sheets/papergrid.h"

#include <cmath>
#include <limits>
#include <memory>

#include "framework/format.h"
#include "sheets/listutil.h"
#include "sheets/paperhead.h"
#include "sheets/sheetfont.h"

// Holds the table grid as a row-by-row cell array, with parallel arrays for row flags, row
// information and heights. Set the column count, head and tail row counts, fonts and column
// records first, then call SetRows, which rebuilds the matrix and lays the head and tail texts
// over it. Texts, formats and row data set after that last until the next rebuild. Copying and
// loading share CopySettings for the plain fields and AttachCells for the cells' back pointers.
// Cell access goes through CellAt, which turns a position outside the matrix into null.
IMPLEMENT_SERIAL(CPaperGrid, CObject, 2)

namespace {

LOGFONT DefaultGridFont() { return SheetFont(-10, 0, "宋体"); }

// New objects of each element's own class, assigned from it.
template <class T, class Base>
void CopyElements(CTypedObList<T, Base>& to, const CTypedObList<T, Base>& from) {
    // The target is emptied first, so both arguments must be different lists; operator= returns
    // early on self-assignment for this reason.
    to.RemoveAll();
    for (T* e : from) {
        // Creating through the run-time class lets an element of a derived class keep that class
        // in the copy. If nothing is created, or the object is not a T, a plain T takes its place.
        std::unique_ptr<CObject> made(e->GetRuntimeClass()->CreateObject());
        T* copy = DynamicDowncast<T>(made.get());
        if (!copy) {
            made.reset();
            copy = new T;
        }
        // From here the list is to own the element; after the fallback above, made is already
        // empty and this does nothing.
        made.release();
        *copy = *e;
        to.AddTail(copy);
    }
}

// A count stored as int32, refused when negative or when the bytes left
// cannot hold that many elements of at least minBytes.
size_t ReadIntCount(CArchive& ar, size_t minBytes) {
    int32_t n;
    ar >> n;
    // The bound is checked before memory is taken for the elements. With 100 bytes left and a
    // minimum of 24, 4 elements pass and 5 are refused. The sign test must come first, as a
    // negative n would turn into a huge size_t.
    if (n < 0 || size_t(n) > ar.Remaining() / minBytes)
        CArchive::Throw(CArchiveException::badCount, "grid element count larger than the file");
    return size_t(n);
}

// An int32 count followed by four bytes per value, the layout ReadUints expects with its minimum
// of 4.
void WriteUints(CArchive& ar, const std::vector<UINT>& v) {
    ar << int32_t(v.size());
    for (UINT x : v) ar << uint32_t(x);
}

// Reads into a local vector and swaps at the end, so v keeps its old values if the archive throws
// halfway.
void ReadUints(CArchive& ar, std::vector<UINT>& v) {
    std::vector<UINT> read(ReadIntCount(ar, 4));
    for (UINT& x : read) ar >> x;
    v.swap(read);
}

// Reads a count and then the bare records, which carry no class information, so each one is made
// as exactly T. Records are appended to what the array already holds. The unique_ptr frees a
// record whose Serialize throws.
template <class T>
void ReadRecords(CArchive& ar, CTypedObArray<T>& to, size_t minBytes) {
    const size_t n = ReadIntCount(ar, minBytes);
    for (size_t i = 0; i < n; ++i) {
        auto rec = std::make_unique<T>();
        rec->Serialize(ar);
        to.AddTail(rec.release());
    }
}

int TruncToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);
}

// Free cells of archives before version 119 came as items that carried
// the placement; they become free cells, and items without one go.
void ConvertFixedItems(CTypedObList<CPaperFixedItem>& items, CTypedObList<CPaperCell2>& cells) {
    for (CPaperFixedItem* item : items) {
        if (!item->m_pCell) continue;
        auto* cell = new CPaperCell2;
        // The list takes the cell before it is filled, so an exception during the assignment does
        // not leak it.
        cells.AddTail(cell);
        *cell = *item->m_pCell;
        // The placement has to be written after the assignment above, which would otherwise
        // overwrite it with the stored cell's own values.
        cell->m_nPosLeft = TruncToInt(item->m_dLeft);
        cell->m_nPosWidth = TruncToInt(item->m_dWidth);
        cell->m_nPosTop = TruncToInt(item->m_dTop);
        cell->m_nPosHeight = TruncToInt(item->m_dHeight);
        cell->m_nHLineType = item->m_nHKind;
        cell->m_nVLineType = item->m_nVKind;
    }
    items.RemoveAll();
}

}  // namespace

CPaperGrid::CPaperGrid()
    : m_fontHead(DefaultGridFont()), m_fontTail(DefaultGridFont()), m_fontContent(DefaultGridFont()) {}

CPaperGrid::~CPaperGrid() = default;

// The back pointers are raw, so this has to run whenever cells have been moved or copied in from
// another grid. It covers the matrix and both free-cell lists.
void CPaperGrid::AttachCells() {
    for (CPaperCell* cell : m_arrCell) cell->m_pGrid = this;
    for (CPaperCell2* cell : m_lstFixedHead) cell->m_pGrid = this;
    for (CPaperCell2* cell : m_lstFixedTail) cell->m_pGrid = this;
}

// Copies the plain fields, fonts and number arrays, but neither the element lists nor m_pPaper.
// Both operator= and loading depend on it: a new stored field left out here would be lost in
// copies and also after reading, since Serialize reads into a temporary grid first.
void CPaperGrid::CopySettings(const CPaperGrid& o) {
    m_bOption1 = o.m_bOption1;
    m_bOption2 = o.m_bOption2;
    m_bAutoWidth = o.m_bAutoWidth;
    m_bBarLine = o.m_bBarLine;
    m_nBars = o.m_nBars;
    m_bBorderLine = o.m_bBorderLine;
    m_bFillBlank = o.m_bFillBlank;
    m_bVLine = o.m_bVLine;
    m_bHLine = o.m_bHLine;
    m_bTopDown = o.m_bTopDown;
    CopySheetFont(m_fontHead, o.m_fontHead);
    CopySheetFont(m_fontTail, o.m_fontTail);
    CopySheetFont(m_fontContent, o.m_fontContent);
    m_nHeadLineWidth = o.m_nHeadLineWidth;
    m_nTailLineWidth = o.m_nTailLineWidth;
    m_nBorderLineWidth = o.m_nBorderLineWidth;
    m_nContentLineWidth = o.m_nContentLineWidth;
    m_nRows = o.m_nRows;
    m_nCols = o.m_nCols;
    m_nFixedRows = o.m_nFixedRows;
    m_nFixedTailRows = o.m_nFixedTailRows;
    m_nMinColWidth = o.m_nMinColWidth;
    m_arrRowSymbol = o.m_arrRowSymbol;
    m_nFixedHeadHeight = o.m_nFixedHeadHeight;
    m_nFixedTailHeight = o.m_nFixedTailHeight;
    m_rcGrid = o.m_rcGrid;
    m_nTableWidth = o.m_nTableWidth;
    m_nDrawnHeight = o.m_nDrawnHeight;
    m_arrRowHeight = o.m_arrRowHeight;
    m_arrRowOwnHeight = o.m_arrRowOwnHeight;
    m_arrRowBlockHeight = o.m_arrRowBlockHeight;
    m_nMinRowHeight = o.m_nMinRowHeight;
    m_nHeadHeight = o.m_nHeadHeight;
    m_nTailHeight = o.m_nTailHeight;
    m_nBodyHeight = o.m_nBodyHeight;
    m_nPages = o.m_nPages;
    m_arrPageFirstRow = o.m_arrPageFirstRow;
    m_arrPageRowCount = o.m_arrPageRowCount;
    m_arrPageUsedHeight = o.m_arrPageUsedHeight;
}

CPaperGrid& CPaperGrid::operator=(const CPaperGrid& other) {
    if (this == &other) return *this;
    CopyElements(m_lstHeadItem, other.m_lstHeadItem);
    CopyElements(m_lstTailItem, other.m_lstTailItem);
    CopyElements(m_lstFixedHead, other.m_lstFixedHead);
    CopyElements(m_lstFixedTail, other.m_lstFixedTail);
    CopyElements(m_arrCol, other.m_arrCol);
    CopyElements(m_lstCellFormat, other.m_lstCellFormat);
    // Just the pointer is taken: the copy refers to the same sheet as the source and does not own
    // it.
    m_pPaper = other.m_pPaper;
    CopySettings(other);
    CopyElements(m_arrRowInfo, other.m_arrRowInfo);
    CopyElements(m_arrCell, other.m_arrCell);
    // A copied cell must never point at the source grid, which the edit
    // pattern deletes while the copy lives on.
    AttachCells();
    return *this;
}

// ---- archive ----

void CPaperGrid::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        // Read aside: a fault leaves this grid as it was.
        CPaperGrid read;
        // Anything ReadFrom throws leaves here before the first move below. The temporary grid
        // then frees whatever was read.
        read.ReadFrom(ar);
        m_lstHeadItem = std::move(read.m_lstHeadItem);
        m_lstTailItem = std::move(read.m_lstTailItem);
        m_lstFixedHead = std::move(read.m_lstFixedHead);
        m_lstFixedTail = std::move(read.m_lstFixedTail);
        m_lstCellFormat = std::move(read.m_lstCellFormat);
        m_arrCol = std::move(read.m_arrCol);
        m_arrRowInfo = std::move(read.m_arrRowInfo);
        m_arrCell = std::move(read.m_arrCell);
        CopySettings(read);   // the fonts' other fields stay as they were
        // The temporary grid is destroyed on return, so the cells moved out of it must be tied to
        // this one. m_pPaper is not touched by loading and keeps its value.
        AttachCells();
        return;
    }
    m_lstHeadItem.Serialize(ar);
    m_lstTailItem.Serialize(ar);
    m_lstFixedHead.Serialize(ar);
    m_lstFixedTail.Serialize(ar);
    // Columns, row information and cells are written as a count and bare records, to be read back
    // by ReadRecords. The order of everything written here must stay in step with ReadFrom.
    ar << int32_t(m_arrCol.GetCount());
    for (CPaperCol* col : m_arrCol) col->Serialize(ar);
    ar << int32_t(m_arrRowInfo.GetCount());
    for (CPaperRowInfo* info : m_arrRowInfo) info->Serialize(ar);
    ar << int32_t(m_arrCell.GetCount());
    for (CPaperCell* cell : m_arrCell) cell->Serialize(ar);
    ar << int32_t(m_arrRowSymbol.size());
    for (DWORD flags : m_arrRowSymbol) ar << uint32_t(flags);
    WriteUints(ar, m_arrRowHeight);
    WriteUints(ar, m_arrRowOwnHeight);
    WriteUints(ar, m_arrRowBlockHeight);
    WriteUints(ar, m_arrPageFirstRow);
    WriteUints(ar, m_arrPageRowCount);
    WriteUints(ar, m_arrPageUsedHeight);
    ar << m_bOption1 << m_bOption2 << m_bAutoWidth;
    ar << m_bBarLine << m_bBorderLine << m_bFillBlank << m_bVLine << m_bHLine << m_bTopDown;
    ar << int32_t(m_nBars);
    WriteSheetFont(ar, m_fontHead);
    WriteSheetFont(ar, m_fontTail);
    WriteSheetFont(ar, m_fontContent);
    for (int v : {m_nHeadLineWidth, m_nTailLineWidth, m_nBorderLineWidth, m_nContentLineWidth, m_nRows, m_nCols,
                  m_nFixedRows, m_nFixedTailRows, m_nMinColWidth, m_nFixedHeadHeight, m_nFixedTailHeight})
        ar << int32_t(v);
    ar.WriteRECT(m_rcGrid);
    for (int v : {m_nTableWidth, m_nDrawnHeight, m_nMinRowHeight, m_nHeadHeight, m_nTailHeight, m_nBodyHeight,
                  m_nPages})
        ar << int32_t(v);
    m_lstCellFormat.Serialize(ar);
}

// Reads the fields in the order Serialize writes them, with branches for older archives, and
// checks the counts at the end. It appends to lists that are expected to be empty, as they are in
// the fresh grid Serialize passes in.
void CPaperGrid::ReadFrom(CArchive& ar) {
    ReadListWithoutNulls(m_lstHeadItem, ar);
    ReadListWithoutNulls(m_lstTailItem, ar);
    if (PaperReadAtLeast(119)) {
        ReadListWithoutNulls(m_lstFixedHead, ar);
        ReadListWithoutNulls(m_lstFixedTail, ar);
    } else {
        // The older items are read into local lists and turned into free cells, so the rest of the
        // class deals with one kind.
        CTypedObList<CPaperFixedItem> head, tail;
        ReadListWithoutNulls(head, ar);
        ReadListWithoutNulls(tail, ar);
        ConvertFixedItems(head, m_lstFixedHead);
        ConvertFixedItems(tail, m_lstFixedTail);
    }
    // The last argument is the least number of bytes a record can take and serves to bound the
    // count. A figure set too high would refuse valid archives.
    ReadRecords(ar, m_arrCol, 24);
    ReadRecords(ar, m_arrRowInfo, 1);
    ReadRecords(ar, m_arrCell, 64);   // no stored cell is shorter
    {
        std::vector<DWORD> flags(ReadIntCount(ar, 4));
        for (DWORD& f : flags) ar >> f;
        m_arrRowSymbol.swap(flags);
    }
    ReadUints(ar, m_arrRowHeight);
    ReadUints(ar, m_arrRowOwnHeight);
    ReadUints(ar, m_arrRowBlockHeight);
    ReadUints(ar, m_arrPageFirstRow);
    ReadUints(ar, m_arrPageRowCount);
    ReadUints(ar, m_arrPageUsedHeight);
    ar >> m_bOption1 >> m_bOption2 >> m_bAutoWidth;
    // Archives before version 106 hold one more byte here. It must be consumed, or every later
    // field would be read one byte off.
    if (!PaperReadAtLeast(106)) {
        BYTE unused;
        ar >> unused;
    }
    ar >> m_bBarLine >> m_bBorderLine >> m_bFillBlank >> m_bVLine >> m_bHLine >> m_bTopDown;
    int32_t v;
    ar >> v;
    m_nBars = v;
    ReadSheetFont(ar, m_fontHead);
    ReadSheetFont(ar, m_fontTail);
    ReadSheetFont(ar, m_fontContent);
    // The pointers stand in the same order as the values in Serialize's list; a change to one list
    // needs the same change in the other.
    for (int* p : {&m_nHeadLineWidth, &m_nTailLineWidth, &m_nBorderLineWidth, &m_nContentLineWidth, &m_nRows,
                   &m_nCols, &m_nFixedRows, &m_nFixedTailRows, &m_nMinColWidth, &m_nFixedHeadHeight,
                   &m_nFixedTailHeight}) {
        ar >> v;
        *p = v;
    }
    ar.ReadRECT(m_rcGrid);
    for (int* p : {&m_nTableWidth, &m_nDrawnHeight, &m_nMinRowHeight, &m_nHeadHeight, &m_nTailHeight,
                   &m_nBodyHeight, &m_nPages}) {
        ar >> v;
        *p = v;
    }
    // Older archives end before the cell formats, so the list stays empty for them.
    if (PaperReadAtLeast(113)) ReadListWithoutNulls(m_lstCellFormat, ar);

    // Every later operation indexes the matrix by these numbers.
    if (m_nRows < 0 || m_nCols < 0 || m_nFixedRows < 0 || m_nFixedTailRows < 0)
        CArchive::Throw(CArchiveException::badCount, "grid with a negative row or column count");
    // Spare column records are allowed: 3 columns with 5 records pass, 5 columns with 3 records do
    // not.
    if (m_nCols > m_arrCol.GetCount())
        CArchive::Throw(CArchiveException::badCount, "grid with more columns than column records");
    // The product is taken in 64 bits, since 70000 rows by 70000 columns would overflow an int and
    // might then match by accident.
    if (int64_t(m_nRows) * m_nCols != m_arrCell.GetCount())
        CArchive::Throw(CArchiveException::badCount, "grid whose cells do not fill its rows and columns");
    if (size_t(m_nRows) != m_arrRowSymbol.size())
        CArchive::Throw(CArchiveException::badCount, "grid whose row flags do not match its rows");
}

// ---- matrix ----

CPaperCell* CPaperGrid::CellAt(int row, int col) const {
    // The single way from a position to a cell. Its null result is what lets the setters ignore
    // positions outside the matrix.
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
    // Cells lie row by row: with 5 columns, row 2 and column 3 give index 13.
    const int64_t i = int64_t(row) * m_nCols + col;
    // SetCols changes the column count without a rebuild, so an index can lie beyond the cells
    // that exist until SetRows runs.
    return i < m_arrCell.GetCount() ? m_arrCell.GetAt(int(i)) : nullptr;
}

// Bounded by the column records, not by m_nCols. The rebuild copes with a missing record, and the
// column setters test m_nCols themselves.
CPaperCol* CPaperGrid::ColAt(int col) const {
    return col >= 0 && col < m_arrCol.GetCount() ? m_arrCol.GetAt(col) : nullptr;
}

DWORD CPaperGrid::RowSymbol(int row) const {
    return row >= 0 && size_t(row) < m_arrRowSymbol.size() ? m_arrRowSymbol[size_t(row)] : 0;
}

// First row after the head. With 3 fixed rows in a table of 2 rows it is 2; the inner max keeps
// the clamp's upper bound from falling below 0.
int CPaperGrid::HeadEnd() const { return std::clamp(m_nFixedRows, 0, std::max(m_nRows, 0)); }

// First tail row, where the head wins any overlap: 5 rows with 4 head and 3 tail rows would give
// 2, which is raised to 4, leaving one tail row.
int CPaperGrid::TailBegin() const {
    return std::clamp(m_nRows - std::max(m_nFixedTailRows, 0), HeadEnd(), std::max(m_nRows, 0));
}

// Rebuilds even when the count is unchanged, so all cell texts, row flags, row information and
// cell formats are lost.
void CPaperGrid::SetRows(LONG n) {
    m_nRows = n;
    InitPaperGrid();
}

void CPaperGrid::InitPaperGrid() {
    m_arrCell.RemoveAll();
    m_arrRowInfo.RemoveAll();
    m_lstCellFormat.RemoveAll();
    const int fixed = std::max(m_nFixedRows, 0), tail = std::max(m_nFixedTailRows, 0);
    // The table is made large enough for its head and tail: 2 head rows and 1 tail row turn a
    // requested 0 into 3. This also rules out a negative count, which the size_t conversion
    // further down relies on.
    if (m_nRows < fixed + tail) m_nRows = fixed + tail;
    const int cols = std::max(m_nCols, 0);
    for (int r = 0; r < m_nRows; ++r) {
        const bool isHead = r < m_nFixedRows;
        const bool isTail = !isHead && r >= m_nRows - m_nFixedTailRows;
        for (int c = 0; c < cols; ++c) {
            auto* cell = new CPaperCell;
            m_arrCell.AddTail(cell);
            cell->m_nRow = r;
            cell->m_nCol = c;
            const CPaperCol* col = ColAt(c);
            cell->m_nAlign = col ? col->m_nAlign : 4;
            cell->m_pGrid = this;
            cell->m_font = isHead ? m_fontHead : isTail ? m_fontTail : m_fontContent;
            cell->m_nLineWidth = isHead ? m_nHeadLineWidth : isTail ? m_nTailLineWidth : m_nContentLineWidth;
            // The first and last columns take the border width in head, content and tail alike,
            // replacing the region's width chosen just before.
            if (c == 0 || c == cols - 1) cell->m_nLineWidth = m_nBorderLineWidth;
        }
        m_arrRowInfo.AddTail(new CPaperRowInfo);
    }
    // Heights stay 0 until a layout fills them in, and no row carries a flag after a rebuild.
    const size_t rows = size_t(m_nRows);
    m_arrRowOwnHeight.assign(rows, 0);
    m_arrRowHeight.assign(rows, 0);
    m_arrRowBlockHeight.assign(rows, 0);
    m_arrRowSymbol.assign(rows, 0);
    // Head items come after the defaults so that their alignment replaces the column's. Those
    // placed outside the matrix are ignored by the three calls.
    for (CPaperHeadItem* item : m_lstHeadItem) {
        SetCellAlignment(item->m_nRow, item->m_nCol, item->m_nAlign);
        SetTextMatrix(item->m_nRow, item->m_nCol, item->m_strText.c_str());
        SpanCells(item->m_nRow, item->m_nRowSpan, item->m_nCol, item->m_nColSpan);
    }
    // Tail items count their rows from the first tail row: with 10 rows and 2 tail rows, an item
    // in row 1 lands in row 9.
    const int64_t tailFirst = int64_t(m_nRows) - m_nFixedTailRows;
    for (CPaperHeadItem* item : m_lstTailItem) {
        const int64_t r = item->m_nRow + tailFirst;
        // Checked while still in 64 bits, before the row is narrowed to LONG for the calls below.
        if (r < 0 || r >= m_nRows) continue;
        SetCellAlignment(LONG(r), item->m_nCol, item->m_nAlign);
        SetTextMatrix(LONG(r), item->m_nCol, item->m_strText.c_str());
        SpanCells(LONG(r), item->m_nRowSpan, item->m_nCol, item->m_nColSpan);
    }
}

// Covers fromRow up to but not including toRow, cut to the rows that exist, and replaces fonts set
// on single cells there.
void CPaperGrid::ApplyFont(int fromRow, int toRow, const LOGFONT& font) {
    for (int r = std::max(fromRow, 0); r < toRow && r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CPaperCell* cell = CellAt(r, c)) cell->m_font = font;
}

// Changes the count without a rebuild. With apply, the new head rows get the head font, but line
// widths and head texts wait for the next SetRows.
void CPaperGrid::SetFixedRows(LONG n, bool apply) {
    m_nFixedRows = n;
    if (apply && n >= 1) ApplyFont(0, n, m_fontHead);
}

// With 10 rows and n of 2, rows 8 and 9 get the tail font.
void CPaperGrid::SetFixedTailRows(LONG n, bool apply) {
    m_nFixedTailRows = n;
    if (apply && n >= 1) ApplyFont(m_nRows - n, m_nRows, m_fontTail);
}

// The font is kept for later rebuilds in either case; apply decides whether the present head cells
// change too. The tail and content versions work alike on their own rows.
void CPaperGrid::SetHeadFont(LOGFONT font, bool apply) {
    m_fontHead = font;
    if (apply) ApplyFont(0, m_nFixedRows, font);
}

void CPaperGrid::SetTailFont(LOGFONT font, bool apply) {
    m_fontTail = font;
    if (apply) ApplyFont(m_nRows - m_nFixedTailRows, m_nRows, font);
}

void CPaperGrid::SetContentFont(LOGFONT font, bool apply) {
    m_fontContent = font;
    if (apply) ApplyFont(m_nFixedRows, m_nRows - m_nFixedTailRows, font);
}

// ---- cells ----

void CPaperGrid::SetTextMatrix(LONG row, LONG col, const char* text) {
    if (CPaperCell* cell = CellAt(row, col)) {
        // Source and shown text start out equal, and a null text clears both.
        cell->m_strSource = text ? text : "";
        cell->m_strText = cell->m_strSource;
    }
}

CString CPaperGrid::GetTextMatrix(int row, int col) const {
    const CPaperCell* cell = CellAt(row, col);
    return cell ? cell->m_strText : CString();
}

CPaperCellBase* CPaperGrid::GetCell(int row, int col) { return CellAt(row, col); }

void CPaperGrid::SetCellAlignment(LONG row, LONG col, LONG align) {
    if (CPaperCell* cell = CellAt(row, col)) cell->m_nAlign = align;
}

void CPaperGrid::SetCellFont(LONG row, LONG col, LOGFONT font) {
    if (CPaperCell* cell = CellAt(row, col)) cell->m_font = font;
}

// Makes the cell at row and col the anchor of a block and marks the others in it as covered, each
// pointing back to the anchor. SpanCells(1, 2, 0, 3) covers (1,1), (1,2), (2,0), (2,1) and (2,2).
// Marks are set here but not removed; a rebuild starts again with fresh cells.
void CPaperGrid::SpanCells(LONG row, LONG rows, LONG col, LONG cols) {
    CPaperCell* anchor = CellAt(row, col);
    if (!anchor) return;
    anchor->m_nRowSpan = rows;
    anchor->m_nColSpan = cols;
    if (rows < 1) return;
    // The anchor keeps the spans as given, while the marking stops at the table's edge. The sums
    // are 64-bit so that a huge span cannot overflow.
    const int64_t rowEnd = std::min<int64_t>(int64_t(row) + rows, m_nRows);
    const int64_t colEnd = std::min<int64_t>(int64_t(col) + cols, m_nCols);
    for (int64_t r = row; r < rowEnd; ++r)
        for (int64_t c = col; c < colEnd; ++c) {
            if (r == row && c == col) continue;
            CPaperCell* cell = CellAt(int(r), int(c));
            if (!cell) continue;
            cell->m_bCovered = 1;
            cell->m_nSpanRow = row;
            cell->m_nSpanCol = col;
        }
}

// ---- columns ----

void CPaperGrid::SetColAlignment(LONG col, LONG align) {
    if (col < m_nCols)
        if (CPaperCol* rec = ColAt(col)) rec->m_nAlign = align;
}

void CPaperGrid::SetColWidth(LONG col, LONG width) {
    if (col < m_nCols)
        if (CPaperCol* rec = ColAt(col)) rec->m_nWidth = width;
}

// ---- rows ----

void CPaperGrid::SetRowSymbol(int row, DWORD flags) {
    if (row >= 0 && size_t(row) < m_arrRowSymbol.size()) m_arrRowSymbol[size_t(row)] = flags;
}

void CPaperGrid::SetRowInfo(int row, CString text, int n) {
    // Tested against the array's own length, which the row count need not match after
    // SetFixedRows-style changes or loading.
    if (row < 0 || row >= m_arrRowInfo.GetCount()) return;
    if (CString* info = m_arrRowInfo.GetAt(row)->Info(n)) *info = text;
}

CString CPaperGrid::GetRowInfo(int row, int n) const {
    if (row < 0 || row >= m_arrRowInfo.GetCount()) return CString();
    const CString* info = m_arrRowInfo.GetAt(row)->Info(n);
    return info ? *info : CString();
}

// ---- page sums and formats ----

double CPaperGrid::GetColSum(int page, int col) const {
    // Pages count from 1 and come from the layout's page arrays; before a layout these are empty
    // and the sum is 0.
    if (page < 1 || size_t(page) > m_arrPageFirstRow.size() || size_t(page) > m_arrPageRowCount.size()) return 0.0;
    const int64_t first = m_arrPageFirstRow[size_t(page) - 1];
    // A page starting at row 20 with 10 rows sums rows 20 to 29. The end is cut to m_nRows because
    // the page arrays may date from before a rebuild with fewer rows.
    const int64_t end = std::min<int64_t>(first + m_arrPageRowCount[size_t(page) - 1], m_nRows);
    double sum = 0.0;
    for (int64_t r = first; r < end; ++r)
        if (const CPaperCell* cell = CellAt(int(r), col)) sum += fmt_c::ParseDouble(cell->m_strText.c_str());
    return sum;
}

// Keeps one record per cell: a second call for the same position changes the record found. The
// position is not checked against the matrix, and a rebuild empties the list, so formats belong
// after SetRows.
void CPaperGrid::SetCellOutputFormat(int row, int col, int format, int flag) {
    for (CPaperCellFormat* f : m_lstCellFormat)
        if (f->m_nRow == row && f->m_nCol == col) {
            f->m_nFormat = format;
            f->m_nFlag = flag;
            return;
        }
    auto* f = new CPaperCellFormat;
    f->m_nRow = row;
    f->m_nCol = col;
    f->m_nFormat = format;
    f->m_nFlag = flag;
    m_lstCellFormat.AddTail(f);
}

// When no record exists, format and flag are left as the caller set them.
bool CPaperGrid::GetCellOutputFormat(int row, int col, int& format, int& flag) const {
    for (const CPaperCellFormat* f : m_lstCellFormat)
        if (f->m_nRow == row && f->m_nCol == col) {
            format = f->m_nFormat;
            flag = f->m_nFlag;
            return true;
        }
    return false;
}
