// TCustomMemo and TMemo: several lines of text shown by a widget peer. The
// text (lines joined by line feeds) is the model's; Lines is a list kept in
// step with it both ways.
#pragma once

#include "framework/controls/edit.h"
#include "framework/core/strings.h"

#include <memory>

namespace lum {

class TCustomMemo : public TCustomEdit {
    LUM_OBJECT(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* v) { lines_->Assign(v); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v);

    // Enter makes a new line (Ctrl+Enter always does); Tab is typed when
    // WantTabs (Ctrl+Tab still moves on).
    bool WantsKey(uint16_t key, TShiftState shift) const override;

protected:
    void TextChanged() override;
    // Line breaks of any kind become line feeds.
    QString Normalized(const QString& text) const override;

private:
    void LinesChanged(TObject* sender);

    std::unique_ptr<TStringList> lines_;
    bool syncing_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

class TMemo : public TCustomMemo {
    LUM_OBJECT(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
};

}  // namespace lum
