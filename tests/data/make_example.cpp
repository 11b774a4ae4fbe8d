// Writes the example project: a 2 km highway sub-item with stations every
// 20 m, ground lines, the shipped templates and three measurement periods.
//   ew_make_example <report-form database> <output .vls>
#include <cstdio>

#include "fixture.h"
#include "model/ewdoc.h"
#include "model/reportforms.h"
#include "sheets/paperconnect.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s qm_vx.db out.vls\n", argv[0]);
        return 2;
    }
    CString scratch;
    if (!g_paperConnect.InitData(argv[1], scratch)) return 1;
    CEwDoc doc;
    doc.m_nHeaderFlag = 1;
    doc.m_strProjectName = "示例公路改建工程";
    CAProject* sub = ewfixture::BuildSection(doc.m_parent);
    if (!sub) {
        std::fprintf(stderr, "the shipped template library cannot be read\n");
        return 1;
    }
    doc.m_parent.m_strName = "第一合同段";
    sub->m_strName = "K0+000～K2+000路基土石方";
    sub->m_strSectionName = doc.m_parent.m_strName;
    sub->m_strProjectName = doc.m_strProjectName;
    sub->m_strCompiler = "张工";
    sub->m_strReviewer = "李工";
    sub->m_strChecker = "王工";
    sub->m_strUnit = "示例路桥工程有限公司";
    BindReportCallbacks(sub->m_lstPaper, TRUE);
    CArchive ar;
    doc.Serialize(ar);
    std::string err;
    if (!WriteFileAtomically(argv[2], ar.Buffer(), &err)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
        return 1;
    }
    return 0;
}
