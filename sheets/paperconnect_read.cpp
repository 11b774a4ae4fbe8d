// The form reader's sheet contents: pens and brushes (PD), band items (PF),
// columns (PL), head and tail texts (PT) and free cells (PFT). Each table
// is one query; a failing query or row shows the error and ends the
// sheet's read, which keeps what it had read.
#include <memory>

#include "framework/format.h"
#include "sheets/formread.h"
#include "sheets/paperconnect.h"
#include "sheets/paperkinds.h"

using formread::Flag;
using formread::Int;

namespace {

// Fills a sheet object from the form tables, with the sheet's m_nPaperID as the key of the
// queries. ReadPaper empties the sheet's lists and calls the other Read methods in a fixed order;
// they give ForEachRow a lambda that builds one object per row and passes it to the list that
// keeps it. A false result travels back through ForEachRow to ReadPaper, which then leaves the
// remaining tables alone. m_bBasicMode changes which columns are read, how rows are ordered and
// which defaults a cell gets.
const char kDefaultFace[] = "宋体";

// Runs sql for the sheet's rows and hands each to row; false when the
// query could not be opened or a row could not be read.
template <class RowFn>
bool ForEachRow(formdb::Connection* connection, const char* sql, int id, RowFn row) {
    formdb::Recordset rs;
    if (!formread::Open(rs, connection, sql, {formdb::Param(id)})) return false;
    // The try covers the row callback as well as MoveNext, so an Error thrown by a column getter
    // inside a lambda ends here. The object being built is then freed by its unique_ptr, as the
    // lambdas release it only after its fields are filled.
    try {
        for (; !rs.IsEOF(); rs.MoveNext()) row(rs);
    } catch (const formdb::Error& e) {
        formread::ShowError(e);
        return false;
    }
    return true;
}

// The face from NAME; NULL gives 宋体.
void ReadFace(const formdb::Recordset& rs, LOGFONT& font) {
    // The pointer from c_str() is used within this one expression, so a text returned by value is
    // still alive when SetFaceName reads it.
    SetFaceName(font, rs.IsNull("NAME") ? kDefaultFace : rs.GetText("NAME").c_str());
}

// A NULL in BOLD leaves lfWeight as the font already had it, so the value set at construction
// survives; otherwise the weight becomes one of just two values.
void ReadFontStyle(const formdb::Recordset& rs, LOGFONT& font) {
    if (!rs.IsNull("BOLD")) font.lfWeight = rs.GetFlag("BOLD") ? FW_BOLD : FW_NORMAL;
    Flag(rs, "ITALIC", font.lfItalic);
    Flag(rs, "UNDERLINE", font.lfUnderline);
}

// The SX columns are read as text and parsed because their meaning depends on the row's LX: SX1 is
// a width for a pen but a style for a brush.
int SxNumber(const formdb::Recordset& rs, const char* column) {
    return fmt_c::ParseInt(rs.GetText(column).c_str());
}

}  // namespace

void CPaperConnect::ReadPaper(CPaperBase* sheet) {
    if (!sheet) return;
    sheet->m_lstDefines.RemoveAll();
    // In basic mode the band lists are emptied before PD is read, so they end up empty even if
    // that read fails. In the other mode they are emptied only after PD succeeded, and a failure
    // there keeps the former items.
    if (m_bBasicMode) {
        sheet->m_lstTitleItems.RemoveAll();
        sheet->m_lstHeadItems.RemoveAll();
        sheet->m_lstFootItems.RemoveAll();
    }
    if (!ReadDefines(sheet)) return;
    if (!m_bBasicMode) {
        sheet->m_lstTitleItems.RemoveAll();
        sheet->m_lstHeadItems.RemoveAll();
        sheet->m_lstFootItems.RemoveAll();
    }
    const int kind = sheet->m_nPaperType;
    // Sheets of other kinds read no PF rows, yet their three band lists have been emptied by now.
    if (kind == 1 || kind == 2 || kind == 4) {
        if (!ReadItems(sheet)) return;
    }
    // The class decides here, not the kind: any CPaper gets columns, head texts and free cells.
    // The result of the last read is dropped because nothing follows it.
    if (auto* table = dynamic_cast<CPaper*>(sheet)) {
        if (!ReadColumns(table) || !ReadHeadTexts(table)) return;
        ReadFreeCells(table);
    } else if (kind == 3 && !m_bBasicMode) {
        ReadFreeCells(sheet);
    }
}

bool CPaperConnect::ReadDefines(CPaperBase* sheet) {
    return ForEachRow(m_pConnection.get(), "SELECT * FROM PD WHERE BID=? ORDER BY XH", sheet->m_nPaperID,
                      [&](const formdb::Recordset& rs) {
                          const int kind = rs.GetInt("LX");
                          // A row with another LX adds nothing, and in basic mode neither does a
                          // brush row (LX 1).
                          if (kind == 0) {
                              auto pen = std::make_unique<CPaperDefineLine>();
                              pen->m_strName = rs.GetText("MC");
                              // LOGPEN keeps its width in the x of a POINT; y is unused, hence 0.
                              pen->m_logPen.lopnWidth = POINT{SxNumber(rs, "SX1"), 0};
                              pen->m_logPen.lopnColor = COLORREF(SxNumber(rs, "SX2"));
                              pen->m_logPen.lopnStyle = UINT(SxNumber(rs, "SX3"));
                              sheet->m_lstDefines.AddTail(pen.release());
                          } else if (kind == 1 && !m_bBasicMode) {
                              auto brush = std::make_unique<CPaperDefineBrush>();
                              brush->m_strName = rs.GetText("MC");
                              brush->m_logBrush.lbStyle = UINT(SxNumber(rs, "SX1"));
                              brush->m_logBrush.lbColor = COLORREF(SxNumber(rs, "SX2"));
                              brush->m_logBrush.lbHatch = DWORD(SxNumber(rs, "SX3"));
                              sheet->m_lstDefines.AddTail(brush.release());
                          }
                      });
}

bool CPaperConnect::ReadItems(CPaperBase* sheet) {
    // The query asks for no order, so items of one band are appended in whatever order the
    // database returns them.
    return ForEachRow(m_pConnection.get(), "SELECT * FROM PF WHERE BID=?", sheet->m_nPaperID,
                      [&](const formdb::Recordset& rs) {
                          auto item = std::make_unique<CPaperAddedItem>();
                          item->m_strSource = rs.GetText("MC");
                          Int(rs, "QS", item->m_nLeftPercent);
                          Int(rs, "WS", item->m_nWidthPercent);
                          Int(rs, "HH", item->m_nRow);
                          Int(rs, "DQ", item->m_nAlign);
                          Int(rs, "ZG", item->m_lfFont.lfHeight);
                          // Starts outside 0..2, so unless LB supplies a band the item goes into
                          // no list.
                          int band = -1;
                          Int(rs, "LB", band);
                          // Basic mode takes the font height from ZG above but leaves face and
                          // style as the item was constructed.
                          if (!m_bBasicMode) {
                              ReadFace(rs, item->m_lfFont);
                              ReadFontStyle(rs, item->m_lfFont);
                          }
                          CObList* lists[3] = {&sheet->m_lstTitleItems, &sheet->m_lstHeadItems,
                                               &sheet->m_lstFootItems};
                          // LB indexes the array: 0 is title, 1 head, 2 foot. With LB 3 the item
                          // is not released and its unique_ptr frees it.
                          if (band >= 0 && band <= 2) lists[band]->AddTail(item.release());
                      });
}

bool CPaperConnect::ReadColumns(CPaper* sheet) {
    CPaperGrid& grid = sheet->m_grid;
    grid.m_arrCol.RemoveAll();
    return ForEachRow(m_pConnection.get(), "SELECT * FROM PL WHERE BID=?", sheet->m_nPaperID,
                      [&](const formdb::Recordset& rs) {
                          auto col = std::make_unique<CPaperCol>();
                          // Line flags come from the grid, not from the row, so the grid must have
                          // its own flags set before this read.
                          col->m_bHLine = grid.m_bHLine;
                          col->m_bVLine = grid.m_bVLine;
                          Int(rs, "ID", col->m_nID);
                          Int(rs, "KD", col->m_nWidth);
                          Int(rs, "DQ", col->m_nAlign);
                          Int(rs, "XS", col->m_bVisible);
                          grid.m_arrCol.AddTail(col.release());
                      });
}

bool CPaperConnect::ReadHeadTexts(CPaper* sheet) {
    CPaperGrid& grid = sheet->m_grid;
    grid.m_lstHeadItem.RemoveAll();
    grid.m_lstTailItem.RemoveAll();
    const char* sql = m_bBasicMode ? "SELECT * FROM PT WHERE BID=?" : "SELECT * FROM PT WHERE BID=? ORDER BY XH";
    return ForEachRow(m_pConnection.get(), sql, sheet->m_nPaperID, [&](const formdb::Recordset& rs) {
        auto text = std::make_unique<CPaperHeadItem>();
        Int(rs, "ID", text->m_nID);
        text->m_strText = rs.GetText("MC");
        Int(rs, "QSH", text->m_nRow);
        Int(rs, "KHS", text->m_nRowSpan);
        Int(rs, "QSL", text->m_nCol);
        Int(rs, "KLS", text->m_nColSpan);
        Int(rs, "DQ", text->m_nAlign);
        Int(rs, "LID", text->m_nLinkID);
        int list = -1;
        Int(rs, "LB", list);
        // Here 1 means head and 0 means tail, the reverse of WZ for free cells below; any other
        // value drops the text.
        if (list == 1) grid.m_lstHeadItem.AddTail(text.release());
        else if (list == 0) grid.m_lstTailItem.AddTail(text.release());
    });
}

bool CPaperConnect::ReadFreeCells(CPaperBase* sheet) {
    auto* table = dynamic_cast<CPaper*>(sheet);
    auto* percent = dynamic_cast<CPaper3*>(sheet);
    // A sheet of neither class has no place for free cells, which counts as success, not as a
    // failed read.
    if (!table && !percent) return true;
    // A sheet read again gets its form's cells once, not a second set.
    if (table) {
        table->m_grid.m_lstFixedHead.RemoveAll();
        table->m_grid.m_lstFixedTail.RemoveAll();
    } else {
        percent->m_lstCells.RemoveAll();
    }
    const char* sql = m_bBasicMode ? "SELECT * FROM PFT WHERE BID=?" : "SELECT * FROM PFT WHERE BID=? ORDER BY ID";
    const bool ok = ForEachRow(m_pConnection.get(), sql, sheet->m_nPaperID, [&](const formdb::Recordset& rs) {
        auto cell = std::make_unique<CPaperCell2>();
        // Basic mode draws all four borders and stores MC directly as the source; the other mode
        // passes MC through SetText and takes the borders from the row's own columns further down.
        if (m_bBasicMode) {
            cell->m_bTopLine = cell->m_bBottomLine = cell->m_bLeftLine = cell->m_bRightLine = 1;
            cell->m_strSource = rs.GetText("MC");
        } else {
            cell->SetText(rs.GetText("MC"));
        }
        Int(rs, "HQSW", cell->m_nPosLeft);
        Int(rs, "HWS", cell->m_nPosWidth);
        Int(rs, "VQSW", cell->m_nPosTop);
        Int(rs, "VWS", cell->m_nPosHeight);
        if (table) {
            Int(rs, "VLX", cell->m_nVLineType);
            Int(rs, "HLX", cell->m_nHLineType);
        }
        Int(rs, "DQ", cell->m_nAlign);
        if (!m_bBasicMode) {
            Flag(rs, "ZBX", cell->m_bLeftLine);
            Flag(rs, "YBX", cell->m_bRightLine);
            Flag(rs, "SBX", cell->m_bTopLine);
            Flag(rs, "XBX", cell->m_bBottomLine);
            Int(rs, "XK", cell->m_nLineWidth);
            Int(rs, "HJJ", cell->m_nLineSpacing);
            Flag(rs, "ZT", cell->m_bOption);
            // The font columns are looked at only when ZT is set; otherwise the cell keeps the
            // font it was constructed with.
            if (cell->m_bOption) {
                ReadFace(rs, cell->m_font);
                Int(rs, "HEIGHT", cell->m_font.lfHeight);
                ReadFontStyle(rs, cell->m_font);
            }
        }
        // One of table and percent is set, as checked at the top, so after this return table can
        // be dereferenced.
        if (percent) {
            percent->m_lstCells.AddTail(cell.release());
            return;
        }
        int where = -1;
        Int(rs, "WZ", where);
        if (where == 0) table->m_grid.m_lstFixedHead.AddTail(cell.release());
        else if (where == 1) table->m_grid.m_lstFixedTail.AddTail(cell.release());
    });
    // Runs even when ok is false, so the cells read before a failure are attached too.
    if (table) table->m_grid.AttachCells();
    return ok;
}
