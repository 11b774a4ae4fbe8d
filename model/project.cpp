/*
 * Copies, saves and loads the projects of a section, adds up their totals and reorders them.
 * Saving writes one fixed field order; loading follows the same order and skips the fields that
 * g_nDocVersionRead marks as too new for the file, so that value must be set before a load starts.
 * Projects and stations point to their section's template list, and CAProjectParent sets those
 * pointers at the end of its own load.
 */
#include "model/project.h"
#include "model/reportforms.h"

#include <algorithm>

#include "model/docversion.h"
#include "model/modelarchive.h"

IMPLEMENT_SERIAL(CAProject, CObject, 2)
IMPLEMENT_SERIAL(CAProjectParent, CObject, 2)

// ---- CAProject ----

CAProject::CAProject() : m_strName("分项工程") {
    GetLocalTime(&m_date);
    // Comes after the date is set, because the date is formatted into a variable here.
    CreateReportVariables();
}

void CAProject::CreateReportVariables() {
    CString date;
    date.Format("%d年%d月%d日", int(m_date.wYear), int(m_date.wMonth), int(m_date.wDay));
    // A null value gives a variable that starts empty, as for [JLQ].
    const struct { const char* token; const char* caption; const CString* value; } vars[] = {
        {"[JSXMMC]", "建设项目名称", &m_strProjectName},
        {"[BDMC]", "标段名称", &m_strSectionName},
        {"[FXGCMC]", "分项工程名称", &m_strName},
        {"[BZ]", "编制人", &m_strCompiler},
        {"[SH]", "审核人", &m_strReviewer},
        {"[FH]", "复核人", &m_strChecker},
        {"[GCDW]", "工程单位", &m_strUnit},
        {"[RQ]", "日期", &date},
        {"[JLQ]", "计量期", nullptr},
    };
    for (const auto& v : vars) {
        auto* var = new CPaperVar(v.token, v.value ? *v.value : CString(), v.caption);
        var->m_bTag1 = 1;
        m_lstVar.AddTail(var);
    }
}

void CAProject::CopyFrom(const CAProject* src) {
    if (!src || src == this) return;
    m_lstPile.RemoveAll();
    m_lstPayInfo.RemoveAll();
    for (CAPile* p : src->m_lstPile) {
        auto* c = new CAPile;
        c->CopyFrom(p);
        // Set after CopyFrom, so that the copied station belongs to this project whatever CopyFrom
        // left in the pointer.
        c->m_pProject = this;
        m_lstPile.AddTail(c);
    }
    for (CAPayInfo* p : src->m_lstPayInfo) {
        auto* c = new CAPayInfo;
        c->CopyFrom(p);
        m_lstPayInfo.AddTail(c);
    }
    m_jpManage.CopyFrom(&src->m_jpManage);
    m_dCutTotal = src->m_dCutTotal;
    m_dFillTotal = src->m_dFillTotal;
    m_strTemplateId = src->m_strTemplateId;
    m_strName = src->m_strName;
    m_strCompiler = src->m_strCompiler;
    m_strReviewer = src->m_strReviewer;
    m_strRemark = src->m_strRemark;
    m_date = src->m_date;
    m_strChecker = src->m_strChecker;
    m_strUnit = src->m_strUnit;
    m_mpManage.CopyFrom(&src->m_mpManage);
    m_rule = src->m_rule;
    m_strSectionName = src->m_strSectionName;
    m_strProjectName = src->m_strProjectName;

    // Forms: a new sheet of the source's kind, assigned from it; a kind no
    // sheet is made for is skipped.
    m_lstPaper.RemoveAll();
    for (CPaperBase* s : src->m_lstPaper) {
        CPaperBase* c = CPaperBase::CreatePaper(s->m_nPaperType);
        if (!c) continue;
        c->operator=(static_cast<const CPaperBase*>(s));
        m_lstPaper.AddTail(c);
    }

    m_lstGeology.RemoveAll();
    for (CAPile* p : src->m_lstGeology) {
        auto* c = new CAPile;
        c->CopyFrom(p);
        m_lstGeology.AddTail(c);
    }
    m_dClearAreaTotal = src->m_dClearAreaTotal;
    // Only the pointer is copied: both projects then use the same template list.
    m_pTemplateList = src->m_pTemplateList;
    m_dSlopeAreaTotalL = src->m_dSlopeAreaTotalL;
    m_dSlopeAreaTotalR = src->m_dSlopeAreaTotalR;
    m_dSlopeAreaTotal = src->m_dSlopeAreaTotal;
}

void CAProject::Serialize(CArchive& ar) {
    const bool all = ar.IsStoring();
    const int v = g_nDocVersionRead;

    m_soil.Serialize(ar);
    m_mpManage.Serialize(ar);
    m_jpManage.Serialize(ar);
    ewarc::SerializeList(ar, m_lstProfileGround);
    ewarc::SerializeList(ar, m_lstProfileDesign);
    ewarc::SerializeList(ar, m_lstProfileGrade);
    m_rule.Serialize(ar);
    ewarc::SerializeList(ar, m_lstPile);
    ewarc::SerializeList(ar, m_lstPayInfo);
    // Runs after both lists are read, since the number of periods is needed for the stations.
    for (CAPile* p : m_lstPile) {
        p->m_pProject = this;
        // While a section is loading, this may not yet be the section's list; SetBackPointers sets
        // the pointer again afterwards.
        p->m_pTemplateList = m_pTemplateList;
        // The calculation pairs records with periods by position: a file
        // whose stations lack records must not leave them short.
        if (!all) p->SyncPayList(m_lstPayInfo.GetCount());
    }

    if (all) {
        ar << m_dCutTotal << m_dFillTotal;
        ar << m_strTemplateId << m_strName << m_strCompiler << m_strReviewer << m_strRemark;
        ar << m_date.wYear << m_date.wMonth << m_date.wDay;
        ar << m_strChecker << m_strUnit;
        ar << m_strSectionName << m_strProjectName;
        ar << m_dClearAreaTotal;
        ar << m_dSlopeAreaTotalL << m_dSlopeAreaTotalR << m_dSlopeAreaTotal;
        ewarc::SerializeList(ar, m_lstPaper);
        ewarc::SerializeList(ar, m_lstGeology);
        return;
    }

    ar >> m_dCutTotal >> m_dFillTotal;
    ar >> m_strTemplateId >> m_strName >> m_strCompiler >> m_strReviewer >> m_strRemark;
    // Only year, month and day are stored; the other parts of m_date keep the values they had.
    ar >> m_date.wYear >> m_date.wMonth >> m_date.wDay;
    ar >> m_strChecker >> m_strUnit;
    // The version tests follow the order of the fields in the file, not the order of the version
    // numbers. A file of version 400 gives the two names, the forms and the geology, but none of
    // the area totals, which keep their present values.
    if (v >= 372) ar >> m_strSectionName >> m_strProjectName;
    if (v >= 517) ar >> m_dClearAreaTotal;
    if (v >= 604) ar >> m_dSlopeAreaTotalL >> m_dSlopeAreaTotalR >> m_dSlopeAreaTotal;
    if (v >= 373) ewarc::SerializeList(ar, m_lstPaper);
    // Done for every version read, even when the file held no forms.
    BindReportCallbacks(m_lstPaper, FALSE);
    // Forms of older files are replaced by the database's, except those
    // the database cannot supply.
    if (v <= 604) ReloadReportForms(m_lstPaper);
    if (v >= 382) ewarc::SerializeList(ar, m_lstGeology);
}

// ---- CAProjectParent ----

CAProjectParent::CAProjectParent() : m_strName("标段") {}

void CAProjectParent::Serialize(CArchive& ar) {
    const bool all = ar.IsStoring();
    const int v = g_nDocVersionRead;
    if (all) ar << m_strName;
    else ar >> m_strName;
    // On a file before 382 nothing is read and both totals keep their present values.
    if (all) ar << m_dCutTotal << m_dFillTotal;
    else if (v >= 382) ar >> m_dCutTotal >> m_dFillTotal;
    ewarc::SerializeList(ar, m_lstProject);
    if (all || v >= 382) m_soil.Serialize(ar);
    // Older files hold the templates after the whole section.
    if (all || v >= 602) ewarc::SerializeList(ar, m_lstTemplate);
    if (!all) SetBackPointers();
}

// The pointers go to the list object itself, not to its templates, so templates read into it later
// are found without another call.
void CAProjectParent::SetBackPointers() {
    for (CAProject* p : m_lstProject) {
        p->m_pParent = this;
        p->m_pTemplateList = &m_lstTemplate;
        for (CAPile* pile : p->m_lstPile) pile->m_pTemplateList = &m_lstTemplate;
    }
}

// Starts from zero, so repeated calls do not count a project twice. It relies on each project's
// own totals being up to date.
void CAProjectParent::SumTotals() {
    m_dCutTotal = m_dFillTotal = 0;
    m_soil.ClearQuantities();
    for (CAProject* p : m_lstProject) {
        m_dCutTotal += p->m_dCutTotal;
        m_dFillTotal += p->m_dFillTotal;
        // Soil entries are matched by position, and the shortest count sets the limit: with two
        // fill entries in the section and one in the project, only the first is added. Fill
        // entries past the second and cut entries past the sixth are not summed.
        int nf = std::min({2, m_soil.m_arrFill.GetCount(), p->m_soil.m_arrFill.GetCount()});
        for (int i = 0; i < nf; ++i) m_soil.m_arrFill.GetAt(i)->m_dQuantity += p->m_soil.m_arrFill.GetAt(i)->m_dQuantity;
        int nc = std::min({6, m_soil.m_arrCut.GetCount(), p->m_soil.m_arrCut.GetCount()});
        for (int i = 0; i < nc; ++i) m_soil.m_arrCut.GetAt(i)->m_dQuantity += p->m_soil.m_arrCut.GetAt(i)->m_dQuantity;
    }
}

// Moves a project by count places, toward the end when positive. It fails for a count of 0 or a
// project not in the list, but returns TRUE when the project is already at the end it is moved
// toward.
BOOL CAProjectParent::MoveProject(CAProject* item, int count) {
    if (count == 0) return FALSE;
    int from = m_lstProject.Find(item);
    if (from < 0) return FALSE;
    const int last = m_lstProject.GetCount() - 1;
    // Both directions stop at the end of the list.
    long to = long(from) + count;
    to = std::clamp(to, 0L, long(last));
    // Detach hands the object over without deleting it, and `to` is its final index: in a list of
    // five, moving index 1 by 2 leaves four entries and inserts at 3. At the last index the
    // insertion appends.
    m_lstProject.InsertAt(int(to), m_lstProject.Detach(from));
    return TRUE;
}
