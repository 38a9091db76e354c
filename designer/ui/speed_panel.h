// TMSpeedPanel: a tool panel that carries one tool bar of command buttons
// (a speed bar). Docked, the bar sits one pixel in, centred on the panel's
// height, flat and without edges; floating, the bar fills the tool window
// and the window takes the extent of the buttons. The tool bar is a
// framework control (its buttons are components of the panel's owner, so
// the owner's walks over its components find them), shown through a form
// host embedded in the panel.
#pragma once

#include "designer/ui/panel_manager.h"
#include "framework/controls/tool_bar.h"
#include "framework/controls/ui/form_host.h"

namespace lum {

class TMSpeedPanel : public TMPanel {
    Q_OBJECT
public:
    explicit TMSpeedPanel(TComponent* owner, QWidget* parent = nullptr);
    ~TMSpeedPanel() override;

    // Makes the tool bar unless there is one: owned by the panel's owner,
    // not aligned, shown in the panel.
    TToolBar* CreateToolBar();
    TToolBar* ToolBar() const { return bar_.Get(); }
    // The widget that shows the tool bar (nullptr without a bar).
    TFormHost* BarHost() const { return host_; }

    // Width = the visible buttons' widths (at least 10) + the bar's left
    // + 2; 10 without a bar. The bar is centred on the panel's height.
    void AdjustWidth();
    // Docked look of the bar: no edges, flat, buttons no taller than the
    // strip's rows allow, at left 1, centred, as wide as the panel - 2.
    void FitToolBar();
    // Places the bar in the panel (the bar and its widget together).
    void SetBarBounds(int left, int top, int width, int height);

    void ResizeToolWindow(int width, int height) override;
    void SaveFloatState() override;
    void EndFloat(TCloseAction action) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TOwned<TToolBar> bar_;
    QPointer<TFormHost> host_;
    QRect savedBarBounds_;
    bool fitting_ = false;
};

// The speed panels among an owner's components, in component order.
std::vector<TMSpeedPanel*> SpeedPanelsOf(const TComponent* owner);
// The speed panel of an owner with that name (without regard to case).
TMSpeedPanel* FindSpeedPanel(const TComponent* owner, const QString& name);

}  // namespace lum
