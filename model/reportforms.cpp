/*
 * Keeps a table of fill routines by report number and hands them to report forms as function
 * pointers. Routines have to be registered before forms are bound, because binding copies the
 * pointer found at that moment. Reloading reads fresh forms, binds them and merges stored ones
 * back in. The report variables get their text from the sub-item by matching tokens.
 */
#include "model/reportforms.h"

#include <map>
#include <set>

#include "framework/format.h"
#include "model/project.h"
#include "sheets/paperconnect.h"

CPaperConnect g_paperConnect(true);

namespace {
// A function-local static is built on first use, so routines can be registered from static
// initialisers whatever order the source files initialise in.
std::map<int, ReportFill>& Routines() {
    static std::map<int, ReportFill> routines;
    return routines;
}
constexpr int kFirstReport = 2001, kLastReport = 2020, kProfileReport = 2012;
}  // namespace

void RegisterReportRoutine(int report, ReportFill routine) { Routines()[report] = routine; }

ReportFill FindReportRoutine(int report) {
    auto it = Routines().find(report);
    return it == Routines().end() ? nullptr : it->second;
}

void BindReportCallbacks(CObList& forms, BOOL reload) {
    // The reader replaces the list only when the whole read worked.
    if (reload) g_paperConnect.ReadPaperList(forms, -1);
    for (CObject* obj : forms) {
        auto* sheet = DynamicDowncast<CPaperBase>(obj);
        if (!sheet) continue;
        const int n = sheet->m_nPaperID;
        if (n < kFirstReport || n > kLastReport) continue;
        ReportFill routine = FindReportRoutine(n);
        if (!routine) continue;
        if (n == kProfileReport) sheet->m_pfnFillPages = routine;
        else sheet->m_pfnFill = routine;
    }
}

void ReloadReportForms(CObList& forms) {
    // The list is emptied first and its forms are held here as bare pointers; each is later
    // appended again or deleted.
    std::vector<CObject*> stored = forms.DetachAll();
    CObList fresh;
    BindReportCallbacks(fresh, TRUE);
    std::set<int> supplied;
    for (CObject* obj : fresh)
        if (auto* sheet = DynamicDowncast<CPaperBase>(obj)) supplied.insert(sheet->m_nPaperID);
    for (CObject* obj : fresh.DetachAll()) forms.AddTail(obj);
    // A customised form the database no longer has is kept, not lost.
    for (CObject* obj : stored) {
        auto* sheet = DynamicDowncast<CPaperBase>(obj);
        // With nothing read, supplied is empty and every stored form comes back. Objects that are
        // not a CPaperBase are deleted.
        if (sheet && !supplied.count(sheet->m_nPaperID)) forms.AddTail(obj);
        else delete obj;
    }
}

void CAProject::FillReportVariables() {
    struct Value { const char* token; CString value; };
    const Value values[] = {
        {"[FXGCMC]", m_strName},
        {"[BDMC]", m_strSectionName},
        {"[JSXMMC]", m_strProjectName},
        {"[BZ]", m_strCompiler},
        {"[SH]", m_strReviewer},
        {"[FH]", m_strChecker},
        {"[GCDW]", m_strUnit},
        {"[RQ]", CString(fmt_c::Format("%d年%d月%d日", m_date.wYear, m_date.wMonth, m_date.wDay))},
    };
    for (CPaperVar* var : m_lstVar)
        for (const Value& v : values)
            if (var->m_strVar == v.token) {
                var->m_strValue = v.value;
                break;
            }
}

CPaperBase* CAProject::FindReportForm(int report) const {
    for (CPaperBase* p : m_lstPaper)
        if (p->m_nPaperID == report) return p;
    return nullptr;
}
