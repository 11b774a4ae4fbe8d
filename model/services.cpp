/*
 * Defines the one program-folder string that other code reads through the header.
 */
#include "model/services.h"

CString g_strProgramFolder;
