// Reads arbitrary bytes as a sheet file (".vlp"); a sheet that reads is
// stored, copied and substituted again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "sheets/paperkinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps fuzzers running side by side from overwriting each other's input. The
    // path is built once, and each call rewrites the file.
    static const std::string path = "/tmp/fuzz_sheetfile_" + std::to_string(::getpid()) + ".vlp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    // This static outlives the call, so its value is kept to check at the end that it is
    // unchanged, whether the import succeeded or failed.
    const int versionBefore = CPaperHeadInfo::m_nVersionRead;
    CPaperHeadInfo head;
    CObject* obj = nullptr;
    if (CPaperHeadInfo::ImportPaper(&head, &obj, path)) {
        // Frees the imported object on leaving this block; sheet is a second pointer to the same
        // object and must not be deleted.
        std::unique_ptr<CObject> owned(obj);
        auto* sheet = DynamicDowncast<CPaperBase>(obj);
        if (!sheet) std::abort();
        try {
            CArchive out;
            sheet->Serialize(out);
        } catch (const CArchiveException&) {
            // content a sheet kind cannot store yet
        }
        // The copy is created from the sheet's own type number, so the assignment below is between
        // sheets of one kind.
        std::unique_ptr<CPaperBase> copy(CPaperBase::CreatePaper(sheet->m_nPaperType));
        if (!copy) std::abort();
        *copy = static_cast<const CPaperBase*>(sheet);
        copy->ReplaceVar(copy->m_lstVars, true, 1);
        copy->ReplaceVar(copy->m_lstVarCopy, false, 2);
        (void)copy->GetPageInfo(1, 3);
        if (auto* pages = DynamicDowncast<CPaper4>(copy.get()))
            for (CPaper4Page* page : pages->m_lstPages)
                for (CPaperShape* shape : page->m_lstShapes) (void)shape->ShapeInRect(CRect(0, 1000, 1000, 0));
    }
    if (CPaperHeadInfo::m_nVersionRead != versionBefore) std::abort();
    return 0;
}
