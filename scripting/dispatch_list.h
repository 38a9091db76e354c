// The named items a script sees: each name stands for an object of the
// script protocol, optionally lending its members as global names. One list
// serves the whole program (QRGLOBAL); each script host has its own.
#pragma once

#include "vbscript/dispatch.h"

#include <QString>

#include <vector>

namespace lum {

struct TQRDispatchObj {
    TVbsRef<IVbsDispatch> dispatch;
    bool globalMembers = false;
};

// Names in the order they were added, compared without regard to case.
class TQRDispatchList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const QString& Name(int index) const { return items_[static_cast<size_t>(index)].name; }
    const TQRDispatchObj& Item(int index) const { return items_[static_cast<size_t>(index)].obj; }
    // -1 when the name is not in the list.
    int IndexOf(const QString& name) const;
    const TQRDispatchObj* Find(const QString& name) const;
    // EQRDuplicateDispatch when the name is in the list already.
    void Add(const QString& name, IVbsDispatch* dispatch, bool globalMembers);
    void Clear() { items_.clear(); }

private:
    struct TEntry {
        QString name;
        TQRDispatchObj obj;
    };
    std::vector<TEntry> items_;
};

// The program-wide list, filled at start-up.
TQRDispatchList& ProgramDispatchList();

}  // namespace lum
