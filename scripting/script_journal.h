// The journal of a script run: the first old value of every property a
// script wrote through the dispatch layer, so that the run can put the
// report back as it was designed before anything saves it. Objects freed
// in the meantime are skipped.
#pragma once

#include "framework/core/object.h"

#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace lum {

struct TPropInfo;

class TScriptJournal {
public:
    using TRestore = std::function<void(TObject* object)>;

    // Keeps `restore` unless a value of (object, key) is journaled already.
    // `restore` puts the old value back on the object.
    void Record(TObject* object, const QString& key, const TRestore& restore);
    // Before a published property is written: its current value; for an
    // owned sub-object (a font, a frame) every property of it, since writing
    // one copies into it.
    void RecordProperty(TObject* object, const TPropInfo& prop);
    // Before a script is handed an owned sub-object of object (its font):
    // object's own plain properties, since writing into the sub-object can
    // change them (ParentFont, an auto-sized height).
    void RecordOwnerOfSubObject(TObject* object);
    bool Contains(const TObject* object, const QString& key) const;

    // Newest first; a value that cannot be put back is passed over.
    void Restore();
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    void RecordSubObject(TObject* object, int depth);
    // The lengths object keeps (its own when it is a holder of lengths, else
    // the one it owns), as stored: written back through pixels they would
    // come back rounded. Taken before any other value of object, so it goes
    // back after them.
    void RecordStoredLengths(TObject* object);

    struct TEntry {
        TWeak<TObject> object;
        TRestore restore;
    };
    using TKey = std::pair<quintptr, QString>;
    std::vector<TEntry> entries_;
    QHash<TKey, size_t> index_;
};

}  // namespace lum
