/*
 * Keeps a tree of the shown design form's report, its bands and its named printables in step with
 * the designer's notifications, and applies the report manager's edits to the report. Build fills
 * the tree from scratch; Notify either rebuilds it or patches single nodes. nodes_ maps each
 * component to its node for lookups and must hold exactly the nodes still owned by root_, so
 * AddNode and RemoveNode are the only places that change both. Every edit ends in Changed, which
 * marks the shown form modified.
 */
#include "shell/report_tree.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable.h"
#include "framework/controls/win_control.h"

#include <functional>

namespace lum {

namespace {

// A band's image follows its visibility, so ToggleBand must recompute it after changing the
// height.
int ImageOf(const TComponent* component)
{
    if (const auto* band = dynamic_cast<const TQRCustomBand*>(component))
        return TReportTree::IsHidden(band) ? kImageHiddenBand : kImageBand;
    if (dynamic_cast<const TCustomQReport*>(component))
        return kImageReport;
    return kImagePrintable;
}

bool IsBandOrPrintable(const TComponent* component)
{
    // Only these two kinds are tracked; Owned uses this to ignore news about any other component.
    return dynamic_cast<const TQRCustomBand*>(component) || dynamic_cast<const TQRPrintable*>(component);
}

}  // namespace

TCustomLumDesignForm* TReportTree::Shown() const { return dynamic_cast<TCustomLumDesignForm*>(shown_.Get()); }

// The 0.01 tolerance treats a near-zero height as hidden, not only an exact 0.
bool TReportTree::IsHidden(const TQRCustomBand* band) { return band->Size()->Height() <= 0.01; }

double TReportTree::DefaultBandHeight(TQRUnit unit)
{
    switch (unit) {
    case TQRUnit::Inches: return 0.33;
    case TQRUnit::Pixels:
    case TQRUnit::Native: return 75;
    case TQRUnit::Characters: return 2;
    // Any unit not listed, including millimetres, gets 10.
    default: return 10;
    }
}

TReportTreeNode* TReportTree::AddNode(TReportTreeNode* parent, TComponent* component, const QString& text, int image)
{
    auto node = std::make_unique<TReportTreeNode>();
    node->component = component;
    node->text = text;
    node->image = image;
    node->parent = parent;
    TReportTreeNode* made = node.get();
    // A node without a parent replaces the whole tree as its root.
    if (parent)
        parent->children.push_back(std::move(node));
    else
        root_ = std::move(node);
    // A component added twice keeps only its newest node in the map.
    nodes_[component] = made;
    return made;
}

void TReportTree::RemoveNode(TReportTreeNode* node)
{
    // Map entries for the node and all its descendants are erased before the unique_ptrs free
    // them; otherwise nodes_ would keep dangling pointers.
    std::function<void(TReportTreeNode*)> forget = [&](TReportTreeNode* n) {
        for (auto it = nodes_.begin(); it != nodes_.end();)
            it = it->second == n ? nodes_.erase(it) : std::next(it);
        for (auto& child : n->children)
            forget(child.get());
    };
    forget(node);
    // The root has no sibling list, so dropping it empties the tree.
    if (!node->parent) {
        root_.reset();
        return;
    }
    auto& siblings = node->parent->children;
    // Erasing the owning unique_ptr frees the node and its whole subtree.
    std::erase_if(siblings, [node](const std::unique_ptr<TReportTreeNode>& n) { return n.get() == node; });
}

void TReportTree::Build(TCustomLumDesignForm* form)
{
    root_.reset();
    // The map is cleared together with the tree so that no lookup can reach a freed node.
    nodes_.clear();
    shown_ = form;
    TQReport* report = form ? form->Report() : nullptr;
    if (!report)
        return;
    TReportTreeNode* root = AddNode(nullptr, report, report->Name(), kImageReport);
    for (int i = 0; i < report->ControlCount(); ++i) {
        TControl* control = report->Controls(i);
        if (auto* band = dynamic_cast<TQRCustomBand*>(control)) {
            TReportTreeNode* node = AddNode(root, band, band->Name(), ImageOf(band));
            // Only direct children of a band are scanned, and unnamed printables are skipped;
            // bands are added whatever their name.
            for (int j = 0; j < band->ControlCount(); ++j)
                if (auto* printable = dynamic_cast<TQRPrintable*>(band->Controls(j));
                    printable && !printable->Name().isEmpty())
                    AddNode(node, printable, printable->Name(), kImagePrintable);
        } else if (dynamic_cast<TQRPrintable*>(control) && !control->Name().isEmpty()) {
            AddNode(root, control, control->Name(), kImagePrintable);
        }
    }
}

bool TReportTree::Owned(const TComponent* component) const
{
    // News counts only for bands and printables whose owner is the shown form.
    return component && shown_ && component->Owner() == shown_.Get() && IsBandOrPrintable(component);
}

bool TReportTree::Notify(TObject* sender, int kind, const QString& text)
{
    auto* component = dynamic_cast<TComponent*>(sender);
    if (kind == kNotifyActiveForm || kind == kNotifyReportLoaded) {
        auto* form = dynamic_cast<TCustomLumDesignForm*>(component);
        // Activating the form that is already built is ignored; a report load always rebuilds,
        // even for the same form.
        if (kind == kNotifyActiveForm && form == Shown() && root_)
            return false;  // the form shown already
        Build(form);
        return true;
    }
    // Kinds outside the insert-to-rename range are ignored, apart from the two handled above.
    if (kind < kNotifyInsert || kind > kNotifyRename || !Owned(component))
        return false;
    TReportTreeNode* node = NodeOf(component);
    // Insert and rename are made to match the tree: an insert for a known component only updates
    // its text, and a rename of an unknown one adds it.
    if (kind == kNotifyInsert && node) {
        kind = kNotifyRename;
    } else if (kind == kNotifyRename && !node) {
        kind = kNotifyInsert;
    }
    switch (kind) {
    case kNotifyInsert: {
        auto* control = dynamic_cast<TControl*>(component);
        // A new component is added under its parent's node; a parent with no node, or a
        // non-control, leaves the tree unchanged.
        TReportTreeNode* parent = control ? NodeOf(control->Parent()) : nullptr;
        if (!parent)
            return false;
        AddNode(parent, component, component->Name().isEmpty() ? text : component->Name(), ImageOf(component));
        return true;
    }
    case kNotifyRemove:
        if (!node)
            return false;
        RemoveNode(node);
        return true;
    // Rename, and any other kind in the range, only refreshes the text; the passed text stands in
    // for an empty component name.
    default: node->text = component->Name().isEmpty() ? text : component->Name(); return true;
    }
}

TReportTreeNode* TReportTree::NodeOf(const TComponent* component) const
{
    const auto it = nodes_.find(component);
    // A component freed without news leaves its node without a component.
    return it != nodes_.end() && it->second->component ? it->second : nullptr;
}

int TReportTree::IndexOfControl(const TComponent* component) const
{
    int index = 0;
    int found = -1;
    std::function<void(const TReportTreeNode*)> walk = [&](const TReportTreeNode* node) {
        if (found >= 0)
            return;
        // Nodes are counted in pre-order, root first; for example root 0, first band 1, its first
        // printable 2, the next band 3.
        if (node->component.Get() == component && component) {
            found = index;
            return;
        }
        ++index;
        for (const auto& child : node->children)
            walk(child.get());
    };
    if (root_)
        walk(root_.get());
    return found;
}

void TReportTree::ToggleBand(TQRCustomBand* band)
{
    if (!band)
        return;
    TCustomQReport* report = band->ParentReport();
    const TQRUnit unit = report ? report->Units() : TQRUnit::MM;
    // The height flips between 0 and the default for the report's unit, for example 0.33 when the
    // report is in inches.
    band->Size()->SetHeight(IsHidden(band) ? DefaultBandHeight(report ? unit : TQRUnit::MM) : 0);
    if (TReportTreeNode* node = NodeOf(band))
        node->image = ImageOf(band);
    Changed();
}

bool TReportTree::MovePrintable(TControl* printable, TControl* target)
{
    // Dropping a printable on its current parent is refused, so the node is not rebuilt for no
    // change.
    if (!dynamic_cast<TQRPrintable*>(printable) || !target || target == printable->Parent())
        return false;
    auto* parent = dynamic_cast<TWinControl*>(target);
    // Only a band or a report can take the printable, and it must be a TWinControl to be set as
    // parent.
    if (!parent || !(dynamic_cast<TQRCustomBand*>(target) || dynamic_cast<TCustomQReport*>(target)))
        return false;
    printable->SetParent(parent);
    if (TReportTreeNode* node = NodeOf(printable)) {
        const int image = node->image;
        const QString text = node->text;
        // The node is recreated under the target with the old text and image; if the target has no
        // node, the printable stays out of the tree.
        RemoveNode(node);
        if (TReportTreeNode* targetNode = NodeOf(target))
            AddNode(targetNode, printable, text, image);
    }
    Changed();
    return true;
}

bool TReportTree::Rename(TComponent* component, const QString& name)
{
    if (!component || name.isEmpty())
        return false;
    try {
        // A refused name throws; catching it keeps the old name and leaves the tree and the form
        // unmarked.
        component->SetName(name);
    } catch (const Exception&) {
        return false;
    }
    if (TReportTreeNode* node = NodeOf(component))
        node->text = component->Name();
    Changed();
    return true;
}

void TReportTree::Changed() const
{
    // With no form shown there is nothing to mark modified.
    if (TCustomLumDesignForm* form = Shown()) {
        form->Modified();
        form->RefreshHandles();
    }
}

}  // namespace lum
