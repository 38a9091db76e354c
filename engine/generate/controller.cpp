/*
 * Holds a controller's header, detail and footer bands, collects the groups and sub-details that
 * hang off its parent, and builds the print order from them. BuildLists must run before
 * RegisterBands, because RegisterBands walks the lists that BuildLists fills. One TQRBandOrder is
 * passed down into each sub-detail's RegisterBands. Its Visit set keeps a controller from being
 * walked twice, and its added set keeps each band to a single entry.
 */
#include "engine/generate/controller.h"

#include "engine/model/controller_bands.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TQRController)

void TQRBandOrder::Register(TQRCustomBand* band)
{
    // A band is listed once; its child bands follow it at once.
    for (TQRCustomBand* b = band; b && added_.insert(b).second; b = b->ChildBand()) {
        // A band that is not in the report's band list ends the chain, so its children are not
        // listed either. It stays in added_, so a later Register of that band adds nothing.
        if (std::find(bands_.begin(), bands_.end(), b) == bands_.end())
            break;  // not on this report
        list_.push_back(b);
    }
}

// The parent is held only as a weak reference and is not passed to the base constructor.
TQRController::TQRController(TComponent* parent) : TComponent(nullptr), parent_(parent) {}

TQRController::~TQRController() = default;

TQRCustomBand* TQRController::Detail() const { return detail_.Get(); }
void TQRController::SetDetail(TQRCustomBand* band) { detail_ = band; }
TQRCustomBand* TQRController::Header() const { return header_.Get(); }
void TQRController::SetHeader(TQRCustomBand* band) { header_ = band; }
TQRCustomBand* TQRController::Footer() const { return footer_.Get(); }
void TQRController::SetFooter(TQRCustomBand* band) { footer_ = band; }

void TQRController::BuildLists(const std::vector<TQRCustomBand*>& bands)
{
    groups_.clear();
    subDetails_.clear();
    TComponent* parent = parent_.Get();
    // When the parent is gone, both lists stay empty.
    if (!parent)
        return;
    for (TQRCustomBand* band : bands) {
        // The parent itself is never listed as its own group or sub-detail.
        if (band == parent)
            continue;
        if (auto* group = dynamic_cast<TQRGroup*>(band); group && group->Master() == parent)
            groups_.push_back(group);
        else if (auto* cb = dynamic_cast<TQRControllerBand*>(band); cb && cb->Master() == parent)
            subDetails_.push_back(cb);
    }
}

void TQRController::RegisterBands(TQRBandOrder& order)
{
    if (!order.Visit(this))
        return;
    order.Register(Header());
    for (TQRGroup* group : groups_)
        order.Register(group);
    for (TQRControllerBand* sub : subDetails_)
        if (sub->PrintBefore())
            sub->RegisterBands(order);
    order.Register(Detail());
    for (TQRControllerBand* sub : subDetails_)
        if (!sub->PrintBefore())
            sub->RegisterBands(order);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        order.Register((*it)->FooterBand());
    order.Register(Footer());
}

}  // namespace lum
