// A host object for tests, the fuzz target and the benchmarks: named
// properties and methods, a default member, and a record of every call.
#pragma once

#include "vbscript/value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace lum::vbstest {

// Each name, lowercased, gets a dispatch id equal to its index in names_. Properties and methods
// share that id space. A name added again keeps its first id, and ids are never removed, so an id
// stays valid for the object's life.
class TFakeObject : public TVbsDispatchBase {
public:
    using TMethod = std::function<TVbsValue(std::span<const TVbsValue>)>;

    // One Invoke as recorded: the member's lowercased name, the dispatch flags, and a copy of the
    // arguments.
    struct TCall {
        QString member;
        int flags = 0;
        std::vector<TVbsValue> args;
    };

    // A property; the first one added is the default member.
    TFakeObject& Property(const QString& name, TVbsValue value = TVbsValue())
    {
        values_[Id(name)] = std::move(value);
        return *this;
    }
    TFakeObject& Method(const QString& name, TMethod method)
    {
        methods_[Id(name)] = std::move(method);
        return *this;
    }
    // Looks the name up without adding it, unlike Id, so reading an unknown name leaves names_
    // unchanged. The static empty value is returned for unknown names and for names that only have
    // a method.
    const TVbsValue& Get(const QString& name) const
    {
        static const TVbsValue empty;
        const int id = static_cast<int>(names_.indexOf(name.toLower()));
        return id >= 0 && values_.contains(id) ? values_.find(id).value() : empty;
    }
    void Set(const QString& name, TVbsValue value) { values_[Id(name)] = std::move(value); }
    void SetTypeName(const QString& name) { typeName_ = name; }
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<TCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int Lookups() const { return lookups_; }

    TVbsDispId GetIDsOfNames(const QString& name) override
    {
        // Counts every lookup, found or not; Lookups() reports this count.
        ++lookups_;
        const qsizetype i = names_.indexOf(name.toLower());
        return i < 0 ? DISPID_UNKNOWN : static_cast<TVbsDispId>(i);
    }

    TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                      TVbsExcepInfo&) override
    {
        // Ids that were never handed out are rejected before recording, so they never appear in
        // Calls().
        if (id < 0 || id >= names_.size())
            return DISP_E_MEMBERNOTFOUND;
        // Recording happens before the put/get branch, so calls that fail on a known name are
        // recorded too.
        if (recording_)
            calls_.push_back({names_[id], flags, std::vector<TVbsValue>(args.begin(), args.end())});
        // A put needs an existing value slot, so a method-only name or a put with no arguments
        // fails. The last argument is the new value: arguments (1, 5) store 5.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (!values_.contains(id) || args.empty())
                return DISP_E_MEMBERNOTFOUND;
            values_[id] = args.back();
            return S_OK;
        }
        // A method wins over a value for a name that has both, and it takes any number of
        // arguments.
        if (auto m = methods_.find(id); m != methods_.end()) {
            result = m.value()(args);
            return S_OK;
        }
        if (auto v = values_.find(id); v != values_.end()) {
            // A property read with arguments is refused rather than indexed.
            if (!args.empty())
                return DISP_E_BADPARAMCOUNT;
            result = v.value();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    QString TypeName() override { return typeName_; }

private:
    int Id(const QString& name)
    {
        const QString key = name.toLower();
        qsizetype i = names_.indexOf(key);
        if (i < 0) {
            names_.push_back(key);
            i = names_.size() - 1;
        }
        return static_cast<int>(i);
    }

    // The index is the dispatch id. Entries are lowercase, which makes both GetIDsOfNames and Get
    // case-insensitive.
    QStringList names_;
    QHash<int, TVbsValue> values_;
    QHash<int, TMethod> methods_;
    std::vector<TCall> calls_;
    QString typeName_ = QStringLiteral("Object");
    bool recording_ = true;
    int lookups_ = 0;
};

}  // namespace lum::vbstest
