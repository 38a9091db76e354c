// The report manager's tree, headless: the report of the design form shown,
// its bands and the named printables on the report and on each band; kept
// in step with the designer's news, and the changes the manager makes to
// the report through it (select, hide or show a band, move a printable,
// rename).
#pragma once

#include "engine/model/units.h"
#include "framework/core/object.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace lum {

class TComponent;
class TControl;
class TCustomLumDesignForm;
class TQRCustomBand;

// Node images.
inline constexpr int kImageReport = 0;
inline constexpr int kImageBand = 1;
inline constexpr int kImageHiddenBand = 2;
inline constexpr int kImagePrintable = 3;

struct TReportTreeNode {
    TWeak<TComponent> component;  // a component freed unannounced leaves no dangling node
    QString text;
    int image = 0;
    TReportTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TReportTreeNode>> children;
};

class TReportTree {
public:
    // The design form shown; nullptr for none.
    TCustomLumDesignForm* Shown() const;
    const TReportTreeNode* Root() const { return root_.get(); }
    // Clears the tree and builds it for form (nullptr: empty).
    void Build(TCustomLumDesignForm* form);
    // The designer's news; true when the tree changed.
    bool Notify(TObject* sender, int kind, const QString& text);

    TReportTreeNode* NodeOf(const TComponent* component) const;
    // The node's place in a walk of the tree, root first; -1 when none.
    int IndexOfControl(const TComponent* component) const;

    // A band of height <= 0.01 in report units is hidden.
    static bool IsHidden(const TQRCustomBand* band);
    // The height a shown band gets back, in the unit.
    static double DefaultBandHeight(TQRUnit unit);
    // Hides a shown band (height 0) or shows a hidden one.
    void ToggleBand(TQRCustomBand* band);
    // Moves a printable onto another band or the report; false for anything
    // else (its own parent, a non-printable).
    bool MovePrintable(TControl* printable, TControl* target);
    // Renames; false (the old name kept) for a refused or empty name.
    bool Rename(TComponent* component, const QString& name);
    // Marks the shown form modified and refreshes its handles.
    void Changed() const;

private:
    TReportTreeNode* AddNode(TReportTreeNode* parent, TComponent* component, const QString& text, int image);
    void RemoveNode(TReportTreeNode* node);
    bool Owned(const TComponent* component) const;

    TWeak<TComponent> shown_;
    std::unique_ptr<TReportTreeNode> root_;
    std::unordered_map<const TComponent*, TReportTreeNode*> nodes_;
};

}  // namespace lum
