#include "designer/ui/data_panels/edit_panel.h"

#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <QAbstractItemView>
#include <QFocusEvent>

namespace lum {

// ---- TLumDsgnPanel

void TLumDsgnPanel::SetComponent(TDataSet* component)
{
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

// ---- TLumPanelCombo

TLumPanelCombo::TLumPanelCombo(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TLumPanelCombo::Enter()
{
    if (entered_)
        return;
    entered_ = true;
    if (onEnter)
        PanelGuarded(onEnter);
}

void TLumPanelCombo::showPopup()
{
    Enter();
    QComboBox::showPopup();
}

void TLumPanelCombo::focusInEvent(QFocusEvent* event)
{
    Enter();
    QComboBox::focusInEvent(event);
}

void TLumPanelCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The list popping up takes the focus for a while: still inside.
    if (event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible()))
        return;
    entered_ = false;
    if (onLeave)
        PanelGuarded(onLeave);
}

// ---- helpers

int NextFreeDataSetNumber(const TComponent* owner, const QString& prefix)
{
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        if (!owner || (!owner->FindComponent(prefix + number) && !owner->FindComponent(QStringLiteral("Ds") + number)))
            return n;
    }
}

void PanelGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace lum
