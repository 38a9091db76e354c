/*
 * Keeps, per (object, key), a closure that puts back the value a script is about to overwrite, and
 * replays them newest first when the run ends. Entries hold weak references and are found by the
 * object's address and key, so a second write to the same property keeps the first old value.
 * Writing a property first records the object's stored lengths, then either the old value or each
 * writable property of an owned sub-object, recursively.
 */
#include "scripting/script_journal.h"

#include "engine/model/paper.h"
#include "engine/model/units.h"
#include "framework/core/component.h"
#include "framework/core/properties.h"

#include <memory>

namespace lum {

namespace {

// A class-typed property's value is a sub-object of its owner (copied into
// when written) unless it is a component, which is only referred to.
bool IsOwnedSubObject(const TObject* value) { return value && !value->Is<TComponent>(); }

// RecordSubObject records depths 0 through 4; a sub-object nested deeper than that is not
// journaled.
constexpr int kMaxSubObjectDepth = 4;

// The object itself when it holds lengths, else the value of the first writable class-typed
// property that does.
TQRUnitBase* LengthsOf(TObject* object)
{
    if (auto* lengths = dynamic_cast<TQRUnitBase*>(object))
        return lengths;
    for (const TPropInfo* p : object->ClassType()->Properties())
        if (p->Kind() == TTypeKind::Class && !p->ReadOnly())
            if (auto* lengths = dynamic_cast<TQRUnitBase*>(GetPropValue(object, *p).AsObject()))
                return lengths;
    return nullptr;
}

template <class T>
std::shared_ptr<TQRUnitBase> CopyAs(const TQRUnitBase* from)
{
    if (!dynamic_cast<const T*>(from))
        return nullptr;
    auto copy = std::make_shared<T>();
    copy->Assign(from);
    return copy;
}

// The first of the three types the object casts to decides the copy's type; an object of none of
// them gives null.
std::shared_ptr<TQRUnitBase> CopyOfLengths(const TQRUnitBase* from)
{
    if (auto copy = CopyAs<TQRPrintableSize>(from))
        return copy;
    if (auto copy = CopyAs<TQRBandSize>(from))
        return copy;
    return CopyAs<TQRPage>(from);
}

}  // namespace

bool TScriptJournal::Contains(const TObject* object, const QString& key) const
{
    const auto it = index_.find({reinterpret_cast<quintptr>(object), key});
    // An entry of a freed object whose address came back is not this one's.
    return it != index_.end() && entries_[it.value()].object.Get() == object;
}

void TScriptJournal::Record(TObject* object, const QString& key, const TRestore& restore)
{
    if (!object || Contains(object, key))
        return;
    index_.insert({reinterpret_cast<quintptr>(object), key}, entries_.size());
    entries_.push_back({TWeak<TObject>(object), restore});
}

void TScriptJournal::RecordStoredLengths(TObject* object)
{
    static const QString kLengthsKey = QStringLiteral(" lengths");
    if (Contains(object, kLengthsKey))
        return;
    const TQRUnitBase* lengths = LengthsOf(object);
    std::shared_ptr<TQRUnitBase> copy = lengths ? CopyOfLengths(lengths) : nullptr;
    // An empty restore is still recorded so the lengths key is marked done and the search is not
    // repeated on later writes to the object.
    if (!copy) {
        Record(object, kLengthsKey, [](TObject*) {});
        return;
    }
    // The copy is shared by the closure and assigned into whatever lengths object the object holds
    // at restore time.
    Record(object, kLengthsKey, [copy](TObject* o) {
        if (TQRUnitBase* now = LengthsOf(o))
            now->Assign(copy.get());
    });
}

void TScriptJournal::RecordProperty(TObject* object, const TPropInfo& prop)
{
    if (!object || Contains(object, prop.name))
        return;
    RecordStoredLengths(object);
    switch (prop.Kind()) {
    case TTypeKind::Method:
    case TTypeKind::Unknown: return;
    case TTypeKind::Class: {
        TObject* value = GetPropValue(object, prop).AsObject();
        // An owned sub-object is journaled under its own address, not under this property's name,
        // so no entry for this property is made on the owner.
        if (IsOwnedSubObject(value)) {
            RecordSubObject(value, 0);
            return;
        }
        // A component reference is held weakly: if the old component has been freed by restore
        // time, the property is set back to null.
        const TWeak<TObject> old(value);
        const TPropInfo* p = &prop;
        Record(object, prop.name, [old, p](TObject* o) { SetPropValue(o, *p, Variant(old.Get())); });
        return;
    }
    default: {
        const Variant old = GetPropValue(object, prop);
        const TPropInfo* p = &prop;
        Record(object, prop.name, [old, p](TObject* o) { SetPropValue(o, *p, old); });
        return;
    }
    }
}

void TScriptJournal::RecordOwnerOfSubObject(TObject* object)
{
    // One look-up on later reads of the same sub-object.
    static const QString kOwnerKey = QStringLiteral(" owner");
    if (!object || Contains(object, kOwnerKey))
        return;
    Record(object, kOwnerKey, [](TObject*) {});
    // Class-typed properties are left out, so the sub-object being handed to the script is not
    // journaled here.
    for (const TPropInfo* p : object->ClassType()->Properties()) {
        if (!p->ReadOnly() && p->Kind() != TTypeKind::Class)
            RecordProperty(object, *p);
    }
}

void TScriptJournal::RecordSubObject(TObject* object, int depth)
{
    if (depth > kMaxSubObjectDepth)
        return;
    for (const TPropInfo* p : object->ClassType()->Properties()) {
        if (p->ReadOnly() || p->Kind() == TTypeKind::Method)
            continue;
        if (p->Kind() == TTypeKind::Class) {
            TObject* value = GetPropValue(object, *p).AsObject();
            if (IsOwnedSubObject(value)) {
                RecordSubObject(value, depth + 1);
                continue;
            }
        }
        RecordProperty(object, *p);
    }
}

void TScriptJournal::Restore()
{
    // Restoring may run code that writes again; take the list first.
    std::vector<TEntry> entries = std::move(entries_);
    Clear();
    // Reverse order puts the entry recorded first back last, so it overrides whatever later
    // restores changed, as with the stored lengths.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        TObject* object = it->object.Get();
        if (!object)
            continue;
        try {
            it->restore(object);
        } catch (const std::exception&) {
            // A value the object no longer takes (its range changed with
            // another property): the rest still goes back.
        }
    }
}

void TScriptJournal::Clear()
{
    entries_.clear();
    index_.clear();
}

}  // namespace lum
