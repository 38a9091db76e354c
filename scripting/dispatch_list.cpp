/*
 * A list of names mapped to dispatch objects, searched linearly and without regard to case, plus
 * the single program-wide instance.
 */
#include "scripting/dispatch_list.h"

#include "scripting/script_errors.h"

namespace lum {

int TQRDispatchList::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const TQRDispatchObj* TQRDispatchList::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)].obj;
}

void TQRDispatchList::Add(const QString& name, IVbsDispatch* dispatch, bool globalMembers)
{
    // The duplicate check ignores case, so adding "Report" after "REPORT" raises.
    if (IndexOf(name) >= 0)
        throw EQRDuplicateDispatch(DuplicateDispatchMessage(name));
    items_.push_back({name, {TVbsRef<IVbsDispatch>(dispatch), globalMembers}});
}

TQRDispatchList& ProgramDispatchList()
{
    // Made on first use and kept for the program's lifetime.
    static TQRDispatchList list;
    return list;
}

}  // namespace lum
