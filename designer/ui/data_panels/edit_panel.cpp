/*
 * Connects the database manager to the edit panels. TLumDsgnPanel holds the edited data set weakly
 * and forwards fill, write-back, init, create and delete to whichever handlers are set. Modified
 * is held back while an update is open. PanelGuarded shows errors instead of letting them escape.
 */
#include "designer/ui/data_panels/edit_panel.h"

#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

namespace lum {

// ---- TLumDsgnPanel

void TLumDsgnPanel::SetComponent(TDataSet* component)
{
    // Setting the same data set again does nothing, so the panel is not written back and refilled
    // for no reason.
    if (component == component_.Get())
        return;
    if (component_ && OnPanelToComponent)
        OnPanelToComponent();
    component_ = component;
    if (component && OnComponentToPanel)
        OnComponentToPanel();
}

void TLumDsgnPanel::Init()
{
    if (OnPanelInit)
        OnPanelInit();
}

TDataSet* TLumDsgnPanel::CreateObj(TComponent* owner)
{
    TDataSet* made = nullptr;
    if (OnCreateObj)
        OnCreateObj(owner, made);
    return made;
}

bool TLumDsgnPanel::DeleteObj(TDataSet* component)
{
    bool deleted = false;
    if (OnDeleteObj && component)
        OnDeleteObj(component, deleted);
    return deleted;
}

void TLumDsgnPanel::Release()
{
    if (released_)
        return;
    released_ = true;
    if (OnDestroy)
        OnDestroy();
}

void TLumDsgnPanel::Modified()
{
    // Inside BeginUpdate/EndUpdate, any number of changes become a single notice; only the
    // EndUpdate that closes the outermost update sends it.
    if (updates_ > 0) {
        pendingModified_ = true;
        return;
    }
    if (modified)
        modified();
}

void TLumDsgnPanel::EndUpdate()
{
    if (updates_ > 0 && --updates_ == 0 && pendingModified_) {
        pendingModified_ = false;
        if (modified)
            modified();
    }
}

bool TLumDsgnPanel::ReportDataSet(TDataSet* dataSet, int request, bool flag)
{
    if (reportDataSet)
        reportDataSet(dataSet, request, flag);
    else if (request != kSetPrimary)
        flag = false;
    return flag;
}

// ---- TLumEditPanel

TLumEditPanel::TLumEditPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWindowTitle(QString());
}

TLumEditPanel::~TLumEditPanel() = default;

// ---- helpers

void PanelGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace lum
