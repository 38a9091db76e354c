/*
 * Builds a bench of speed bars on a panel strip inside a designer window and prints each event and
 * measurement to stdout as one line. The constructor sets up the strip, an image list holding one
 * glyph per command number, and a popup menu whose single item opens the speed bar editor. Build
 * registers the commands with the main form and fills handlers_ and groups_ before adding two
 * bars, because AddBar asks FindCommand for each button's handler. SaveSpeedBars and ReportPlaces
 * print the bars' contents and the screen points of bars, grips, tabs and editor controls.
 */
#include "tools/design/bench_speed_bars.h"

#include "designer/speed_button_item.h"
#include "designer/ui/speed_bar_editor.h"
#include "document/program_settings.h"
#include "document/translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>

namespace lum {

namespace {

// Ties a caption text id to a command number and to the letter and colour of its glyph.
struct TBenchCommand {
    int textId;
    int command;
    char letter;
    QColor color;
};

// Caption text ids and command numbers as the main window's command table has them.
const TBenchCommand kCommands[] = {{33045, 1, 'N', QColor(40, 120, 200)},
                                   {33051, 4, 'O', QColor(200, 150, 30)},
                                   {33055, 6, 'S', QColor(40, 160, 80)},
                                   {33069, 11, 'P', QColor(150, 60, 160)},
                                   {33067, 12, 'V', QColor(200, 60, 60)}};
// The highest command number. Image slots 0 through 12 exist so that an image index can equal a
// command number, and the gaps hold blank glyphs.
constexpr int kLastCommand = 12;

void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    // Flushing makes each line reach a reader at once, even when stdout is a pipe.
    std::fflush(stdout);
}

// A 24 x 24 glyph: the command's letter on a square of its colour.
QImage Glyph(char letter, const QColor& color)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));  // the transparent colour (bottom-left pixel)
    QPainter p(&image);
    p.setBrush(color);
    p.setPen(color.darker());
    // The square leaves a border of about 2 pixels in the fill colour around the glyph.
    p.drawRect(QRect(2, 2, 19, 19));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRect(2, 2, 20, 19), Qt::AlignCenter, QString(QLatin1Char(letter)));
    return image;
}

// Prints the global screen point of a widget-local position. A null or hidden widget prints
// nothing, so the report lists only what is shown.
void Place(const QString& name, const QWidget* widget, QPoint local)
{
    if (!widget || !widget->isVisible())
        return;
    const QPoint g = widget->mapToGlobal(local);
    Say(QStringLiteral("place %1 %2 %3").arg(name).arg(g.x()).arg(g.y()));
}

}  // namespace

TBenchSpeedBars::TBenchSpeedBars(TCustomLumForm* main, QWidget* window, std::function<void(int)> onCommand)
    : main_(main), window_(window), onCommand_(std::move(onCommand))
{
    strip_ = new TPanelManager(window);
    strip_->SetPanelKind(pkVeltrix);
    strip_->SetButtonHeight(34);
    strip_->SetTabHeight(16);
    strip_->SetTabHighLight(true);
    // Dock actions are refused while the refuse-dock check box exists and is checked. Every action
    // is printed with its outcome.
    strip_->OnPanelAction = [this](TMPanel* panel, int action, bool& canDo) {
        if (action == kPanelActionDock && refuseDock_ && refuseDock_->isChecked())
            canDo = false;
        Say(QStringLiteral("panel action %1 on %2: %3")
                .arg(action)
                .arg(panel->TabCaption(), canDo ? QStringLiteral("allowed") : QStringLiteral("refused")));
    };
    // The image index is the command number.
    images_->SetSize(kPaletteImageSize, kPaletteImageSize);
    // For each slot, the inner loop finds the entry with that command number: i = 4 gets the "O"
    // glyph and i = 2 a blank grey one.
    for (int i = 0; i <= kLastCommand; ++i) {
        const TBenchCommand* command = nullptr;
        for (const TBenchCommand& c : kCommands)
            if (c.command == i)
                command = &c;
        images_->AddMasked(command ? Glyph(command->letter, command->color) : Glyph(' ', QColor(200, 200, 200)));
    }
    auto* properties = new TMenuItem(menu_.Get());
    // The caption drops "&" accelerator marks.
    properties->SetCaption(LngText(33153).remove(QLatin1Char('&')));
    properties->OnClick = TNotifyEvent::FromFunction([this](TObject*) { ShowEditor(); });
    menu_->Items()->Add(properties);
}

void TBenchSpeedBars::Build()
{
    const QString category = LngText(33043).remove(QLatin1Char('&'));
    for (const TBenchCommand& c : kCommands) {
        // Each item is owned by the main form. Its click prints the command number and forwards it
        // to onCommand_ only if a callback was given.
        auto* item = new TSpeedButtonItem(main_);
        item->SetCommand(c.command);
        item->SetGroup(c.textId);
        item->SetTextId(c.textId);
        item->OnClick = TNotifyEvent::FromFunction([this, n = c.command](TObject*) {
            Say(QStringLiteral("command %1").arg(n));
            if (onCommand_)
                onCommand_(n);
        });
        // The handler and the text id are kept per command for FindCommand.
        handlers_[c.command] = item->OnClick;
        groups_[c.command] = c.textId;
        main_->AddSpeedBarCommand(category, item);
    }
    // The bars sit at x 10 and x 200, and their numbers are both command numbers and image
    // indexes.
    AddBar(QStringLiteral("SpeedBar1"), QStringLiteral("File"), {1, 4, 6}, 10);
    AddBar(QStringLiteral("SpeedBar2"), QStringLiteral("Print"), {11, 12}, 200);
    properties_ = new TMPanel(main_, strip_);
    properties_->SetName(QStringLiteral("pnlEditors"));
    properties_->SetTabCaption(LngText(33157).remove(QLatin1Char('&')));
    properties_->SetMaximize(true);
    properties_->SetMinWidth(150);
    // The panel's height matches the strip's button height, like the bars.
    properties_->setGeometry(400, 0, 150, strip_->ButtonHeight());
    auto* label = new QLabel(properties_);
    label->setObjectName(QStringLiteral("lbNoControls"));
    label->setGeometry(8, 6, 300, 20);
    // Runs only after all panels exist, so that it lays out the full set.
    strip_->Rearrange();
    SetSpeedHints();
}

TMSpeedPanel* TBenchSpeedBars::AddBar(const QString& name, const QString& caption, std::initializer_list<int> commands,
                                      int left)
{
    auto* panel = new TMSpeedPanel(main_, strip_);
    panel->SetName(name);
    panel->SetTabCaption(caption);
    panel->SetPopUpMenu(menu_.Get());
    TToolBar* bar = panel->CreateToolBar();
    bar->SetImages(images_.Get());
    // Buttons line up left to right, each one pixel after the previous button's width.
    int x = 0;
    for (int command : commands) {
        auto* button = new TToolButton(main_);
        button->SetImageIndex(command);
        button->SetLeft(x);
        button->SetParent(bar);
        // A command that Build did not register gets a default-constructed TLumCommandInfo.
        const TLumCommandInfo info = FindCommand(command);
        button->OnClick = info.onClick;
        button->SetTag(info.tag);
        button->SetEnabled(info.enabled);
        x += button->Width() + 1;
    }
    panel->setGeometry(left, 0, 100, strip_->ButtonHeight());
    panel->AdjustWidth();
    return panel;
}

TLumCommandInfo TBenchSpeedBars::FindCommand(int command) const
{
    if (!handlers_.contains(command))
        return {};
    // The tag packs the text id and the command as textId * 1000 + command: 33045 * 1000 + 1 =
    // 33045001. Build fills handlers_ and groups_ together, so a key found in one is in the other.
    return {groups_[command] * 1000 + command, handlers_[command], true};
}

void TBenchSpeedBars::SetSpeedHints()
{
    for (TComponent* c : main_->ComponentList())
        if (auto* b = dynamic_cast<TToolButton*>(c); b && b->Tag() / 1000 > 0) {
            b->SetHint(LngText(b->Tag() / 1000 + 1));
            // Whether hints show follows the program settings at the time of the call.
            b->SetShowHint(ProgramSettings().speedHints);
        }
}

// One line: each bar's caption, whether it floats, and its buttons' command
// numbers (separators as "|").
void TBenchSpeedBars::SaveSpeedBars()
{
    // Prints, for example, "File=1,4,6; Print=11,12", with "(floating)" after the caption of a
    // floating bar; hidden buttons are left out.
    QStringList bars;
    for (TMSpeedPanel* panel : SpeedPanelsOf(main_)) {
        QStringList buttons;
        if (TToolBar* bar = panel->ToolBar())
            for (TToolButton* b : bar->Buttons())
                if (b->Visible())
                    buttons << (b->IsSeparator() ? QStringLiteral("|") : QString::number(b->ImageIndex()));
        bars << QStringLiteral("%1%2=%3").arg(panel->TabCaption(),
                                              panel->Floating() ? QStringLiteral("(floating)") : QString(),
                                              buttons.join(QLatin1Char(',')));
    }
    Say(QStringLiteral("SaveSpeedBars ") + bars.join(QStringLiteral("; ")));
}

void TBenchSpeedBars::ShowEditor()
{
    // Below the strip, so it covers none of the bars.
    TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::ShowEditor(main_, window_);
    // The editor is placed 600 pixels right of the window's left edge and 150 below its bottom
    // edge.
    if (window_)
        editor->move(window_->frameGeometry().left() + 600, window_->frameGeometry().bottom() + 150);
}

// Where the speed bars, their grips and tabs and the editor's parts are.
void TBenchSpeedBars::ReportPlaces()
{
    // The begin and end lines bracket the report, so a reader knows when it is complete.
    Say(QStringLiteral("places begin"));
    for (TMSpeedPanel* panel : SpeedPanelsOf(main_)) {
        const QString caption = panel->TabCaption();
        if (TFormHost* host = panel->BarHost()) {
            // Each bar host reports its start and end at mid height, plus a point 5 by 8 pixels
            // into its first button.
            Place(QStringLiteral("bar:") + caption, host, QPoint(0, host->height() / 2));
            Place(QStringLiteral("barend:") + caption, host, QPoint(host->width() - 1, host->height() / 2));
            if (TToolBar* bar = panel->ToolBar(); bar && !bar->Buttons().empty())
                Place(QStringLiteral("button1:") + caption, host,
                      QPoint(bar->Buttons()[0]->Left() + 5, bar->Buttons()[0]->Top() + 8));
        }
        // Only docked panels have a grip, reported 5 pixels left of the panel's edge.
        if (!panel->Floating())
            Place(QStringLiteral("grip:") + caption, panel, QPoint(-5, panel->height() / 2));
    }
    // Each strip tab is reported at its centre, and entries without a panel are skipped.
    if (strip_)
        for (const TTabEntry& tab : strip_->TabTable())
            if (const TMPanel* panel = strip_->PanelByIndex(tab.childIndex))
                Place(QStringLiteral("tab:") + panel->TabCaption(), strip_,
                      QPoint(tab.left + tab.width / 2, tab.top + strip_->TabHeight() / 2));
    // Of the window's children, only widgets named EditorButton or RefuseDock are reported.
    if (window_)
        for (auto* w : window_->findChildren<QWidget*>())
            if (w->objectName() == QLatin1String("EditorButton") || w->objectName() == QLatin1String("RefuseDock"))
                Place(QStringLiteral("btn:") + w->objectName(), w, w->rect().center());
    // Editor rows, tabs and buttons are reported only while an editor is open.
    if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::Current()) {
        for (int i = 0; i < editor->Commands->count(); ++i) {
            const QRect r = editor->Commands->visualItemRect(editor->Commands->item(i));
            Place(QStringLiteral("row:") + editor->Commands->item(i)->text(), editor->Commands->viewport(), r.center());
        }
        QTabBar* tabs = editor->Pages->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            Place(QStringLiteral("tab:") + tabs->tabText(i), tabs, tabs->tabRect(i).center());
        for (QPushButton* b : {editor->btnAddToolbar, editor->btnClose})
            Place(QStringLiteral("btn:") + b->objectName(), b, b->rect().center());
    }
    Say(QStringLiteral("places end"));
}

}  // namespace lum
