// TComponent: a named object owned by another. The owner frees what it owns;
// components are told when others are inserted, removed or freed.
#pragma once

#include "framework/core/persistent.h"

#include <functional>
#include <vector>

namespace lum {

LUM_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
         csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateFlag>;

LUM_ENUM(TOperation, opInsert, opRemove)

// A name a component may carry: a letter or "_" followed by letters, digits and "_".
bool IsValidIdent(const QString& name);

class TComponent : public TPersistent {
    LUM_OBJECT(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    // The way to destroy a component: what it owns and everyone who asked for
    // a free notification are dealt with while the object is still whole.
    void Free();

    const QString& Name() const { return name_; }
    // EComponentError for an invalid or duplicate name; the old name stays.
    virtual void SetName(const QString& name);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return components_; }
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    // Moves a component under this owner (it leaves its previous owner first).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    TComponent* FindComponent(const QString& name) const;  // without regard to case
    void DestroyComponents();

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // Where a component without a place of its own sits on its form at
    // design time: left in the low 16 bits, top in the high 16. Streamed as
    // Left and Top when not 0 and the class has no Left of its own.
    int32_t DesignInfo() const { return designInfo_; }
    void SetDesignInfo(int32_t info) { designInfo_ = info; }

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return state_.Contains(csLoading); }
    bool IsReading() const { return state_.Contains(csReading); }
    bool IsDesigning() const { return state_.Contains(csDesigning); }
    bool IsDestroying() const { return state_.Contains(csDestroying); }
    void SetDesigning(bool designing, bool setChildren = true);
    // For the filers: reading sets csLoading/csReading, writing csWriting.
    void IncludeState(TComponentStateFlag flag) { state_.Include(flag); }
    void ExcludeState(TComponentStateFlag flag) { state_.Exclude(flag); }
    // Called once after the whole stream was read and references were fixed.
    virtual void Loaded();

    // Asks to be told (Notification opRemove) when component is freed; used
    // for references that cross owners. Both sides are told.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    // Insert and remove of components this one owns, and frees of components
    // that asked for it. Overrides call the base, which passes the news on to
    // the owned components.
    virtual void Notification(TComponent* component, TOperation operation);

    // Streaming: which components a writer stores as this one's children, and
    // how a reader places them.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {}
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* parent) {}
    virtual void SetChildOrder(TComponent* child, int order) {}

    TPersistent* GetOwner() const override { return owner_; }
    QString GetNamePath() const override { return name_; }
    void DefineProperties(TFiler& filer) override;

protected:
    // Called first by Free, while everything still stands.
    virtual void BeforeDestruction() {}
    virtual void ValidateRename(TComponent* component, const QString& currentName, const QString& newName);
    virtual void ValidateContainer(TComponent* container) {}
    virtual void ValidateInsert(TComponent* component) {}
    void ChangeName(const QString& name) { name_ = name; }

private:
    void Destroying();
    void ReleaseAll();

    QString name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_;
    int tag_ = 0;
    int32_t designInfo_ = 0;
    bool released_ = false;
};

// Holds a component and frees it (through Free) when the holder goes.
template <class T>
class TOwned {
public:
    TOwned() = default;
    explicit TOwned(T* component) : p_(component) {}
    ~TOwned() { Reset(); }
    TOwned(TOwned&& o) noexcept : p_(o.Release()) {}
    TOwned& operator=(TOwned&& o) noexcept
    {
        if (this != &o)
            Reset(o.Release());
        return *this;
    }
    T* Get() const { return p_.Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    T* Release()
    {
        T* c = p_.Get();
        p_.Reset();
        return c;
    }
    void Reset(T* c = nullptr)
    {
        if (T* old = p_.Get(); old && old != c)
            old->Free();
        p_.Reset(c);
    }

private:
    TWeak<T> p_;  // an owner may free it first
};

}  // namespace lum
