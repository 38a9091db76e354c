// The main window's configuration and speed bars: LoadConfig and SaveConfig
// through the configuration's host, and the speed bars turned into the
// store's plain data and back.
#include "shell/ui/main_window.h"

#include "designer/recent_files.h"
#include "designer/ui/panel_manager.h"
#include "designer/ui/speed_panel.h"
#include "document/program_settings.h"
#include "framework/controls/tool_bar.h"
#include "framework/system/registry.h"
#include "shell/configuration.h"
#include "shell/document_commands.h"
#include "shell/speed_bar_store.h"

#include <QTabWidget>

#include <cstdio>

namespace lum {

namespace {

// This Left lies far past any button already on a bar, and each stored button adds its index times
// the button width to it. The third button (i = 2) gets 100000 + 2 * 23 = 100046.
constexpr int kAppendLeft = 100000;

// Buttons as wide as the bars draw them; a first run's bars a strip row
// apart.
TSpeedBarMetrics Metrics() { return {23, kStripRowHeight}; }

// What the configuration does to the main window.
class TMainConfigHost : public TConfigHost {
public:
    // The host keeps only a reference. LoadConfig and SaveConfig each make one on their own stack,
    // so a host never outlives the form.
    explicit TMainConfigHost(TfrmLumeno& main) : main_(main) {}

    // Both ends do nothing once the panel manager is gone. The end rearranges the strip a single
    // time, after all of the configuration's changes to the bars.
    void BeginPanelUpdate() override
    {
        if (TPanelManager* strip = main_.PanelManager())
            strip->BeginUpdate();
    }
    void EndPanelUpdate() override
    {
        if (TPanelManager* strip = main_.PanelManager()) {
            strip->EndUpdate();
            strip->Rearrange();
        }
    }
    void LoadSpeedBars() override { main_.LoadSpeedBars(); }
    void SaveSpeedBars() override { main_.SaveSpeedBars(); }
    void SetStayOnTop(bool on) override { main_.SetStayOnTop(on); }
    // The configuration reads and writes the form's own lists.
    TRecentFiles* RecentFiles() override { return &main_.RecentLists(); }
    void UpdateReopenGroup() override { main_.UpdateCommands({}, false); }
    void RebuildReopenMenu() override { lum::RebuildReopenMenu(main_, main_.Item(QStringLiteral("miReOpen"))); }
    void SetComponentBarHints(bool on) override
    {
        main_.Item(QStringLiteral("miVCLHints"))->SetChecked(on);
        // A duration of -1 lets Qt choose the time from the text's length, while 1 ms hides the
        // tip almost at once; the miVCLHints command switches hints the same way.
        if (QTabWidget* pages = main_.VCLPages())
            pages->setToolTipDuration(on ? -1 : 1);
    }
    // The base applies the language first. If it fails, false is returned with its error and no
    // text is changed; only on success is every part re-texted.
    bool ApplyLanguage(const QString& code, QString* error) override
    {
        if (!TConfigHost::ApplyLanguage(code, error))
            return false;
        main_.LanguageInit();
        return true;
    }
    void BuildComponentBar() override { main_.BuildComponentBar(); }
    void ShowComponentBar() override
    {
        if (TMPanel* bar = main_.ComponentBarPanel())
            bar->show();
    }

private:
    TfrmLumeno& main_;
};

}  // namespace

// SetSpeedHints runs after the load, so the speed bars' hints follow the setting as loaded.
void TfrmLumeno::LoadConfig()
{
    TMainConfigHost host(*this);
    lum::LoadConfig(host);
    SetSpeedHints();
}

void TfrmLumeno::SaveConfig()
{
    TMainConfigHost host(*this);
    // The message is cleared first, so LastSaveError is empty after a successful write. On a
    // failure the message stays for LastSaveError and also goes to stderr.
    saveError_.clear();
    if (!lum::SaveConfig(host, &saveError_))
        std::fprintf(stderr, "qrlumeno: the settings were not saved: %s\n", qPrintable(saveError_));
}

void TfrmLumeno::LoadSpeedBars()
{
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    ApplySpeedBarStates(LoadSpeedBarStates(ini, Metrics()));
}

void TfrmLumeno::SaveSpeedBars()
{
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    SaveSpeedBarStates(ini, SpeedBarStates());
}

std::vector<TSpeedBarState> TfrmLumeno::SpeedBarStates() const
{
    std::vector<TSpeedBarState> bars;
    for (TMSpeedPanel* panel : SpeedPanelsOf(this)) {
        TSpeedBarState state;
        state.name = panel->Name();
        state.tabName = panel->TabCaption();
        state.floating = panel->Floating();
        // A floating bar's position comes from its float window. A docked bar's position comes
        // from its place in the strip. The width and height are always the panel's own.
        const QWidget* window = panel->Floating() ? panel->FloatWindow() : nullptr;
        const QRect bounds = window ? window->geometry() : panel->geometry();
        state.left = bounds.left();
        state.top = bounds.top();
        state.width = panel->width();
        state.height = panel->height();
        // Each button is stored in the bar's order as its kind, its image index (which FindCommand
        // later turns back into a command) and its visibility.
        if (TToolBar* bar = panel->ToolBar())
            for (TToolButton* button : bar->Buttons())
                state.buttons.push_back(
                    {button->IsSeparator() ? sbkSeparator : sbkButton, button->ImageIndex(), button->Visible()});
        bars.push_back(std::move(state));
    }
    return bars;
}

TMSpeedPanel* TfrmLumeno::SpeedBarFor(const TSpeedBarState& state)
{
    // A panel of that name is reused. Otherwise a new panel takes the stored name, unless that
    // name is empty or used by any component. In that case it takes the first free SpeedBarN: with
    // SpeedBar1 and SpeedBar2 present, it becomes SpeedBar3.
    if (!state.name.isEmpty())
        if (TMSpeedPanel* panel = FindSpeedPanel(this, state.name))
            return panel;
    auto* panel = new TMSpeedPanel(this, panelManager_);
    QString name = state.name;
    if (name.isEmpty() || FindComponent(name))
        for (int n = 1;; ++n) {
            name = QStringLiteral("SpeedBar%1").arg(n);
            if (!FindComponent(name))
                break;
        }
    panel->SetName(name);
    return panel;
}

void TfrmLumeno::ApplySpeedBarStates(const std::vector<TSpeedBarState>& bars)
{
    const TSpeedBarMetrics metrics = Metrics();
    for (const TSpeedBarState& state : bars) {
        TMSpeedPanel* panel = SpeedBarFor(state);
        panel->SetTabCaption(state.tabName);
        panel->SetPopUpMenu(scheme_->MenuSpeedBar());
        TToolBar* bar = panel->CreateToolBar();
        bar->SetImages(scheme_->MenuImages());
        // The old buttons go first, so applying the same states twice does not double a bar's
        // buttons.
        for (TToolButton* old : bar->Buttons())
            old->Free();
        for (size_t i = 0; i < state.buttons.size(); ++i) {
            const TSpeedBarButton& b = state.buttons[i];
            auto* button = new TToolButton(this);
            // Beyond the last button: the bar keeps the stored order.
            button->SetLeft(kAppendLeft + static_cast<int>(i) * metrics.buttonWidth);
            if (b.kind == sbkSeparator) {
                button->SetStyle(tbsSeparator);
                button->SetWidth(kSpeedSeparatorWidth);
                button->SetParent(bar);
                continue;
            }
            button->SetImageIndex(b.imageIndex);
            button->SetParent(bar);
            // The image index identifies the command. The button takes that command's click, Tag
            // and enabled state.
            const TLumCommandInfo info = FindCommand(b.imageIndex);
            button->OnClick = info.onClick;
            button->SetTag(info.tag);
            button->SetEnabled(info.enabled);
            // A command the menus do not have gets no button.
            button->SetVisible(info.tag != 0 && b.visible);
        }
        // The height always comes from the panel manager. The width is at least 10 until
        // AdjustWidth fits it to the buttons.
        panel->setGeometry(state.left, state.top, std::max(state.width, 10), panelManager_->ButtonHeight());
        panel->AdjustWidth();
        panel->show();
    }
    // The strip is rearranged once, after every bar has been placed. Then the hint setting and the
    // form commands' switching are applied to the rebuilt buttons.
    panelManager_->Rearrange();
    SetSpeedHints();
    DisableFormCommands();
}

}  // namespace lum
