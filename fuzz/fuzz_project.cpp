// Reads arbitrary bytes as a project document.
#include <cstdint>

#include "framework/msgbox.h"
#include "model/ewdoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)once;
    CEwDoc doc;
    CArchive ar(data, size);
    try {
        doc.Serialize(ar);
        // What was read must store again.
        CArchive out;
        doc.Serialize(out);
    } catch (const CArchiveException&) {
    }
    return 0;
}
