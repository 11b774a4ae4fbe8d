// Report forms of a sub-item: the fill routine of each report number, the
// program's one reader of the report-form database, and the reload of old
// files' forms.
#pragma once

#include "framework/collections.h"
#include "sheets/paperbase.h"

class CPaperConnect;

// The program's reader of the report-form database (basic mode).
extern CPaperConnect g_paperConnect;

// The routine that fills a report number's sheets, once the report code
// has registered it; null otherwise.
void RegisterReportRoutine(int report, ReportFill routine);
ReportFill FindReportRoutine(int report);

// Forms of a file of version 604 or older: replaced by the database's,
// keeping each stored form whose number the database does not supply.
void ReloadReportForms(CObList& forms);
