/*
 * Implements the owning object list and the string array, with their archive form. Objects leave a
 * CObList by being deleted, or through Detach and DetachAll, which hand them to the caller. Loads
 * check the element count against the bytes left before reading elements.
 */
#include "framework/collections.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObList)

CObList& CObList::operator=(CObList&& o) noexcept {
    // Without this test a self-move would delete every element.
    if (this != &o) {
        RemoveAll();
        m_items = std::move(o.m_items);
        o.m_items.clear();
    }
    return *this;
}

void CObList::InsertAt(int i, CObject* obj) {
    if (i < 0 || i > GetCount()) throw std::out_of_range("CObList::InsertAt");
    m_items.insert(m_items.begin() + i, obj);
}

void CObList::SetAt(int i, CObject* obj) {
    CObject*& slot = m_items.at(size_t(i));
    // Storing the same pointer again must not delete the object that stays in the slot.
    if (slot != obj) delete slot;
    slot = obj;
}

void CObList::RemoveAt(int i) { delete Detach(i); }

CObject* CObList::Detach(int i) {
    CObject* obj = m_items.at(size_t(i));
    m_items.erase(m_items.begin() + i);
    return obj;
}

std::vector<CObject*> CObList::DetachAll() {
    std::vector<CObject*> out;
    out.swap(m_items);
    return out;
}

void CObList::RemoveAll() {
    std::vector<CObject*> items;
    // The list is emptied before any destructor runs, so one that looks back at it finds no
    // dangling pointers.
    items.swap(m_items);
    for (CObject* obj : items) delete obj;
}

int CObList::Find(const CObject* obj) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == obj) return int(i);
    return -1;
}

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_items.size());
        for (CObject* obj : m_items) ar.WriteObject(obj);
    } else {
        // With 10 bytes left, a count above 5 is refused.
        size_t n = ar.ReadCount(2);
        for (size_t i = 0; i < n; ++i) {
            // The pointer holds the object until the list has it, so a failing push_back frees it.
            std::unique_ptr<CObject> obj(ar.ReadOwnedObject(ElementClass()));
            m_items.push_back(obj.get());
            obj.release();
        }
    }
}

void CStringArray::SetAtGrow(int i, const CString& s) {
    if (i < 0) return;
    if (size_t(i) >= m_items.size()) m_items.resize(size_t(i) + 1);
    m_items[size_t(i)] = s;
}

void CStringArray::InsertAt(int i, const CString& s) {
    if (i < 0 || i > GetSize()) throw std::out_of_range("CStringArray::InsertAt");
    m_items.insert(m_items.begin() + i, s);
}

void CStringArray::RemoveAt(int i, int count) {
    if (i < 0 || count <= 0 || size_t(i) >= m_items.size()) return;
    // The end is clipped to the array: with 5 strings, i = 3 and count = 10, it is 5 and two
    // strings go.
    size_t end = std::min(m_items.size(), size_t(i) + size_t(count));
    m_items.erase(m_items.begin() + i, m_items.begin() + long(end));
}

void CStringArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_items.size());
        for (const CString& s : m_items) ar << s;
    } else {
        size_t n = ar.ReadCount(1);
        // Strings are read aside and swapped in last, so a failed read leaves the old content
        // whole.
        std::vector<CString> items(n);
        for (size_t i = 0; i < n; ++i) ar >> items[i];
        m_items.swap(items);
    }
}

void CArchive::ForgetAndDelete(CObList& list) {
    // This must come before RemoveAll, which empties the list.
    for (CObject* obj : list) Forget(obj);
    list.RemoveAll();
}
