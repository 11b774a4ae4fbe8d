// Resources of the program and of its libraries (cursors, bitmaps), found by
// numeric id. A library registers its own when it is loaded; pictures are
// built when first asked for, so a GUI application must exist by then.
#pragma once

#include <QImage>

#include "framework/types.h"

class QCursor;

using HCURSOR = const QCursor*;   // owned by the resource table, never deleted by callers
using HICON = HCURSOR;

// `xpm` must stay valid for the life of the process (static data).
void RegisterCursorResource(UINT id, const char* const* xpm, int hotX, int hotY);
void RegisterBitmapResource(UINT id, const char* const* xpm);

// The registered cursor, or null when there is none with that id.
HCURSOR LoadCursor(UINT id);
// The registered picture; a null image when there is none.
QImage LoadBitmapImage(UINT id);

// The mouse pointer in screen coordinates.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* p);
