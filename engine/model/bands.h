// Bands: the horizontal strips of a report that hold printable controls.
// A band's kind decides when it prints; child bands continue a band, linked
// bands print with it, groups break on an expression.
#pragma once

#include "engine/model/band_kinds.h"
#include "engine/model/report.h"

#include <set>

namespace lum {

class TQRChildBand;

using TQRBandBeforePrintEvent = TEvent<void(TObject* sender, bool& printBand)>;
using TQRBandAfterPrintEvent = TEvent<void(TObject* sender, bool bandPrinted)>;

class TQRCustomBand : public TQRBasePanel {
    LUM_OBJECT(TQRCustomBand, TQRBasePanel)
public:
    explicit TQRCustomBand(TComponent* owner);
    ~TQRCustomBand() override;

    // The caption drawn on the band, and the base of new band names.
    virtual QString GetBandName() const;
    virtual QString GetBandCaption() const;
    virtual void SetParentReport(TCustomQReport* report);
    virtual void BandHook() {}

    TCustomQReport* ParentReport() const { return report_.Get(); }
    TQRBandType BandType() const { return bandType_; }
    // A new kind re-orders the report's bands.
    void SetBandType(TQRBandType kind);
    // The kind layout judges by: a child band's first ancestor that is not a child.
    TQRBandType EffectiveKind() const;

    TQRBandSize* Size() const { return size_.get(); }
    void SetSize(TQRBandSize* size) { size_->Assign(size); }
    bool ForceNewColumn() const { return forceNewColumn_; }
    void SetForceNewColumn(bool v) { forceNewColumn_ = v; }
    bool ForceNewPage() const { return forceNewPage_; }
    void SetForceNewPage(bool v) { forceNewPage_ = v; }
    bool AlignToBottom() const { return alignToBottom_; }
    void SetAlignToBottom(bool v) { alignToBottom_ = v; }
    TQRCustomBand* LinkBand() const { return linkBand_.Get(); }
    // Refused (the old link stays) when the new band's links lead back here.
    void SetLinkBand(TQRCustomBand* band);
    // The rbChild band whose ParentBand is this band.
    TQRChildBand* ChildBand() const;
    bool HasChild() const { return ChildBand() != nullptr; }
    void SetHasChild(bool on);

    TQRBandBeforePrintEvent BeforePrint;
    TQRBandAfterPrintEvent AfterPrint;

    void SetParent(TWinControl* parent) override;
    // The band's name label shows the new name.
    void SetName(const QString& name) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetZoom(int zoom) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Paint(TCanvas& canvas) override;
    void PaintDesignInfo(TCanvas& canvas, TQRUnit unit) override;

    const TQRBandBeforePrintEvent& GetBeforePrint() const { return BeforePrint; }
    void SetBeforePrint(const TQRBandBeforePrintEvent& e) { BeforePrint = e; }
    const TQRBandAfterPrintEvent& GetAfterPrint() const { return AfterPrint; }
    void SetAfterPrint(const TQRBandAfterPrintEvent& e) { AfterPrint = e; }

protected:
    void BeforeDestruction() override;
    // Re-order and re-lay out the report, when there is one that is not loading.
    void Reorder();

    TQRBandType bandType_ = rbTitle;

private:
    std::unique_ptr<TQRBandSize> size_;
    TWeak<TCustomQReport> report_;
    // ChildBand as last found on the report, while the bands stay as they were.
    mutable TQRChildBand* childFound_ = nullptr;
    mutable uint64_t childFoundSerial_ = 0;
    TWeak<TQRCustomBand> linkBand_;
    bool forceNewColumn_ = false;
    bool forceNewPage_ = false;
    bool alignToBottom_ = false;
    int loadedHeight_ = 0;  // a height other than 40 read while loading
};

class TQRBand : public TQRCustomBand {
    LUM_OBJECT(TQRBand, TQRCustomBand)
public:
    using TQRCustomBand::TQRCustomBand;
};

class TQRChildBand : public TQRCustomBand {
    LUM_OBJECT(TQRChildBand, TQRCustomBand)
public:
    explicit TQRChildBand(TComponent* owner);

    TQRCustomBand* ParentBand() const { return parentBand_.Get(); }
    // Refused when ParentBand through child bands leads back here; taken only
    // while this band is on a report.
    void SetParentBand(TQRCustomBand* band);
    void Notification(TComponent* component, TOperation operation) override;

private:
    TWeak<TQRCustomBand> parentBand_;
};

class TQRGroup : public TQRCustomBand {
    LUM_OBJECT(TQRGroup, TQRCustomBand)
public:
    explicit TQRGroup(TComponent* owner);

    const QString& Expression() const { return expression_; }
    void SetExpression(const QString& v) { expression_ = v; }
    TQRBand* FooterBand() const { return footerBand_.Get(); }
    // The footer becomes a group footer.
    void SetFooterBand(TQRBand* band);
    TComponent* Master() const { return master_.Get(); }
    // Only a report or a controller band is taken.
    void SetMaster(TComponent* master);
    bool ReprintOnNewPage() const { return reprintOnNewPage_; }
    void SetReprintOnNewPage(bool v) { reprintOnNewPage_ = v; }

    void SetParentReport(TCustomQReport* report) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    QString expression_;
    TWeak<TQRBand> footerBand_;
    TWeak<TComponent> master_;
    bool reprintOnNewPage_ = false;
};

// Whether following the chain from start (next gives the following link)
// reaches target; every chain is walked with a visited set.
template <class T, class Next>
bool QRChainReaches(T* start, const T* target, Next next)
{
    std::set<const T*> seen;
    for (T* b = start; b && seen.insert(b).second; b = next(b))
        if (b == target)
            return true;
    return false;
}

}  // namespace lum
