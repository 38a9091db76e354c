// TCollection: an owned, ordered list of items of one class, streamed as
// "< item ... end >".
#pragma once

#include "framework/core/persistent.h"

#include <vector>

namespace lum {

class TCollection;

// Belongs to at most one collection. Its ID is unique only within the collection it currently sits
// in.
class TCollectionItem : public TPersistent {
    LUM_OBJECT(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    int ID() const { return id_; }
    virtual QString DisplayName() const;
    TPersistent* GetOwner() const override;
    QString GetNamePath() const override;

protected:
    // When allItems is true, the whole collection is reported as changed (Update(nullptr));
    // otherwise only this item is. Nothing is reported while the collection's update count is
    // above zero.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    LUM_OBJECT(TCollection, TPersistent)
public:
    TCollection(const TMetaClass* itemClass, TPersistent* owner = nullptr);
    ~TCollection() override;

    const TMetaClass* ItemClass() const { return itemClass_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Items(int index) const;  // EListError when out of bounds
    // This cast is not checked: T must be the real class of the item, that is, ItemClass or one of
    // its bases.
    template <class T>
    T* ItemAs(int index) const { return static_cast<T*>(Items(index)); }

    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override { return owner_; }
    QString GetNamePath() const override;
    // GetNamePath joins this name to the owner's path. While it is empty, the collection's path is
    // just its class name.
    void SetPropName(const QString& name) { propName_ = name; }

protected:
    // An item changed (nullptr: the whole collection); called outside updates.
    virtual void Update(TCollectionItem* item) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    const TMetaClass* itemClass_;
    TPersistent* owner_;
    QString propName_;
    std::vector<TCollectionItem*> items_;
    // The source of the next item ID.
    int nextId_ = 0;
    // The number of open BeginUpdate calls. Changes are reported only while it is zero.
    int updateCount_ = 0;
};

}  // namespace lum
