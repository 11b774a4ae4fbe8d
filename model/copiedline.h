// One section line held by the edit clipboard: copies of its points and its
// centre elevation, kept apart from the document it came from.
#pragma once

#include "framework/cstring.h"
#include "framework/object.h"
#include "model/pilesubnode.h"

class CCopiedLine : public CObject {
    DECLARE_DYNAMIC(CCopiedLine)
public:
    CCopiedLine() = default;
    ~CCopiedLine() override = default;   // the arrays delete their points
    CCopiedLine(const CCopiedLine&) = delete;
    CCopiedLine& operator=(const CCopiedLine&) = delete;

    CAPileSubNodeArray m_arrLeft;    // from the centre outward, invalid points included
    CAPileSubNodeArray m_arrRight;
    double m_dCenterElev = 0;
    int m_nKind = 0;                 // 0 ground, 1 design, n >= 2 period n - 1
    CString m_strName;               // station text of the source
};
