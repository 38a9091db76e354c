// TObject and its meta-class: the root of every framework class, with the
// class name, inheritance, virtual construction and the published properties.
#pragma once

#include "framework/core/type_info.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace lum {

class TObject;
class TComponent;
struct TPropInfo;

// Describes one class: its name, its parent, how to create one, its published
// properties (ancestors first, in declaration order).
class TMetaClass {
public:
    using Factory = TObject* (*)(TObject* owner);
    using PropList = std::vector<TPropInfo> (*)();

    TMetaClass(const char* name, const TMetaClass* parent, Factory factory, PropList props);
    ~TMetaClass();
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const QString& ClassName() const { return name_; }
    const TMetaClass* ClassParent() const { return parent_; }
    bool InheritsFrom(const TMetaClass* other) const;

    // Virtual construction: a component gets its owner, a collection item its
    // collection. EInvalidOperation for an abstract class.
    bool CanCreate() const { return factory_ != nullptr; }
    TObject* Create(TObject* owner = nullptr) const;

    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(const QString& name) const;  // without regard to case

    // The type information of a class-typed property of this class.
    const TTypeInfo* TypeInfo() const { return &typeInfo_; }

private:
    void Build() const;

    QString name_;
    const TMetaClass* parent_;
    Factory factory_;
    PropList propList_;
    TTypeInfo typeInfo_;
    mutable std::once_flag built_;
    mutable std::vector<TPropInfo> own_;
    mutable std::vector<const TPropInfo*> all_;
};

// A handle that becomes null when its target is destroyed.
template <class T>
class TWeak;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    static const TMetaClass* StaticClass();
    virtual const TMetaClass* ClassType() const { return StaticClass(); }
    QString ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(const TMetaClass* meta) const { return ClassType()->InheritsFrom(meta); }
    template <class T>
    bool Is() const
    {
        return InheritsFrom(T::StaticClass());
    }

private:
    template <class T>
    friend class TWeak;
    std::shared_ptr<TObject*> LifetimeToken() const;

    mutable std::shared_ptr<TObject*> lifetime_;
};

// A checked downcast by the meta-classes: a walk up the class chain, where
// dynamic_cast compares type names; for the loops that run per record.
template <class T>
T* ObjectCast(TObject* object)
{
    return object && object->Is<T>() ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* ObjectCast(const TObject* object)
{
    return object && object->Is<T>() ? static_cast<const T*>(object) : nullptr;
}

template <class T>
class TWeak {
public:
    TWeak() = default;
    TWeak(T* target) { Reset(target); }
    TWeak& operator=(T* target)
    {
        Reset(target);
        return *this;
    }
    void Reset(T* target = nullptr)
    {
        token_ = target ? static_cast<const TObject*>(target)->LifetimeToken() : nullptr;
    }
    T* Get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<TObject*> token_;
};

// Class registry for streaming: registering twice is harmless; lookup ignores case.
void RegisterClass(const TMetaClass* meta);
void RegisterClasses(std::initializer_list<const TMetaClass*> metas);
void UnRegisterClass(const TMetaClass* meta);
const TMetaClass* GetClass(const QString& name);   // nullptr when unknown
const TMetaClass* FindClass(const QString& name);  // EClassNotFound when unknown
// The names of the registered classes, sorted.
QStringList RegisteredClassNames();

// Used by the factories below; defined where TComponent and TCollection are.
TComponent* OwnerAsComponent(TObject* owner);
class TCollection;
TCollection* OwnerAsCollection(TObject* owner);

template <class T>
TMetaClass::Factory MetaFactory()
{
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else if constexpr (std::is_constructible_v<T, TComponent*>) {
        return [](TObject* owner) -> TObject* { return new T(OwnerAsComponent(owner)); };
    } else if constexpr (std::is_constructible_v<T, TCollection*>) {
        return [](TObject* owner) -> TObject* { return new T(OwnerAsCollection(owner)); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        return [](TObject*) -> TObject* { return new T(); };
    } else {
        return nullptr;
    }
}

}  // namespace lum

// In a class body: its meta-class. The class's .cpp file holds LUM_REGISTER.
#define LUM_OBJECT(Class, Parent)                                                                                      \
public:                                                                                                                \
    using Inherited = Parent;                                                                                          \
    static const ::lum::TMetaClass* StaticClass();                                                                     \
    const ::lum::TMetaClass* ClassType() const override { return StaticClass(); }                                      \
                                                                                                                       \
private:
