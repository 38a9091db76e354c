// Bands that run a controller of their own: the sub-detail (a data set under
// a master), the loop band (a number of times) and the strings band (once
// per line). Each keeps a local variable in the report's Functions.
#pragma once

#include "engine/model/bands.h"
#include "engine/generate/controller.h"

namespace lum {

class TQRController;

class TQRControllerBand : public TQRCustomBand {
    LUM_OBJECT(TQRControllerBand, TQRCustomBand)
public:
    explicit TQRControllerBand(TComponent* owner);
    ~TQRControllerBand() override;

    virtual void CreateController();
    // Header, groups, sub-details, itself and footers into the order.
    virtual void RegisterBands(TQRBandOrder& order);
    // Refused when Master through controller bands leads back here; only a
    // report, a controller or a controller band is taken.
    virtual void SetMaster(TComponent* master);
    virtual void AddLocalVariable();
    virtual void RemoveLocalVariable();
    virtual QString GetLocalVariableExpression() const { return {}; }
    // Header and footer bands to the controller.
    virtual void SetupController();

    TQRController* Controller() const { return controller_.get(); }
    TComponent* Master() const { return master_.Get(); }
    bool PrintBefore() const { return printBefore_; }
    void SetPrintBefore(bool v);

    void SetName(const QString& name) override;
    void SetParentReport(TCustomQReport* report) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    std::unique_ptr<TQRController> controller_;

private:
    TWeak<TComponent> master_;
    bool printBefore_ = false;
    QString variableName_;  // the entry added to Functions
};

class TQRSubDetail;

// The sub-detail's HasHeader and HasFooter switches.
class TQRSubDetailGroupBands : public TPersistent {
    LUM_OBJECT(TQRSubDetailGroupBands, TPersistent)
public:
    explicit TQRSubDetailGroupBands(TQRSubDetail* owner = nullptr) : owner_(owner) {}
    bool HasHeader() const;
    void SetHasHeader(bool on);
    bool HasFooter() const;
    void SetHasFooter(bool on);
    TPersistent* GetOwner() const override;

private:
    TQRSubDetail* owner_;
};

class TQRSubDetail : public TQRControllerBand {
    LUM_OBJECT(TQRSubDetail, TQRControllerBand)
public:
    explicit TQRSubDetail(TComponent* owner);
    ~TQRSubDetail() override;

    TQRSubDetailGroupBands* Bands() const { return bands_.get(); }
    void SetBands(TQRSubDetailGroupBands* bands);
    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    TQRBand* HeaderBand() const { return headerBand_.Get(); }
    // Becomes a group header.
    void SetHeaderBand(TQRBand* band);
    TQRBand* FooterBand() const { return footerBand_.Get(); }
    // Becomes a group footer.
    void SetFooterBand(TQRBand* band);
    bool PrintIfEmpty() const;
    void SetPrintIfEmpty(bool v);

    TQRNeedDataEvent OnNeedData;
    const TQRNeedDataEvent& GetOnNeedData() const { return OnNeedData; }
    void SetOnNeedData(const TQRNeedDataEvent& e) { OnNeedData = e; }

    void SetupController() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<TQRSubDetailGroupBands> bands_;
    TWeak<TDataSet> dataSet_;
    TWeak<TQRBand> headerBand_;
    TWeak<TQRBand> footerBand_;
};

class TQRLoopBand : public TQRControllerBand {
    LUM_OBJECT(TQRLoopBand, TQRControllerBand)
public:
    explicit TQRLoopBand(TComponent* owner);

    QString GetBandName() const override;
    QString GetBandCaption() const override;
    QString GetLocalVariableExpression() const override;
    int PrintCount() const { return printCount_; }
    void SetPrintCount(int v) { printCount_ = v; }
    // The loop index while printing (0 before).
    int LoopIndex() const { return loopIndex_; }
    void SetLoopIndex(int v) { loopIndex_ = v; }

private:
    int printCount_ = 0;
    int loopIndex_ = 0;
};

class TQRStringsBand : public TQRControllerBand {
    LUM_OBJECT(TQRStringsBand, TQRControllerBand)
public:
    explicit TQRStringsBand(TComponent* owner);
    ~TQRStringsBand() override;

    QString GetBandName() const override;
    QString GetBandCaption() const override;
    QString GetLocalVariableExpression() const override;
    TStrings* Items() const;
    void SetItems(TStrings* items);

private:
    std::unique_ptr<TStrings> items_;
};

}  // namespace lum
