// TQRVcl2Dispatch: a program object as scripts see it. A name resolves,
// in this order, to a published property of the object, to a member of
// its class's adapter (TInvoke) or to a component the object owns (a
// leading "comp_" dropped); each wrapper numbers the names it resolved
// from 0xFF0000 on, in the order they were first asked for.
//
// A component the object owns is handed out as the same wrapper each time
// it is asked for (while this wrapper lives), so what a script binds to it
// in one statement (a routine for its click, the script) holds in the next.
//
// The wrapper holds the object weakly: using a wrapper whose object was
// freed elsewhere is the runtime error "The object has been freed". An
// owning wrapper frees its object when it goes, if the object still lives
// (a form after the current message, anything else at once).
#pragma once

#include "framework/core/object.h"
#include "vbscript/value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace lum {

class TInvoke;
struct TPropInfo;

constexpr TVbsDispId kQRFirstDispId = 0xFF0000;

class TQRVcl2Dispatch final : public TVbsDispatchBase {
public:
    TQRVcl2Dispatch(TObject* object, bool owns);
    ~TQRVcl2Dispatch() override;

    // A script value for an object: a new non-owning wrapper, Empty for nil.
    static TVbsValue Wrap(TObject* object);
    // A script value holding a new wrapper that owns the object.
    static TVbsValue WrapOwned(TObject* object);

    TVbsDispId GetIDsOfNames(const QString& name) override;
    TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                      TVbsExcepInfo& excep) override;
    TObject* NativeObject() override;

    // The object; raises "The object has been freed" when it is gone.
    TObject* Object() const;
    bool Owns() const { return owns_; }
    // The adapter of the object's class, made on first need.
    TInvoke& Adapter();
    // The names resolved so far, lower-cased, in id order.
    QStringList Names() const;

private:
    enum class TKind { Property, Member, Component };
    struct TEntry {
        QString name;
        TKind kind;
        const TPropInfo* prop;
    };

    bool Resolve(const QString& key, TEntry& entry);
    void Get(const TEntry& entry, std::span<const TVbsValue> args, TVbsValue& result);
    void Put(const TEntry& entry, std::span<const TVbsValue> args);
    TVbsValue OwnedComponent(const QString& key);

    TWeak<TObject> object_;
    bool owns_;
    std::vector<TEntry> names_;
    std::unique_ptr<TInvoke> adapter_;
    // The wrappers of owned components handed out so far.
    std::vector<TVbsRef<TQRVcl2Dispatch>> components_;
};

// The text of the error for a wrapper whose object was freed.
QString ObjectFreedMessage();

}  // namespace lum
