// Stand-in until the report forms of a sub-item are built: binds nothing
// and reads nothing. That code defines BindReportCallbacks and replaces
// this file.
#include "model/project.h"

void BindReportCallbacks(CObList&, BOOL) {}
