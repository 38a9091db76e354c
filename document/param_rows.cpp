/*
 * Holds the prompt's rows and their list. A row owns its label and input control as components,
 * keeps a plain pointer to its parameter, and moves values only through the OnInit and OnApply
 * events it was given. Check runs OnApply against a copy of the parameter, so a conversion error
 * surfaces without changing the parameter. The list owns its rows and frees them on Clear or when
 * it is destroyed.
 */
#include "document/param_rows.h"

#include "framework/controls/label.h"
#include "framework/controls/win_control.h"
#include "framework/data/params.h"

namespace lum {

LUM_REGISTER(TLumParamInfo)

TLumParamInfo::TLumParamInfo(TComponent* owner) : TComponent(owner) {}

void TLumParamInfo::SetControl(TWinControl* control)
{
    // Without this early return, setting the current control again would free it below and then
    // keep a link to the freed control.
    if (control == control_.Get())
        return;
    if (TWinControl* old = control_.Get())
        old->Free();
    control_ = control;
    // A control owned elsewhere is moved under the row, so it is freed along with the row.
    if (control && control->Owner() != this)
        InsertComponent(control);
}

void TLumParamInfo::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (!label_)
        label_ = new TLabel(this);
    label_->SetCaption(caption);
}

void TLumParamInfo::Init()
{
    if (OnInit)
        OnInit(this);
}

void TLumParamInfo::Apply()
{
    if (OnApply)
        OnApply(this, param_);
}

void TLumParamInfo::Check()
{
    if (!OnApply || !param_)
        return;
    // OnApply writes into a copy held by a local TParams, never into param_; an exception it
    // throws passes to the caller.
    TParams scratch;
    auto* copy = static_cast<TParam*>(scratch.Add());
    copy->Assign(param_);
    OnApply(this, copy);
}

// ---- TLumParamInfoList

TLumParamInfoList::~TLumParamInfoList() { Clear(); }

void TLumParamInfoList::Add(TLumParamInfo* row) { rows_.emplace_back(row); }

TLumParamInfo* TLumParamInfoList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return rows_[static_cast<size_t>(index)].Get();
}

std::vector<TLumParamInfo*> TLumParamInfoList::Rows() const
{
    std::vector<TLumParamInfo*> out;
    for (const TOwned<TLumParamInfo>& row : rows_)
        if (TLumParamInfo* r = row.Get())
            out.push_back(r);
    return out;
}

void TLumParamInfoList::Clear()
{
    // The rows are moved out first, so rows_ is already empty while they are being freed.
    std::vector<TOwned<TLumParamInfo>> rows = std::move(rows_);
    rows_.clear();
    rows.clear();
}

}  // namespace lum
