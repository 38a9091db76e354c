// TLumMemo: a non-visual holder of lines. The design form keeps the report's
// script in one named "LUMSCRIPTMEMO", so the script travels with the report.
#pragma once

#include "framework/core/component.h"
#include "framework/core/strings.h"

#include <memory>

namespace lum {

inline constexpr char kScriptMemoName[] = "LUMSCRIPTMEMO";

class TLumMemo : public TComponent {
    LUM_OBJECT(TLumMemo, TComponent)
public:
    explicit TLumMemo(TComponent* owner);
    ~TLumMemo() override;

    TStrings* Memo() const { return memo_.get(); }
    // Copies the lines; the list stays this memo's own.
    void SetMemo(TStrings* lines);

private:
    std::unique_ptr<TStringList> memo_;
};

}  // namespace lum
