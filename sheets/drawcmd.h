// Drawing-command text output: while it is on, every primitive the sheet
// library draws is also recorded as one text row, so that a converter can
// rebuild the drawing elsewhere. The rows reach the file in code page 936,
// in one write, when the output is closed.
#pragma once

#include <cstdio>

#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/object.h"
#include "framework/types.h"

class CPaperOutput : public CObject {
public:
    ~CPaperOutput() override = default;

    static std::FILE* m_pFile;
    static CString* m_pOutputString;   // rows so far, UTF-8 in memory

    // Finishes any open output, then opens path (created or truncated).
    // A target that cannot be opened leaves the output off, silently.
    static void CreateOutput(CString path);
    static void ClearOutput();
    static bool IsOutput();
    static void AddRow(CString row);

    static void OutputText(CDC* dc, const CString& text, RECT* rect, UINT format);
    static void OutputText2(CDC* dc, int x, int y, const CString& text);
    // A line from the context's current position; call before drawing it.
    static void OutputLine(CDC* dc, CPoint to);
    static void OutputLine(CDC* dc, int x, int y);
    static void OutputPageInfo(CDC* dc, RECT* rect);
    static void OutputBezier(CDC* dc, CPoint p1, CPoint p2, CPoint p3, CPoint p4);
    static void OutputEllipse(CDC* dc, const RECT* rect);
    // Path points with the path point types (move-to 6, line-to 2,
    // curve-to 4, close flag 1).
    static void OutputPoly(CDC* dc, const POINT* points, const BYTE* types, int count);
    // A plain polygon line: a move-to followed by line-tos, any length.
    static void OutputPoly(CDC* dc, const POINT* points, int count);

    // The POLY point list of a path ("f,x,y" triples joined by ",").
    static CString PolyPointList(const POINT* points, const BYTE* types, int count);
    // TEXT anchor of a text drawn into a rectangle with DrawText flags.
    static CPoint TextAnchor(const RECT& rect, UINT format, CSize extent);
};

// Path point types.
enum : BYTE { PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6 };
