// TPerClassRegistry: a list of entries, each naming a class in its member
// `objectClass`, searched for the first entry whose class an object is an
// instance of. The program's per-class registries (script adapters, event
// handlers, component editors, data-set adapters) all keep their entries in
// one of these; they differ only in where a new entry goes.
#pragma once

#include "framework/core/object.h"

#include <utility>
#include <vector>

namespace lum {

enum class TClassPlacement {
    // Before the first listed class it inherits from, so the first match is
    // the most derived one whatever the order of registration.
    MostDerivedFirst,
    // At the head: the newest entry is asked first.
    NewestFirst,
};

enum class TSameClass {
    // A class listed already keeps its entry; adding it again answers false.
    KeepFirst,
    // The newer entry answers for the class.
    NewestWins,
};

template <class Entry, TClassPlacement Placement = TClassPlacement::MostDerivedFirst,
          TSameClass SameClass = TSameClass::KeepFirst>
class TPerClassRegistry {
public:
    // False when the entry names no class, or its class is listed already
    // and keeps its first entry.
    bool Add(Entry entry)
    {
        const TMetaClass* objectClass = entry.objectClass;
        if (!objectClass)
            return false;
        auto same = entries_.begin();
        while (same != entries_.end() && same->objectClass != objectClass)
            ++same;
        if (same != entries_.end() && SameClass == TSameClass::KeepFirst)
            return false;
        if constexpr (Placement == TClassPlacement::NewestFirst) {
            // The older entry of the class stays behind the new one.
            entries_.insert(entries_.begin(), std::move(entry));
        } else if (same != entries_.end()) {
            *same = std::move(entry);
        } else {
            entries_.insert(MostDerivedPlace(objectClass), std::move(entry));
        }
        return true;
    }

    // The first entry whose class the object is an instance of; null when
    // none is, or without an object.
    const Entry* Find(const TObject* object) const
    {
        if (!object)
            return nullptr;
        for (const Entry& e : entries_)
            if (object->InheritsFrom(e.objectClass))
                return &e;
        return nullptr;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    // Before the first listed class it inherits from; when it inherits from
    // none, after its last listed descendant (an ancestor put at the head
    // would hide the entries of the classes registered before it), else at
    // the head.
    auto MostDerivedPlace(const TMetaClass* objectClass)
    {
        auto at = entries_.begin();
        while (at != entries_.end() && !objectClass->InheritsFrom(at->objectClass))
            ++at;
        if (at != entries_.end())
            return at;
        at = entries_.begin();
        for (auto e = entries_.begin(); e != entries_.end(); ++e)
            if (e->objectClass->InheritsFrom(objectClass))
                at = e + 1;
        return at;
    }

    std::vector<Entry> entries_;
};

}  // namespace lum
