// Owning object lists and arrays, and string arrays, in the archive's list
// form (count, then each element).
#pragma once

#include <vector>

#include "framework/archive.h"
#include "framework/cstring.h"
#include "framework/object.h"

// An ordered list that owns its elements: removing an element deletes it
// unless it is detached. Indexable in constant time.
class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
    ~CObList() override { RemoveAll(); }
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    CObList(CObList&& o) noexcept : m_items(std::move(o.m_items)) { o.m_items.clear(); }
    CObList& operator=(CObList&& o) noexcept;

    int GetCount() const { return int(m_items.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    CObject* GetAt(int i) const { return m_items.at(size_t(i)); }
    CObject* operator[](int i) const { return GetAt(i); }
    CObject* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
    CObject* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }

    int AddTail(CObject* obj) { m_items.push_back(obj); return GetCount() - 1; }
    int Add(CObject* obj) { return AddTail(obj); }
    void AddHead(CObject* obj) { m_items.insert(m_items.begin(), obj); }
    void InsertAt(int i, CObject* obj);
    // Replaces the element at i, deleting the old one.
    void SetAt(int i, CObject* obj);
    void RemoveAt(int i);              // deletes the element
    CObject* Detach(int i);            // removes without deleting
    std::vector<CObject*> DetachAll();
    void RemoveAll();                  // deletes every element
    int Find(const CObject* obj) const;   // index, -1 when absent
    void Swap(int i, int j) { std::swap(m_items.at(size_t(i)), m_items.at(size_t(j))); }

    // Storing writes the count and each element; loading appends what it
    // reads. `ElementClass` restricts what a load accepts.
    void Serialize(CArchive& ar) override;
    virtual const CRuntimeClass* ElementClass() const { return nullptr; }

    std::vector<CObject*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CObject*>::const_iterator end() const { return m_items.end(); }

protected:
    std::vector<CObject*> m_items;
};

class CObArray : public CObList {
    DECLARE_DYNAMIC(CObArray)
public:
    CObArray() = default;
};

// Typed view of an owning list; loads accept only T and its subclasses.
template <class T, class Base = CObList>
class CTypedObList : public Base {
public:
    T* GetAt(int i) const { return static_cast<T*>(Base::GetAt(i)); }
    T* operator[](int i) const { return GetAt(i); }
    T* GetHead() const { return static_cast<T*>(Base::GetHead()); }
    T* GetTail() const { return static_cast<T*>(Base::GetTail()); }
    T* Detach(int i) { return static_cast<T*>(Base::Detach(i)); }
    const CRuntimeClass* ElementClass() const override { return T::ThisClass(); }

    class iterator {
    public:
        explicit iterator(std::vector<CObject*>::const_iterator it) : it_(it) {}
        T* operator*() const { return static_cast<T*>(*it_); }
        iterator& operator++() { ++it_; return *this; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        std::vector<CObject*>::const_iterator it_;
    };
    iterator begin() const { return iterator(Base::m_items.begin()); }
    iterator end() const { return iterator(Base::m_items.end()); }
};

template <class T> using CTypedObArray = CTypedObList<T, CObArray>;

class CStringArray {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    const CString& GetAt(int i) const { return m_items.at(size_t(i)); }
    CString& ElementAt(int i) { return m_items.at(size_t(i)); }
    const CString& operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return ElementAt(i); }
    void SetAt(int i, const CString& s) { m_items.at(size_t(i)) = s; }
    // Grows the array with empty strings as needed, as SetAtGrow does.
    void SetAtGrow(int i, const CString& s);
    int Add(const CString& s) { m_items.push_back(s); return GetSize() - 1; }
    void InsertAt(int i, const CString& s);
    void RemoveAt(int i, int count = 1);
    void RemoveAll() { m_items.clear(); }
    void SetSize(int n) { m_items.resize(n > 0 ? size_t(n) : 0); }
    bool operator==(const CStringArray& o) const { return m_items == o.m_items; }

    // Storing writes the count and each string; loading replaces the content.
    void Serialize(CArchive& ar);

    std::vector<CString>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CString>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<CString> m_items;
};
