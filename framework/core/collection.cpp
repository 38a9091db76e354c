/*
 * Keeps items and their collection linked both ways. An item joins or leaves only through
 * SetCollection, which calls the collection's private InsertItem and RemoveItem, so items_ and
 * each item's collection_ always change together. Deleting an item unlinks it, so the destructor
 * and Clear simply delete from the back until the vector is empty. Every insert, removal and move
 * goes through Changed, which reaches the virtual Update only while updateCount_ is zero.
 * BeginUpdate and EndUpdate bracket a batch, and EndUpdate sends a single Update(nullptr) when the
 * count drops back to zero.
 */
#include "framework/core/collection.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCollectionItem)
LUM_REGISTER(TCollection)

TCollection* OwnerAsCollection(TObject* owner)
{
    return dynamic_cast<TCollection*>(owner);
}

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    if (collection_)
        collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (collection_ == collection)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& items = collection_->items_;
    // A linear search. While collection_ is set, the item is in items_, so the result is a valid
    // position.
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    // A missing collection, an unchanged position or a negative index does nothing. An index past
    // the end is clamped to the last slot, so with 3 items SetIndex(7) on item 0 moves it to
    // position 2.
    if (current < 0 || current == index || index < 0)
        return;
    auto& items = collection_->items_;
    index = std::min(index, static_cast<int>(items.size()) - 1);
    // After the erase the vector has one element fewer, and the clamped index is at most its new
    // size, so the insert at that index is always in range.
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

QString TCollectionItem::DisplayName() const
{
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const
{
    return collection_;
}

QString TCollectionItem::GetNamePath() const
{
    if (!collection_)
        return ClassName();
    // The collection's path followed by this item's position, for example "Grid.Columns[2]".
    return QStringLiteral("%1[%2]").arg(collection_->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool allItems)
{
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(const TMetaClass* itemClass, TPersistent* owner) : itemClass_(itemClass), owner_(owner) {}

TCollection::~TCollection()
{
    updateCount_ = 1;  // no Update calls while tearing down
    // Each delete runs the item's destructor, which removes the item from items_, so the vector
    // shrinks and the loop ends.
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[index];
}

TCollectionItem* TCollection::Add()
{
    // The new item gets this collection as its owner. Its constructor may already have joined it,
    // so SetCollection runs only when it did not.
    TObject* obj = itemClass_->Create(this);
    auto* item = dynamic_cast<TCollectionItem*>(obj);
    if (!item) {
        delete obj;
        throw EInvalidOperation(QStringLiteral("%1 is not a collection item class").arg(itemClass_->ClassName()));
    }
    if (item->collection_ != this)
        item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    // Add has already appended the item, and SetIndex then moves it. This reports a change twice,
    // unless the collection is inside an update.
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    delete Items(index);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // The bracket turns one Update per deleted item into a single Update(nullptr) at the end.
    BeginUpdate();
    while (!items_.empty())
        delete items_.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The outer bracket makes the nested Clear and every Add report nothing until the end. The
    // catch keeps the count balanced when an item's Assign throws. The new items are of this
    // collection's item class, not the source's.
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->items_)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TCollection::GetNamePath() const
{
    if (!owner_ || propName_.isEmpty())
        return ClassName();
    const QString ownerPath = owner_->GetNamePath();
    return ownerPath.isEmpty() ? propName_ : ownerPath + QLatin1Char('.') + propName_;
}

void TCollection::InsertItem(TCollectionItem* item)
{
    items_.push_back(item);
    item->collection_ = this;
    // IDs start at 0 for each collection and only grow. An item that moves to another collection
    // gets a new ID there.
    item->id_ = nextId_++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // Removes every copy of the pointer. The item is detached even when it was not in the list.
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->collection_ = nullptr;
    Changed();
}

}  // namespace lum
