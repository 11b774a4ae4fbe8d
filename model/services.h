// What the model needs of the program around it: the program folder.
#pragma once

#include "framework/cstring.h"

// The folder of the program's own executable, with a trailing separator;
// set once at start-up, before any document exists.
extern CString g_strProgramFolder;
