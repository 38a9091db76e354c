// TQRController: what one level of a report prints around its detail band:
// a header and a footer, the groups and the sub-details whose master it
// serves. Here it holds those lists and gives the bands their print order;
// the run itself is the generator's.
#pragma once

#include "framework/core/component.h"

#include <set>
#include <vector>

namespace lum {

class TQRControllerBand;
class TQRCustomBand;
class TQRController;
class TQRGroup;

// The band list being built: each band once, its chain of child bands right
// after it.
class TQRBandOrder {
public:
    explicit TQRBandOrder(const std::vector<TQRCustomBand*>& bands) : bands_(bands) {}
    void Register(TQRCustomBand* band);
    const std::vector<TQRCustomBand*>& List() const { return list_; }
    // A controller is walked once, so masters that loop cannot hang.
    bool Visit(const TQRController* controller) { return controllers_.insert(controller).second; }

private:
    const std::vector<TQRCustomBand*>& bands_;
    std::vector<TQRCustomBand*> list_;
    std::set<const TQRCustomBand*> added_;
    std::set<const TQRController*> controllers_;
};

class TQRController : public TComponent {
    LUM_OBJECT(TQRController, TComponent)
public:
    // parent: the report or the controller band this controller serves.
    explicit TQRController(TComponent* parent = nullptr);
    ~TQRController() override;

    TComponent* ParentComponent() const { return parent_.Get(); }
    TQRCustomBand* Detail() const;
    void SetDetail(TQRCustomBand* band);
    TQRCustomBand* Header() const;
    void SetHeader(TQRCustomBand* band);
    TQRCustomBand* Footer() const;
    void SetFooter(TQRCustomBand* band);
    TComponent* Master() const { return master_.Get(); }
    void SetMaster(TComponent* master) { master_ = master; }
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }

    // Groups and controller bands whose master is this controller's parent,
    // in the order of bands.
    void BuildLists(const std::vector<TQRCustomBand*>& bands);
    const std::vector<TQRGroup*>& Groups() const { return groups_; }
    const std::vector<TQRControllerBand*>& SubDetails() const { return subDetails_; }

    // Header, groups, sub-details printed before, detail, sub-details
    // printed after, group footers last group first, footer.
    void RegisterBands(TQRBandOrder& order);

private:
    TWeak<TComponent> parent_;
    TWeak<TQRCustomBand> detail_;
    TWeak<TQRCustomBand> header_;
    TWeak<TQRCustomBand> footer_;
    TWeak<TComponent> master_;
    bool printIfEmpty_ = true;
    std::vector<TQRGroup*> groups_;
    std::vector<TQRControllerBand*> subDetails_;
};

}  // namespace lum
