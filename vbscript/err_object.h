// The Err object: the last runtime error a script resumed after (Number,
// the default member, Description, Source, HelpFile, HelpContext), Clear
// and Raise.
#pragma once

#include "vbscript/dispatch.h"

namespace lum {

struct TVbsErrState;

class TVbsErrObject : public TVbsDispatchBase {
public:
    explicit TVbsErrObject(TVbsErrState* state) : state_(state) {}
    // The engine going away: the object answers with an error from now on.
    void Detach() { state_ = nullptr; }

    TVbsDispId GetIDsOfNames(const QString& name) override;
    TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                      TVbsExcepInfo& excep) override;
    QString TypeName() override { return QStringLiteral("ErrObject"); }

private:
    TVbsErrState* state_;
};

}  // namespace lum
