// The project document: one contract section with everything it owns, the
// header of the project file, and the document's own set of report forms.
#pragma once

#include "framework/docview.h"
#include "model/project.h"

class CEwDoc : public CDocument {
public:
    CEwDoc();
    ~CEwDoc() override;

    CAProjectParent m_parent;
    int32_t m_nHeaderFlag = 0;
    CReportFormList m_lstReportItem;   // never stored
    CString m_strProjectName;
    int32_t m_bShowSoilColumns = 0;

    bool OnNewDocument() override;
    void DeleteContents() override;
    void Serialize(CArchive& ar) override;
    CPaperBase* FindReportItem(int report) const;
};
