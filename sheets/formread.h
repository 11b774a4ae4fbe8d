// Helpers shared by the form reader's files: opening a query with the error
// shown, and the column readings (text, integer, flag) that leave a member
// as constructed when the database holds NULL.
#pragma once

#include <vector>

#include "formdb/formdb.h"
#include "framework/cstring.h"
#include "framework/msgbox.h"
#include "framework/types.h"

namespace formread {

inline void ShowError(const formdb::Error& e) { AfxMessageBox(e.Message(), MB_OK); }

// Opens sql on connection (none: not connected); false, with the error
// shown, when it cannot.
inline bool Open(formdb::Recordset& rs, formdb::Connection* connection, const CString& sql,
                 const std::vector<formdb::Param>& params = {}) {
    try {
        if (!connection) throw formdb::Error(formdb::kErrNotOpen, "数据库查询失败：报表数据库未连接");
        rs.Open(*connection, sql, params);
        return true;
    } catch (const formdb::Error& e) {
        ShowError(e);
        return false;
    }
}

inline CString Text(const formdb::Recordset& rs, const char* column) { return rs.GetText(column); }

// A NULL keeps what the member holds.
template <class T>
void Int(const formdb::Recordset& rs, const char* column, T& to) {
    if (!rs.IsNull(column)) to = T(rs.GetInt(column));
}

template <class T>
void Flag(const formdb::Recordset& rs, const char* column, T& to) {
    if (!rs.IsNull(column)) to = T(rs.GetFlag(column) ? 1 : 0);
}

}  // namespace formread
