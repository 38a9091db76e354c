// A main window for trying the speed bars by hand or by script: a tool strip
// with the bars "File" (New, Open, Save) and "Print" (Print, Preview) and a
// plain property panel, a button that opens the speed-bar editor, and a
// check box that makes the strip refuse to dock floating bars back. Every
// command run and every SaveSpeedBars is written to standard output, one
// line each, for the script to read; F2 writes where the things a script
// clicks and drags are on the screen ("place NAME X Y" between "places
// begin" and "places end").
#include "designer/lum_form.h"
#include "designer/palette_registry.h"
#include "designer/popup_menu.h"
#include "designer/speed_button_item.h"
#include "designer/ui/speed_bar_editor.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "shell/ui/desktop_start_up.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace lum {
namespace {

// One bench command: textId serves as caption text, group and hint base; letter and colour draw
// its glyph.
struct TBenchCommand {
    int textId;
    int command;
    QChar letter;
    QColor color;
};

// Caption text ids and command numbers as the main window's command table has them.
const TBenchCommand kCommands[] = {{33045, 1, 'N', QColor(40, 120, 200)},
                                   {33051, 4, 'O', QColor(200, 150, 30)},
                                   {33055, 6, 'S', QColor(40, 160, 80)},
                                   {33069, 11, 'P', QColor(150, 60, 160)},
                                   {33067, 12, 'V', QColor(200, 60, 60)}};

// Flushes after each line so a script reading through a pipe gets it at once; standard output to a
// pipe is otherwise buffered in blocks.
void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

QImage Glyph(QChar letter, const QColor& color)
{
    // Filled with the key colour first so the margin around the square keeps it, including the
    // bottom-left pixel (0, 23) that names it.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));  // the transparent colour (bottom-left pixel)
    QPainter p(&image);
    p.setBrush(color);
    p.setPen(color.darker());
    // With a pen, the 19 by 19 rect covers pixels 2 to 21, leaving a 2-pixel key-coloured margin
    // on every side.
    p.drawRect(QRect(2, 2, 19, 19));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRect(2, 2, 20, 19), Qt::AlignCenter, QString(letter));
    return image;
}

class TBenchMainForm : public TCustomLumForm {
public:
    // Registers one speed-button item per command and fills the image list; strip_ and window_
    // stay null until Build.
    TBenchMainForm() : TCustomLumForm(nullptr, nullptr)
    {
        SetName(QStringLiteral("BenchMain"));
        // Every '&' is removed from text 33043 before it becomes the category.
        const QString category = LngText(33043).remove(QLatin1Char('&'));
        for (const TBenchCommand& c : kCommands) {
            auto* item = new TSpeedButtonItem(this);
            item->SetCommand(c.command);
            item->SetGroup(c.textId);
            item->SetTextId(c.textId);
            // The lambda captures the command number by value, so each item prints its own number.
            item->OnClick =
                TNotifyEvent::FromFunction([n = c.command](TObject*) { Say(QStringLiteral("command %1").arg(n)); });
            // Kept by command so FindCommand can give toolbar buttons the same handler as the
            // item.
            handlers_[c.command] = item->OnClick;
            groups_[c.command] = c.textId;
            AddSpeedBarCommand(category, item);
        }
        // The image index is the command number.
        for (int i = 0; i <= 12; ++i) {
            const TBenchCommand* c = nullptr;
            for (const TBenchCommand& k : kCommands)
                if (k.command == i)
                    c = &k;
            // Commands 1, 4, 6, 11 and 12 get their glyphs; indices 0, 2, 3, 5 and 7 to 10 get a
            // grey blank, 13 images in all, so every command number up to 12 is a valid index.
            images_.AddMasked(c ? Glyph(c->letter, c->color) : Glyph(QChar(' '), QColor(200, 200, 200)));
        }
        // The lambda reads window_ when clicked, so the item opens the editor over the window
        // Build was given.
        menu_.Add({QStringLiteral("Speedbar editor"), 0, true, true,
                   [this](const TLumMenuItem&) { TfrmSpeedBarEditor::ShowEditor(this, window_); }});
    }

    // The form has no commands of its own to enable or disable, no insert mode, and creates
    // nothing for a palette drop.
    void DisableFormCommands() override {}
    void DisableCommands() override {}
    void EnableFormCommands() override {}
    void EnableCommands() override {}
    bool IsInsertMode() override { return false; }
    TComponent* DropPaletteComponent(TComponent*, TWinControl*, int, int) override { return nullptr; }
    // The strip from Build; null before it.
    QObject* GetSpeedBarDockParent() override { return strip_; }
    TLumImageList* GetSpeedBarImages() override { return &images_; }
    TLumPopupMenu* GetSpeedBarPopupMenu() override { return &menu_; }
    // Unknown commands give a default info; known ones a tag of group times 1000 plus command,
    // e.g. Open: 33051 × 1000 + 4 = 33051004.
    TLumCommandInfo FindCommand(int command) override
    {
        if (!handlers_.contains(command))
            return {};
        return {groups_[command] * 1000 + command, handlers_[command], true};
    }
    void SetSpeedHints() override
    {
        // Reverses FindCommand's tag: 33051004 / 1000 = 33051, so the hint is text 33052; tags
        // below 1000, such as 0, are skipped.
        for (TComponent* c : ComponentList())
            if (auto* b = dynamic_cast<TToolButton*>(c); b && b->Tag() / 1000 > 0) {
                b->SetHint(LngText(b->Tag() / 1000 + 1));
                b->SetShowHint(ProgramSettings().speedHints);
            }
    }
    // One line: each bar's caption, whether it floats, and its buttons'
    // command numbers (separators as "|").
    void SaveSpeedBars() override
    {
        QStringList bars;
        for (TMSpeedPanel* panel : SpeedPanelsOf(this)) {
            QStringList buttons;
            // Hidden buttons are skipped; a button's image index is its command number, as AddBar
            // sets it.
            if (TToolBar* bar = panel->ToolBar())
                for (TToolButton* b : bar->Buttons())
                    if (b->Visible())
                        buttons << (b->IsSeparator() ? QStringLiteral("|") : QString::number(b->ImageIndex()));
            // E.g. "File=1,4,6" for the docked File bar and "Print(floating)=11,12" once it
            // floats, joined by "; ".
            bars << QStringLiteral("%1%2=%3").arg(panel->TabCaption(),
                                                  panel->Floating() ? QStringLiteral("(floating)") : QString(),
                                                  buttons.join(QLatin1Char(',')));
        }
        Say(QStringLiteral("SaveSpeedBars ") + bars.join(QStringLiteral("; ")));
    }

    TMSpeedPanel* AddBar(const QString& name, const QString& caption, std::initializer_list<int> commands, int left)
    {
        // Each bar is a panel in the strip with its own toolbar, sharing the form's image list and
        // popup menu.
        auto* panel = new TMSpeedPanel(this, strip_);
        panel->SetName(name);
        panel->SetTabCaption(caption);
        panel->SetPopUpMenu(&menu_);
        TToolBar* bar = panel->CreateToolBar();
        bar->SetImages(&images_);
        int x = 0;
        // Buttons run left to right, each starting one pixel past the previous one's width.
        for (int command : commands) {
            auto* button = new TToolButton(this);
            button->SetImageIndex(command);
            button->SetLeft(x);
            button->SetParent(bar);
            const TLumCommandInfo info = FindCommand(command);
            // Handler and tag come from FindCommand, so a clicked button prints the same line as
            // its item and SetSpeedHints can find its hint.
            button->OnClick = info.onClick;
            button->SetTag(info.tag);
            x += button->Width() + 1;
        }
        // The panel is as high as the strip's buttons; AdjustWidth then runs on the 100-pixel
        // width set here.
        panel->setGeometry(left, 0, 100, strip_->ButtonHeight());
        panel->AdjustWidth();
        return panel;
    }

    // Stores the window and strip that AddBar and the menu item need, adds bars at x 10 and 200
    // and a property panel at 400, then rearranges the strip and sets hints, which reads the tags
    // the buttons just got.
    void Build(QWidget* window, TPanelManager* strip)
    {
        window_ = window;
        strip_ = strip;
        AddBar(QStringLiteral("SpeedBar1"), QStringLiteral("File"), {1, 4, 6}, 10);
        AddBar(QStringLiteral("SpeedBar2"), QStringLiteral("Print"), {11, 12}, 200);
        auto* properties = new TMPanel(this, strip);
        properties->SetName(QStringLiteral("pnlEditors"));
        properties->SetTabCaption(QStringLiteral("Properties"));
        // The property panel may maximise and keeps at least 150 pixels.
        properties->SetMaximize(true);
        properties->SetMinWidth(150);
        properties->setGeometry(400, 0, 150, strip->ButtonHeight());
        auto* label = new QLabel(QStringLiteral("No control selected"), properties);
        label->setGeometry(8, 6, 200, 20);
        strip->Rearrange();
        SetSpeedHints();
    }

private:
    // Filled in the constructor, keyed by command number, read by FindCommand.
    QMap<int, TNotifyEvent> handlers_;
    QMap<int, int> groups_;
    TLumImageList images_;
    TLumPopupMenu menu_;
    QWidget* window_ = nullptr;
    TPanelManager* strip_ = nullptr;
};

void Place(const QString& name, const QWidget* widget, QPoint local)
{
    // Missing or hidden widgets are left out, so each reported place is of a visible widget.
    if (!widget || !widget->isVisible())
        return;
    // Global coordinates, so a script can click there directly.
    const QPoint g = widget->mapToGlobal(local);
    Say(QStringLiteral("place %1 %2 %3").arg(name).arg(g.x()).arg(g.y()));
}

// Where the speed bars, their grips and the editor's parts are.
void ReportPlaces(TBenchMainForm* main, QWidget* window)
{
    Say(QStringLiteral("places begin"));
    for (TMSpeedPanel* panel : SpeedPanelsOf(main)) {
        const QString caption = panel->TabCaption();
        // Only bars with a host get bar, barend and button1 places: the host's left and right
        // edges at mid height, and 5 by 8 pixels into the first button.
        if (TFormHost* host = panel->BarHost()) {
            Place(QStringLiteral("bar:") + caption, host, QPoint(0, host->height() / 2));
            Place(QStringLiteral("barend:") + caption, host, QPoint(host->width() - 1, host->height() / 2));
            if (TToolBar* bar = panel->ToolBar(); bar && !bar->Buttons().empty())
                Place(QStringLiteral("button1:") + caption, host,
                      QPoint(bar->Buttons()[0]->Left() + 5, bar->Buttons()[0]->Top() + 8));
        }
        // A docked panel's grip is reported 5 pixels left of the panel's own left edge at mid
        // height.
        if (!panel->Floating())
            Place(QStringLiteral("grip:") + caption, panel, QPoint(-5, panel->height() / 2));
    }
    // Each tab's centre in the strip, named by the caption of the panel it selects.
    if (auto* strip = qobject_cast<TPanelManager*>(main->GetSpeedBarDockParent()))
        for (const TTabEntry& tab : strip->TabTable())
            if (const TMPanel* panel = strip->PanelByIndex(tab.childIndex))
                Place(QStringLiteral("tab:") + panel->TabCaption(), strip,
                      QPoint(tab.left + tab.width / 2, tab.top + strip->TabHeight() / 2));
    for (auto* w : window->findChildren<QWidget*>())
        if (w->objectName() == QLatin1String("EditorButton") || w->objectName() == QLatin1String("RefuseDock"))
            Place(QStringLiteral("btn:") + w->objectName(), w, w->rect().center());
    // The editor's rows, page tabs and buttons are listed only while it is open.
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

}  // namespace
}  // namespace lum

int main(int argc, char** argv)
{
    using namespace lum;
    QApplication app(argc, argv);
    StartUpDesktop();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Speed bar bench"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new TPanelManager(&window);
    // 34-pixel buttons and 16-pixel tabs; Build takes the panels' height from the button height.
    strip->SetPanelKind(pkVeltrix);
    strip->SetButtonHeight(34);
    strip->SetTabHeight(16);
    strip->SetTabHighLight(true);
    layout->addWidget(strip);
    auto* controls = new QHBoxLayout;
    auto* editorButton = new QPushButton(QStringLiteral("Speedbar editor..."), &window);
    editorButton->setObjectName(QStringLiteral("EditorButton"));
    auto* refuse = new QCheckBox(QStringLiteral("Refuse docking"), &window);
    refuse->setObjectName(QStringLiteral("RefuseDock"));
    controls->addWidget(editorButton);
    controls->addWidget(refuse);
    controls->addStretch(1);
    layout->addLayout(controls);
    layout->addStretch(1);

    // The form is created once the strip exists, since Build parents its panels to it.
    auto* main = new TBenchMainForm;
    window.resize(900, 260);
    window.move(0, 0);
    // The strip starts 900 wide and 10 high before Build adds the panels.
    strip->resize(900, 10);
    main->Build(&window, strip);
    // canDo comes by reference: only dock actions are refused, only while the box is checked, and
    // every action is printed with the decision.
    strip->OnPanelAction = [refuse](TMPanel* panel, int action, bool& canDo) {
        if (action == kPanelActionDock && refuse->isChecked())
            canDo = false;
        Say(QStringLiteral("panel action %1 on %2: %3")
                .arg(action)
                .arg(panel->TabCaption(), canDo ? QStringLiteral("allowed") : QStringLiteral("refused")));
    };
    // The lambda captures main and window by reference; both live until main returns, after exec.
    QObject::connect(editorButton, &QPushButton::clicked, &window, [&] {
        // Below the strip, so it covers none of the bars.
        TfrmSpeedBarEditor::ShowEditor(main, &window)->move(250, 400);
    });
    // Application-wide, so F2 also works while the editor window has focus.
    auto* where = new QShortcut(QKeySequence(Qt::Key_F2), &window);
    where->setContext(Qt::ApplicationShortcut);
    QObject::connect(where, &QShortcut::activated, &window, [&] { ReportPlaces(main, &window); });
    window.show();
    const int status = app.exec();
    // After the event loop ends, an editor still open is deleted before the main form is freed.
    if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::Current())
        delete editor;
    main->Free();
    return status;
}
