/*
 * Registers TLumMemo with its streamed "Memo" property; the memo owns its list, and SetMemo copies
 * lines into it.
 */
#include "document/lum_memo.h"

namespace lum {

LUM_REGISTER(TLumMemo,
    Prop("Memo", &Self::Memo, &Self::SetMemo))

TLumMemo::TLumMemo(TComponent* owner) : TComponent(owner), memo_(std::make_unique<TStringList>()) {}

TLumMemo::~TLumMemo() = default;

void TLumMemo::SetMemo(TStrings* lines)
{
    if (lines == memo_.get())
        return;
    if (lines)
        memo_->Assign(lines);
    else
        memo_->Clear();
}

}  // namespace lum
