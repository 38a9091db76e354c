/*
 * Implements the speed panel. The tool bar is made only on demand and shown through a form host,
 * and each placement goes through SetBarBounds so the bar's bounds and its host widget stay
 * together. When docked, every resize refits the bar through FitToolBar. When floating,
 * ResizeToolWindow sizes the panel and its window to the extent of the visible buttons.
 * SaveFloatState records the bar's bounds and EndFloat puts them back. Two free functions find
 * speed panels among an owner's components.
 */
#include "designer/ui/speed_panel.h"

#include "framework/controls/ui/form_host.h"

#include <QResizeEvent>

#include <algorithm>

namespace lum {

TMSpeedPanel::TMSpeedPanel(TComponent* owner, QWidget* parent) : TMPanel(owner, parent) { SetFloatSizeable(true); }

TMSpeedPanel::~TMSpeedPanel()
{
    // The bar's widget goes with the panel; the bar itself must not stay
    // behind among the owner's components.
    bar_.Reset();
}

TToolBar* TMSpeedPanel::CreateToolBar()
{
    // A second call returns the existing bar, so the host is made only once.
    if (bar_)
        return bar_.Get();
    auto* bar = new TToolBar(Owner());
    bar_.Reset(bar);
    // The host is a child of the panel; SetBarBounds then lays it over the bounds the new bar
    // already has.
    host_ = new TFormHost(bar, this);
    host_->setObjectName(QStringLiteral("ToolBarHost"));
    SetBarBounds(bar->Left(), bar->Top(), bar->Width(), bar->Height());
    host_->show();
    return bar;
}

void TMSpeedPanel::SetBarBounds(int left, int top, int width, int height)
{
    TToolBar* bar = bar_.Get();
    // Without a bar nothing is placed, not even the host.
    if (!bar)
        return;
    bar->SetBounds(left, top, width, height);
    // The host takes the bounds read back from the bar after SetBounds, not the arguments, so
    // whatever the bar does with them reaches the widget too.
    if (host_)
        host_->setGeometry(bar->Left(), bar->Top(), bar->Width(), bar->Height());
}

void TMSpeedPanel::AdjustWidth()
{
    TToolBar* bar = bar_.Get();
    if (!bar) {
        // Without a bar the panel narrows to 10 pixels and the manager is not asked to rearrange.
        resize(10, height());
        return;
    }
    // Fitting first applies the flat, height-capped look, so the button sizes are current before
    // they are summed.
    FitToolBar();
    int sum = 0;
    for (const TToolButton* b : bar->Buttons())
        if (b->Visible())
            sum += b->Width();
    // Three visible buttons 23 wide with the bar at left 1 give 69 + 1 + 2 = 72; no visible
    // buttons give 10 + 1 + 2 = 13.
    resize(std::max(10, sum) + bar->Left() + 2, height());
    FitToolBar();  // a hidden panel is told of its new size only when shown
    // Recentres vertically: a panel 30 high and a bar 22 high give top (30 - 22) / 2 + 1 = 5; a
    // negative top is clamped to 0.
    SetBarBounds(bar->Left(), std::max(0, (height() - bar->Height()) / 2 + 1), bar->Width(), bar->Height());
    // Only a docked panel asks the manager to rearrange, since its new width changes the strip's
    // layout.
    if (TPanelManager* m = Manager(); m && !Floating())
        m->Rearrange();
}

void TMSpeedPanel::FitToolBar()
{
    TToolBar* bar = bar_.Get();
    // fitting_ blocks re-entry while a fit is running; floating bars keep their own layout.
    if (!bar || Floating() || fitting_)
        return;
    fitting_ = true;
    bar->SetEdgeBorders({});
    bar->SetFlat(true);
    // In the stacking kind the row is one pixel: no limit from the rows.
    const TPanelManager* m = Manager();
    // A manager button height of 24 caps the buttons at 22; no manager, or the pkNetScape kind,
    // gives 0, which means no cap.
    const int rowLimit = m && m->PanelKind() != pkNetScape ? m->ButtonHeight() - 2 : 0;
    if (rowLimit > 0 && bar->ButtonHeight() > rowLimit)
        bar->SetButtonHeight(rowLimit);
    const int h = bar->ButtonHeight();
    // A panel 100 by 30 with buttons 22 high puts the bar at (1, 5, 98, 22).
    SetBarBounds(1, std::max(0, (height() - h) / 2 + 1), std::max(0, width() - 2), h);
    fitting_ = false;
}

void TMSpeedPanel::resizeEvent(QResizeEvent* event)
{
    TMPanel::resizeEvent(event);
    // Refits after the base class has handled the resize, so the bar follows the panel's new size.
    FitToolBar();
}

void TMSpeedPanel::ResizeToolWindow(int width, int height)
{
    // Docked panels are left alone; resizingToolWindow_ blocks re-entry while the panel and window
    // are resized.
    if (!Floating() || resizingToolWindow_)
        return;
    // A handler set on OnResizeToolWindow takes the base class path instead of fitting to the
    // buttons.
    if (OnResizeToolWindow) {
        TMPanel::ResizeToolWindow(width, height);
        return;
    }
    TToolBar* bar = bar_.Get();
    if (!bar)
        return;
    resizingToolWindow_ = true;
    // The bar first gets the whole window; then the extent of the visible buttons is measured.
    SetBarBounds(0, 0, width, height);
    // The extent starts at one button's size, so a bar with no visible buttons still gives a
    // window one button big.
    int right = bar->ButtonWidth();
    int bottom = bar->ButtonHeight();
    for (const TToolButton* b : bar->Buttons())
        if (b->Visible()) {
            right = std::max(right, b->Left() + b->Width());
            bottom = std::max(bottom, b->Top() + b->Height());
        }
    resize(right, bottom);
    SetBarBounds(0, 0, right, bottom);
    // A window that is not sizeable is fixed at the extent; a sizeable one is only resized to it.
    if (QWidget* window = FloatWindow()) {
        if (!FloatSizeable())
            window->setFixedSize(right, bottom);
        else
            window->resize(right, bottom);
    }
    resizingToolWindow_ = false;
}

void TMSpeedPanel::SaveFloatState()
{
    // Without a bar nothing is recorded, and savedBarBounds_ keeps its earlier value.
    if (const TToolBar* bar = bar_.Get())
        savedBarBounds_ = QRect(bar->Left(), bar->Top(), bar->Width(), bar->Height());
}

void TMSpeedPanel::EndFloat(TCloseAction action)
{
    TMPanel::EndFloat(action);
    // A rectangle that was never saved is invalid and leaves the bar where it is.
    if (bar_ && savedBarBounds_.isValid())
        SetBarBounds(savedBarBounds_.x(), savedBarBounds_.y(), savedBarBounds_.width(), savedBarBounds_.height());
}

std::vector<TMSpeedPanel*> SpeedPanelsOf(const TComponent* owner)
{
    std::vector<TMSpeedPanel*> list;
    if (!owner)
        return list;
    // Components whose panel is not a speed panel are skipped; the result keeps component order.
    for (TComponent* c : owner->ComponentList())
        if (auto* p = qobject_cast<TMSpeedPanel*>(PanelOfComponent(c)))
            list.push_back(p);
    return list;
}

TMSpeedPanel* FindSpeedPanel(const TComponent* owner, const QString& name)
{
    if (!owner)
        return nullptr;
    // Whatever component the name finds is kept only if its panel is a speed panel.
    return qobject_cast<TMSpeedPanel*>(PanelOfComponent(owner->FindComponent(name)));
}

}  // namespace lum
