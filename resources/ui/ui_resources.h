// The program's menus, toolbar and strings.
#pragma once

#include <vector>

#include "framework/docview.h"

// Command ids of the project window.
enum : UINT {
    ID_EDIT_TEMPLATE = 32771, ID_EDIT_SECTION = 32772, ID_VIEW_PROFILE = 32775, ID_EDIT_MEASURE = 32776,
    ID_PROJECT_MANAGE = 32781, ID_HELP_MANUAL = 32783, ID_HELP_QUICKGUIDE = 32784,
    ID_VIEW_CLEARING = 32840, ID_VIEW_COLUMNS = 32856, ID_VIEW_CUTFILL = 32857,
    ID_EDIT_DESIGNLINE = 32863, ID_EDIT_GROUNDLINE = 32864,
};

// One report command: its id and the report number it opens.
struct ReportCommand {
    UINT id;
    int report;
};
const std::vector<ReportCommand>& ReportCommands();

const MenuResource& MainMenu128();      // no project open
const MenuResource& ProjectMenu129();   // a project window is active
const std::vector<ToolButton>& ProjectToolBar128();

// String table entries the program shows.
enum : UINT { IDS_MAIN_TITLE = 128, IDS_PROJECT_DOC = 129, IDS_REPORT_DOC = 156, IDS_INFO_LINE = 61446,
              IDS_READY = 57345, IDS_CAPS = 59137, IDS_NUM = 59138, IDS_SCROLL = 59139 };
CString LoadResString(UINT id);
