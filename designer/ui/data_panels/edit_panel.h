// The editing panels of the database manager: TLumEditPanel is the panel a
// data-set class brings (a plain frame without caption or bevel, laid out in
// code), and TLumDsgnPanel its link to the manager: the data set being
// edited and the handlers through which the manager fills the panel, writes
// it back, creates and deletes data sets, and the manager's own callbacks.
#pragma once

#include "framework/data/data_set.h"

#include <QFrame>

#include <functional>

namespace lum {

class TLumDsgnPanel {
public:
    // Report-data-set requests: make (flag true) or stop being (flag false)
    // the report's primary data set; is it the primary one; is a data module
    // (not a report) managed.
    static constexpr int kSetPrimary = 0;
    static constexpr int kIsPrimary = 1;
    static constexpr int kIsDataModule = 2;

    TDataSet* Component() const { return component_.Get(); }
    // A different data set: the panel is first written back to the old one
    // (when there was one), then filled from the new one (when there is one).
    void SetComponent(TDataSet* component);

    std::function<void()> OnComponentToPanel;
    std::function<void()> OnPanelToComponent;
    std::function<void()> OnPanelInit;
    // Fired by Release, before the panel goes.
    std::function<void()> OnDestroy;
    std::function<void(TComponent* owner, TDataSet*& newComponent)> OnCreateObj;
    std::function<void(TDataSet* component, bool& deleted)> OnDeleteObj;

    // Whether the managed root is a control (a report form) rather than a
    // data module.
    bool isControl() const { return isControl_; }
    void SetIsControl(bool value) { isControl_ = value; }

    // The manager's callbacks.
    std::function<void()> modified;
    std::function<void(TDataSet* dataSet, int request, bool& flag)> reportDataSet;

    void Init();
    // The new data set the panel's class makes on owner; nullptr when none.
    TDataSet* CreateObj(TComponent* owner);
    // False unless the handler deleted the data set.
    bool DeleteObj(TDataSet* component);
    // Fires OnDestroy; the owner calls it before the panel is freed.
    void Release();

    // Tells the manager of a change; inside an update, once at its end.
    void Modified();
    // Asks the manager; flag carries the request's value in and the answer out.
    bool ReportDataSet(TDataSet* dataSet, int request, bool flag = false);

    void BeginUpdate() { ++updates_; }
    void EndUpdate();

private:
    TWeak<TDataSet> component_;
    bool isControl_ = true;
    int updates_ = 0;
    bool pendingModified_ = false;
    bool released_ = false;
};

// Holds the manager's update for a scope.
class TDsgnUpdate {
public:
    explicit TDsgnUpdate(TLumDsgnPanel& panel) : panel_(panel) { panel_.BeginUpdate(); }
    ~TDsgnUpdate() { panel_.EndUpdate(); }
    TDsgnUpdate(const TDsgnUpdate&) = delete;
    TDsgnUpdate& operator=(const TDsgnUpdate&) = delete;

private:
    TLumDsgnPanel& panel_;
};

class TLumEditPanel : public QFrame {
    Q_OBJECT
public:
    explicit TLumEditPanel(QWidget* parent = nullptr);
    ~TLumEditPanel() override;

    TLumDsgnPanel& DsgnPanel() { return dsgnPanel_; }

private:
    TLumDsgnPanel dsgnPanel_;
};

// Runs a panel handler where no exception may cross the event loop: an
// error is shown.
void PanelGuarded(const std::function<void()>& handler);

}  // namespace lum
