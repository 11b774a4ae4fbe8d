// The template library file, template identifiers and the template
// editor's preview ground lines.
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "framework/archive.h"
#include "framework/format.h"
#include "geometry/tmanage.h"

namespace {

CString LibraryPath(const CString& path) {
    if (!path.IsEmpty()) return path;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec) return CString("template_vx.dat");
    return CString((dir / "template_vx.dat").string());
}

}  // namespace

bool CTManage::LoadData(const CString& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(LibraryPath(path), bytes, nullptr)) return false;
    // Read into a list of our own: a damaged file must leave the library as
    // it was, not half read and not emptied.
    CTypedObList<CTManage> loaded;
    try {
        CArchive ar(bytes);
        SerializeOwnedList(loaded, ar);
    } catch (const std::exception&) {
        return false;
    }
    for (CObject* obj : loaded.DetachAll()) m_lstTManage.AddTail(obj);
    return true;
}

bool CTManage::SaveData(const CString& path) {
    CArchive ar;
    m_lstTManage.Serialize(ar);
    return WriteFileAtomically(LibraryPath(path), ar.Buffer(), nullptr);
}

CTManage* CTManage::GetTManage(const CString& id) {
    for (CTManage* t : m_lstTManage)
        if (t->m_strId == id) return t;
    return nullptr;
}

CString CTManage::CreateUuid(int n) {
    // A version-4 UUID from the system's random source, in the usual
    // lower-case 8-4-4-4-12 text form.
    static std::random_device device;
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        const uint32_t r = device();
        for (int j = 0; j < 4; ++j) b[i + j] = uint8_t(r >> (8 * j));
    }
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    static const char hex[] = "0123456789abcdef";
    CString id;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += hex[b[i] >> 4];
        id += hex[b[i] & 0x0F];
    }
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    id += fmt_c::Format("%d%d%d%d%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    if (n > 0) id += fmt_c::Format("%d", n);
    return id;
}

void CTManage::GetRoadList(CObList& list, int type) {
    list.RemoveAll();
    double yl, yr;
    switch (type) {
        case 0: yl = -10; yr = -10; break;
        case 1: yl = 10; yr = 10; break;
        case 2: yl = -1000; yr = 1000; break;
        case 3: yl = 1000; yr = -1000; break;
        default: return;
    }
    list.AddTail(new CCLimitLine(CCPoint(-2000, yl), CCPoint(2000, yr)));
}
