// Helpers of the cell tests: a fixed-metrics context that also records the
// texts it is asked to draw, and a font of a given height in twips.
#pragma once

#include <string>
#include <vector>

#include "sheets_support.h"

struct DrawnText {
    std::string text;
    RECT box;        // DrawText: the rectangle; TextOut: (x, y, x, y)
    UINT format;     // DrawText format; 0xFFFF for TextOut
};

class CRecordingDC : public CFixedDC {
public:
    CRecordingDC(int w = 200, int h = 200) : CFixedDC(w, h) {}
    int DrawText(const CString& text, RECT* r, UINT format) override {
        m_texts.push_back({text, *r, format});
        return CFixedDC::DrawText(text, r, format);
    }
    bool TextOut(int x, int y, const CString& text) override {
        m_texts.push_back({text, RECT{x, y, x, y}, 0xFFFF});
        return CFixedDC::TextOut(x, y, text);
    }
    std::vector<DrawnText> m_texts;
};

// Selects a font whose characters the fixed context makes `twips` high
// (one-byte characters half as wide) for the lifetime of the object.
class FixedFont {
public:
    FixedFont(CDC& dc, int twips) : m_dc(dc) {
        LOGFONT lf;
        lf.lfHeight = -twips;
        SetFaceName(lf, "宋体");
        m_font.CreateFontIndirect(&lf);
        m_old = dc.SelectObject(&m_font);
    }
    ~FixedFont() { m_dc.SelectObject(m_old); }
    FixedFont(const FixedFont&) = delete;
    FixedFont& operator=(const FixedFont&) = delete;
private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_old;
};

// The rows of the drawing-command output, split at CR LF.
inline std::vector<std::string> SplitRows(const std::string& bytes) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        rows.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return rows;
}
