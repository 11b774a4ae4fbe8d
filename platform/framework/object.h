// Base object with runtime classes, and the registry that makes objects by
// class name while an archive is read.
#pragma once

#include <cstdint>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;                 // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)();    // null for abstract or dynamic-only classes
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(const char* name);
    // Called once per serializable class by its registration object.
    static void Register(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive&) {}
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* ThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

struct CClassRegistrar {
    explicit CClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

#define DECLARE_DYNAMIC(cls)                                   \
public:                                                        \
    static const CRuntimeClass class##cls;                     \
    static const CRuntimeClass* ThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_SERIAL(cls)                                    \
    DECLARE_DYNAMIC(cls)                                       \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base)                                                  \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, nullptr, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_SERIAL(cls, base, schema)                                                   \
    CObject* cls::CreateObject() { return new cls; }                                          \
    const CRuntimeClass cls::class##cls = {#cls, schema, cls::CreateObject, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }          \
    static const CClassRegistrar s_registrar_##cls(RUNTIME_CLASS(cls));

// Checked downcast: null when obj is null or of another class.
template <class T>
T* DynamicDowncast(CObject* obj) {
    return obj && obj->IsKindOf(T::ThisClass()) ? static_cast<T*>(obj) : nullptr;
}
