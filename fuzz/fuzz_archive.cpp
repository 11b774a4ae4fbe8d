// Reads arbitrary bytes as an archive of objects, lists and strings.
#include <cstdint>
#include <memory>

#include "framework/archive.h"
#include "framework/collections.h"

namespace {

// Feeds arbitrary bytes to the archive reader and, if a root object comes out, stores it again.
// CFuzzLeaf carries plain values, a string array and a font; CFuzzNode carries a list and two
// object pointers, so input can build nested and shared structures. The entry point reads a node,
// a typed list of leaves and a string, in that order, and accepts a CArchiveException as a normal
// end.
class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    int32_t m_n = 0;
    double m_d = 0;
    CString m_s;
    CStringArray m_arr;
    LOGFONT m_font;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_n << m_d << m_s;
            m_arr.Serialize(ar);
            ar.WriteLOGFONT(m_font);
        } else {
            ar >> m_n >> m_d >> m_s;
            m_arr.Serialize(ar);
            ar.ReadLOGFONT(m_font);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2)

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CObList m_children;   // any class
    std::unique_ptr<CObject> m_owned;
    CObject* m_ref = nullptr;         // usually a back reference
    std::unique_ptr<CObject> m_refOwned;
    void Serialize(CArchive& ar) override {
        // Loading must take the children, the owned object and the reference in the order they are
        // stored.
        m_children.Serialize(ar);
        if (ar.IsStoring()) {
            ar << m_owned.get() << m_ref;
        } else {
            m_owned.reset(ar.ReadOwnedObject(nullptr));
            bool isNew = false;
            m_ref = ar.ReadObject(nullptr, &isNew);
            // Only an object created by this read is taken over. A back reference already has its
            // holder, and a second owner would delete it twice.
            if (isNew) m_refOwned.reset(m_ref);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, 2)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CArchive ar(data, size);
    try {
        std::unique_ptr<CObject> root(ar.ReadObject(RUNTIME_CLASS(CFuzzNode)));
        CTypedObList<CFuzzLeaf> leaves;
        leaves.Serialize(ar);
        CString tail;
        ar >> tail;
        // The root pointer can be null, and then there is nothing to store.
        if (root) {
            // Whatever was read must store again.
            CArchive out;
            out << root.get();
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
