// TStatusBar: a painted bar at the bottom of a form, showing either one
// simple text (SimplePanel) or its Panels side by side; the last panel
// takes what is left of the width.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/core/collection.h"

#include <memory>

namespace lum {

class TStatusBar;

class TStatusPanel : public TCollectionItem {
    LUM_OBJECT(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* collection);

    const QString& Text() const { return text_; }
    void SetText(const QString& v);
    // Pixels; below 0 counts as 0.
    int Width() const { return width_; }
    void SetWidth(int v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

    void Assign(const TPersistent* source) override;
    QString DisplayName() const override;

private:
    QString text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TStatusPanels : public TCollection {
    LUM_OBJECT(TStatusPanels, TCollection)
public:
    explicit TStatusPanels(TStatusBar* bar);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const { return ItemAs<TStatusPanel>(index); }

protected:
    void Update(TCollectionItem* item) override;

private:
    TStatusBar* bar_;
};

class TStatusBar : public TCustomControl {
    LUM_OBJECT(TStatusBar, TCustomControl)
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels* v) { panels_->Assign(v); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v);
    const QString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString& v);

    bool IsPanelsStored() const { return panels_->Count() > 0; }

    // Where each panel lies in the client area, left to right.
    std::vector<TRect> PanelRects() const;
    void Paint(TCanvas& canvas) override;

private:
    friend class TStatusPanels;
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    QString simpleText_;
};

}  // namespace lum
