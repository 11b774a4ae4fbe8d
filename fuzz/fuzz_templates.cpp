// Reads arbitrary bytes as a template library file ("template_vx.dat")
// through CTManage::LoadData. A file that does not read leaves the library
// as it was; templates that read are bound to themselves, store and read
// again to the same bytes, copy, and build a station's design line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/archive.h"
#include "geometry/tmanage.h"

namespace {

bool Bound(const CTManage& t) {
    for (const CTBaseCpt* c : {static_cast<const CTBaseCpt*>(&t.m_cpt1L), static_cast<const CTBaseCpt*>(&t.m_cpt1R),
                               static_cast<const CTBaseCpt*>(&t.m_cpt2L), static_cast<const CTBaseCpt*>(&t.m_cpt2R),
                               static_cast<const CTBaseCpt*>(&t.m_cpt3L), static_cast<const CTBaseCpt*>(&t.m_cpt3R)})
        if (c->m_pManage != &t) return false;
    return true;
}

std::vector<uint8_t> Store(CObList& list) {
    CArchive out;
    list.Serialize(out);
    return out.Buffer();
}

void Build(CTManage& t) {
    CObList ground;
    ground.AddTail(new CCLimitLine(CCPoint(-999999, 98), CCPoint(0, 98)));
    ground.AddTail(new CCLimitLine(CCPoint(0, 98), CCPoint(999999, 103)));
    CObList left, right, layers[4];
    CTpEndPoints ends;
    t.SetAdded(0.25, 0, 0.03, -0.03, 0, 1);
    (void)t.GetLineList(&left, &right, &layers[0], &layers[1], &layers[2], &layers[3], ground, ends, CCPoint(0, 100), 0,
                        99.0, CTManage::kNoDitchElev);
    t.SetAdded(0, 0, 0, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_templates_" + std::to_string(::getpid()) + ".dat";
    // A template already in the library, which no load may disturb.
    static CTManage* const kept = [] {
        auto* t = new CTManage;
        t->m_strId = "kept";
        CTManage::m_lstTManage.AddTail(t);
        return t;
    }();

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    const bool loaded = CTManage::LoadData(path);
    CObList& lib = CTManage::m_lstTManage;
    if (lib.GetCount() < 1 || lib.GetAt(0) != kept) std::abort();
    if (!loaded && lib.GetCount() != 1) std::abort();

    if (loaded) {
        CTypedObList<CTManage> read;
        while (lib.GetCount() > 1) read.AddTail(lib.Detach(1));
        for (CTManage* t : read)
            if (!Bound(*t)) std::abort();

        // Whatever was read stores in the newest layout and reads back to
        // the same bytes.
        const std::vector<uint8_t> first = Store(read);
        CTypedObList<CTManage> again;
        {
            CArchive in(first);
            again.Serialize(in);
        }
        if (again.GetCount() != read.GetCount() || Store(again) != first) std::abort();

        for (CTManage* t : read) {
            CTManage copy(*t);
            if (!Bound(copy)) std::abort();
            Build(copy);
        }
    }
    return 0;
}
