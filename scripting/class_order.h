// The order of a list of (class, something) pairs that is searched for the
// first class an object is an instance of: every class before its listed
// ancestors, so the most derived match is found first whatever order the
// pairs were registered in.
#pragma once

#include "framework/core/object.h"

#include <vector>

namespace lum {

// Inserts entry (whose objectClass names its class) before the first listed
// class it inherits from; when it inherits from none, after its last listed
// descendant (an ancestor put at the head would hide the entries of the
// classes registered before it), else at the head. A class listed already
// keeps its entry: false then.
template <class Entry>
bool InsertInClassOrder(std::vector<Entry>& entries, const Entry& entry)
{
    const TMetaClass* objectClass = entry.objectClass;
    for (const Entry& e : entries)
        if (e.objectClass == objectClass)
            return false;
    auto at = entries.begin();
    while (at != entries.end() && !objectClass->InheritsFrom(at->objectClass))
        ++at;
    if (at == entries.end()) {
        at = entries.begin();
        for (auto e = entries.begin(); e != entries.end(); ++e)
            if (e->objectClass->InheritsFrom(objectClass))
                at = e + 1;
    }
    entries.insert(at, entry);
    return true;
}

// The first entry whose class the object is an instance of; null when none.
template <class Entry>
const Entry* FindInClassOrder(const std::vector<Entry>& entries, const TObject* object)
{
    if (!object)
        return nullptr;
    for (const Entry& e : entries)
        if (object->InheritsFrom(e.objectClass))
            return &e;
    return nullptr;
}

}  // namespace lum
