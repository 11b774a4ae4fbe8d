/*
 * Creates, empties, reads and writes the project document. A new document gets one project and its
 * own copies of the library templates, so later edits do not reach the library. Loading first
 * publishes the file's version in process-wide variables, which nested records consult while they
 * read, then loads the contents and finally restores the back pointers; a failed read puts the
 * earlier versions back.
 */
#include "model/ewdoc.h"

#include "geometry/rule.h"
#include "geometry/tmanage.h"
#include "model/docversion.h"
#include "model/services.h"
#include "sheets/paperhead.h"

namespace {
// Oldest and newest versions of project files this program reads.
constexpr int kOldestVersion = 100;

// Puts the process-wide read versions back when a read fails, so that a bad
// file does not change how the next one is read.
class ReadVersionGuard {
public:
    // Takes its snapshot on construction, so it has to exist before the first version variable is
    // changed.
    ReadVersionGuard()
        : m_doc(g_nDocVersionRead), m_rule(CRule::g_nDocReadVersion), m_paper(CPaperHeadInfo::m_nVersionRead) {}
    ~ReadVersionGuard() {
        if (m_keep) return;
        g_nDocVersionRead = m_doc;
        CRule::g_nDocReadVersion = m_rule;
        CPaperHeadInfo::m_nVersionRead = m_paper;
    }
    ReadVersionGuard(const ReadVersionGuard&) = delete;
    ReadVersionGuard& operator=(const ReadVersionGuard&) = delete;
    void Keep() { m_keep = true; }

private:
    int m_doc, m_rule, m_paper;
    bool m_keep = false;
};
}  // namespace

CEwDoc::CEwDoc() = default;
CEwDoc::~CEwDoc() = default;

void CEwDoc::DeleteContents() {
    m_parent.m_lstProject.RemoveAll();
    m_parent.m_lstTemplate.RemoveAll();
    // A temporary parent supplies the default name, so the reset always matches the class's own
    // initial value.
    m_parent.m_strName = CAProjectParent().m_strName;
    m_parent.m_dCutTotal = m_parent.m_dFillTotal = 0;
    m_parent.m_soil.ClearQuantities();
    m_lstReportItem.RemoveAll();
    m_nHeaderFlag = 0;
    m_strProjectName.Empty();
    m_bShowSoilColumns = 0;
}

bool CEwDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    m_nHeaderFlag = 1;
    auto* project = new CAProject;
    m_parent.m_lstProject.AddTail(project);
    project->m_pParent = &m_parent;
    project->m_pTemplateList = &m_parent.m_lstTemplate;
    BindReportCallbacks(project->m_lstPaper, TRUE);
    BindReportCallbacks(m_lstReportItem, TRUE);
    // The library is read afresh for every new project, never appended to.
    CTManage::m_lstTManage.RemoveAll();
    CTManage::LoadData(g_strProgramFolder + "template_vx.dat");
    // Counting starts at 1 because CreateUuid appends the number only when it is above zero.
    int n = 1;
    for (CTManage* lib : CTManage::m_lstTManage) {
        auto* copy = new CTManage;
        *copy = *lib;
        // The assignment also copied the library's identifier; a new one keeps the project's
        // template distinct from it.
        copy->m_strId = CTManage::CreateUuid(n++);
        m_parent.m_lstTemplate.AddTail(copy);
    }
    return true;
}

void CEwDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nHeaderFlag << int32_t(g_nDocVersion) << m_strProjectName << int32_t(CPaperHeadInfo::m_nVersionPaper)
           << m_bShowSoilColumns;
        m_parent.Serialize(ar);
        return;
    }
    ReadVersionGuard guard;
    int32_t version = 0;
    ar >> m_nHeaderFlag >> version;
    // A file newer than the version this program writes is refused before any shared version
    // changes.
    if (version < kOldestVersion || version > g_nDocVersion)
        CArchive::Throw(CArchiveException::generic, "not a project document of a known version");
    g_nDocVersionRead = version;
    CRule::g_nDocReadVersion = version;
    if (version >= 372) ar >> m_strProjectName;
    BindReportCallbacks(m_lstReportItem, TRUE);
    if (version >= 374) {
        int32_t paperVersion = 0;
        ar >> paperVersion;
        // Version 380 files are read with paper layout 103 whatever number they store; the number
        // is still consumed so that the next field is read from the right place.
        CPaperHeadInfo::m_nVersionRead = version == 380 ? 103 : paperVersion;
    }
    if (version >= 530) ar >> m_bShowSoilColumns;
    m_parent.Serialize(ar);
    // Up to version 601 the templates follow the parent's data as a separate list, so they are
    // read after it.
    if (version <= 601) m_parent.m_lstTemplate.Serialize(ar);
    m_parent.SetBackPointers();
    // Reached only if nothing threw; from here the file's versions stay in force after the read.
    guard.Keep();
}

CPaperBase* CEwDoc::FindReportItem(int report) const {
    for (CPaperBase* p : m_lstReportItem)
        if (p->m_nPaperID == report) return p;
    return nullptr;
}
