// The contract section (标段) and its sub-items of works (分项工程).
#pragma once

#include <vector>

#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/systemtime.h"
#include "geometry/ccpoint.h"
#include "geometry/rule.h"
#include "geometry/tmanage.h"
#include "model/jpmanage.h"
#include "model/mainpoint.h"
#include "model/pay.h"
#include "model/pile.h"
#include "model/soil.h"
#include "sheets/paperbase.h"
#include "sheets/papervar.h"

class CAProjectParent;

using CReportFormList = CTypedObList<CPaperBase>;

// Binds the fill routines to the forms by report number; with reload the
// forms are first replaced by those of the report-form database.
void BindReportCallbacks(CObList& forms, BOOL reload);

class CAProject : public CObject {
    DECLARE_SERIAL(CAProject)
public:
    CAProject();
    ~CAProject() override = default;
    CAProject(const CAProject&) = delete;
    CAProject& operator=(const CAProject&) = delete;

    CTypedObList<CAPile> m_lstGeology;     // notes: start station, text in m_strTemplateId
    CTypedObList<CAPile> m_lstPile;        // ascending chainage, no two equal
    CJPManage m_jpManage;
    CAMPManage m_mpManage;
    CCLimitLineList m_lstProfileGround;    // rebuilt from the stations
    CCLimitLineList m_lstProfileDesign;
    CCLimitLineList m_lstProfileGrade;
    double m_dClearAreaTotal = 0;
    double m_dCutTotal = 0;
    double m_dFillTotal = 0;
    CAESClass m_soil;
    CTypedObList<CAPayInfo> m_lstPayInfo;  // periods in number order
    CRule m_rule;
    CString m_strTemplateId;               // template of new stations
    CString m_strName;                     // works name
    CString m_strCompiler;                 // 编制人
    CString m_strReviewer;                 // 审核人
    SYSTEMTIME m_date;
    CString m_strRemark;                   // 备注
    CString m_strChecker;                  // 复核人
    CString m_strUnit;                     // 单位名称
    CPaperVarList m_lstVar;                // report variables; never stored or copied
    CString m_strSectionName;              // 标段名称
    CString m_strProjectName;              // 建设项目名称
    CReportFormList m_lstPaper;            // report forms
    CAProjectParent* m_pParent = nullptr;  // not stored
    CTManageList* m_pTemplateList = nullptr;   // the section's m_lstTemplate; not stored
    double m_dSlopeAreaTotalL = 0;
    double m_dSlopeAreaTotalR = 0;
    double m_dSlopeAreaTotal = 0;

    // Deep copy. Profile lines, classification, report variables and the
    // parent stay the target's own.
    void CopyFrom(const CAProject* src);
    // Report variables from the project information; "[JLQ]" is the view's.
    void FillReportVariables();
    // The first report form with that report number, or null.
    CPaperBase* FindReportForm(int report) const;
    void Serialize(CArchive& ar) override;

    // ---- station list (ascending chainage, no two equal) ----
    // None when a station of that chainage exists.
    CAPile* AddStation(const CString& station);
    // Deletes the station; returns the one that takes its place in a
    // selection (the next, else the previous, else none).
    CAPile* RemoveStation(CAPile* pile);
    BOOL InsertOrReplaceStation(const CAPile* src, BOOL replace);
    CAPile* FindStation(const CString& station) const;
    CTManage* FindTemplate(const CString& id) const;
    CAPile* AddGeologyNote(const CString& station);
    // Mode -1 the two ditch-bottom elevations, 0 the ground centre
    // elevation, 1 the design centre elevation.
    BOOL InterpolateStation(CAPile* pile, const CTypedObList<CAPile>& list, int mode) const;
    // Every station strictly between lower and upper; upper has the greater
    // chainage.
    void InterpolateRange(CAPile* upper, CAPile* lower, const CTypedObList<CAPile>& list, int mode) const;

    // ---- recalculation ----
    // Level 0 rebuilds every section, then as level 1; level 1 computes the
    // areas, then as level 2; level 2 the distances, volumes, classes,
    // period quantities and totals; every level the clearing. A station
    // whose section cannot be built or closed keeps the areas of its last
    // good calculation, still counts in the volumes with them, and is
    // appended to `failures` when given. FALSE when any station failed.
    BOOL Calculate(int level, std::vector<CAPile*>* failures = nullptr);
    // Clearing width per station, clearing area between stations, total.
    void CalcClearing();

    // ---- longitudinal profile ----
    // Ground, design and grade lines from the stations and the vertical
    // alignment.
    void BuildProfileLines();
    // The vertical alignment's design elevation into every station on it.
    void UpdateDesignElevations();

private:
    void CreateReportVariables();
};

class CAProjectParent : public CObject {
    DECLARE_SERIAL(CAProjectParent)
public:
    CAProjectParent();
    ~CAProjectParent() override = default;
    CAProjectParent(const CAProjectParent&) = delete;
    CAProjectParent& operator=(const CAProjectParent&) = delete;

    CString m_strName;                     // section name
    CTypedObList<CAProject> m_lstProject;  // sub-items in display order
    double m_dCutTotal = 0;
    double m_dFillTotal = 0;
    CAESClass m_soil;
    CTManageList m_lstTemplate;            // the project's templates

    void Serialize(CArchive& ar) override;
    // Section totals from the sub-items.
    void SumTotals();
    // Moves a sub-item count places towards the end (count > 0) or the
    // start; FALSE when count is 0 or the item is not in the list.
    BOOL MoveProject(CAProject* item, int count);
    // Parent and template-list pointers of every sub-item and station.
    void SetBackPointers();
};
