/*
 * Runs the designer's main window: a strip along the top of the screen with the menu bar, a status
 * label and a panel manager holding the component bar and the property panel. TfrmLumeno is the
 * form side and TLumenoWindow the Qt window. The window forwards activation, mouse entry, moves,
 * resizes and close to the form. The form keeps its own bounds in step with the window frame and
 * pushes design forms below it. TDesignFormKeys watches key presses application-wide so that a
 * design form's keys reach the main menu's shortcuts. BeforeDestruction cuts these links before
 * the base form tears down.
 */
#include "shell/ui/main_window.h"

#include "designer/design_form.h"
#include "designer/designer.h"
#include "designer/ui/panel_manager.h"
#include "designer/ui/prop_editor.h"
#include "designer/ui/speed_bar_editor.h"
#include "designer/ui/speed_panel.h"
#include "designer/ui/vcl_bar.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/controls/shortcuts.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/ui/menu_peers.h"
#include "framework/controls/ui/qt_events.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/command_line.h"
#include "shell/document_commands.h"
#include "shell/ui/command_glyphs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace lum {

LUM_REGISTER(TfrmLumeno)

namespace {

// The bevel under the tool strip.
constexpr int kBevelHeight = 2;
// The property panel's height with no editors on it.
constexpr int kEmptyEditorsHeight = 40;
// What the property panel says while nothing is selected.
constexpr int kTextNoControls = 33155;

// The property panel's first edit box, depth first; nullptr when none.
QLineEdit* FirstEditBox(QWidget* container)
{
    // Depth first in child order: a nested box inside an earlier child wins over a later direct
    // child.
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit;
        if (QLineEdit* edit = FirstEditBox(widget))
            return edit;
    }
    return nullptr;
}

QRect ScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024 x 768 area is assumed.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Keys pressed on a design form's window reach the main menu's shortcuts,
// as they would on the main window (where the menu bar takes them).
class TDesignFormKeys : public QObject {
public:
    TDesignFormKeys(TfrmLumeno* main, QObject* parent) : QObject(parent), main_(main)
    {
        // Installed on the application, it sees key presses for every widget, including those in
        // the design forms' own windows.
        qApp->installEventFilter(this);
    }
    // After Detach, the filter lets every event pass untouched.
    void Detach() { main_ = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !main_ || !watched->isWidgetType())
            return false;
        bool taken = false;
        try {
            // True means a main-menu item ran, and the key goes no further.
            taken = main_->DesignFormShortCut(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
        } catch (...) {
            ShowCurrentException();
            // An exception must not leave the filter into Qt's event loop. It is shown, and the
            // key is treated as taken so it is not handled a second time.
            taken = true;
        }
        return taken;
    }

private:
    TfrmLumeno* main_;
};

}  // namespace

// ---- TfrmLumeno

TfrmLumeno::TfrmLumeno(TComponent* owner)
    : TCustomLumForm(owner, std::make_unique<TLumDesigner>()), scheme_(std::make_unique<TCommandScheme>(this)),
      runner_(std::make_unique<TReportRunner>([this] { return static_cast<TComponent*>(ActiveDesignForm()); }))
{
    SetName(QStringLiteral("frmLumeno"));
    // The menu images are filled before the parts are made, so menus and speed bars built
    // afterwards find them.
    MakeGlyphs();
    window_ = new TLumenoWindow(this);
    // Hints show wherever the mouse rests, also while a design form is the
    // active window.
    window_->setAttribute(Qt::WA_AlwaysShowToolTips);
    MakeParts();
    SetHandlers();
    designFormKeys_ = new TDesignFormKeys(this, window_);
    // Made after MakeParts, since its notices go to the status label made there.
    printListener_ = std::make_unique<TPrintListener>([this](const QString& notice) { ShowStatus(notice); });

    // FormCreate.
    scheme_->BuildLanguageItems();
    // Wrapping needs the language items that were just built.
    WrapLanguageItems();
    LanguageInit();
    UpdateCaption();
    DisableFormCommands();
    // Edit commands depend on what has focus. The connection is kept so that BeforeDestruction can
    // cut it.
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, window_, [this] { UpdateEditMenu(); });
    const QRect screen = ScreenGeometry();
    // The form spans the screen's width and is exactly as tall as the strip.
    SetBounds(0, 0, screen.width(), FixedHeight());
}

TfrmLumeno::~TfrmLumeno() = default;

void TfrmLumeno::BeforeDestruction()
{
    if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::Current())
        editor->close();
    menuMirror_.reset();
    printListener_.reset();
    // The filter belongs to the window, so the guarded pointer may already be empty. Detaching
    // keeps late key presses from calling this form.
    if (auto* keys = static_cast<TDesignFormKeys*>(designFormKeys_.data()))
        keys->Detach();
    QObject::disconnect(focusWatch_);
    if (window_)
        window_->Detach();
    TCustomLumForm::BeforeDestruction();
}

void TfrmLumeno::MakeParts()
{
    auto* central = new QWidget(window_);
    auto* column = new QVBoxLayout(central);
    // The bottom margin leaves room for the bevel under the strip.
    column->setContentsMargins(0, 0, 0, kBevelHeight);
    column->setSpacing(0);

    // The window's menu bar mirrors the scheme's main menu; GetViewMenu and other lookups go
    // through this mirror.
    menuMirror_ = std::make_unique<TMenuMirror>(scheme_->MainMenu(), window_->menuBar());
    // Where the last print went, right of the menus.
    lbStatus_ = new QLabel(window_->menuBar());
    lbStatus_->setObjectName(QStringLiteral("lbStatus"));
    lbStatus_->setContentsMargins(8, 0, 8, 0);
    window_->menuBar()->setCornerWidget(lbStatus_, Qt::TopRightCorner);

    panelManager_ = new TPanelManager(central);
    panelManager_->setObjectName(QStringLiteral("PanelManager"));
    panelManager_->SetPanelKind(pkVeltrix);
    panelManager_->SetButtonHeight(kStripRowHeight);
    panelManager_->SetTabHeight(16);
    panelManager_->SetTabHighLight(true);
    panelManager_->OnPanelAction = [this](TMPanel*, int action, bool& canDo) {
        // For actions 1, 3, 5 and 6 the window refits its height and the action is allowed. For
        // any other action, canDo is left as it came.
        if (action == 1 || action == 3 || action == 5 || action == 6) {
            FitHeight();
            canDo = true;
        }
    };
    panelManager_->OnResize = [this](TPanelManager*) { FitHeight(); };
    column->addWidget(panelManager_);
    window_->setCentralWidget(central);

    // The component bar: a page per palette page.
    mpVCL_ = new TMPanel(this, panelManager_);
    mpVCL_->SetName(QStringLiteral("mpVCL"));
    mpVCL_->SetBevelOuter(bvNone);
    mpVCL_->SetMinWidth(300);
    mpVCL_->SetPopUpMenu(scheme_->MenuVCL());
    vclPages_ = new QTabWidget(mpVCL_);
    vclPages_->setObjectName(QStringLiteral("VCLPages"));
    vclPages_->setDocumentMode(true);
    vclPages_->setGeometry(2, 0, 700, 2 * kStripRowHeight);
    // Both panels start two strip rows high; the panel manager arranges them from there.
    mpVCL_->setGeometry(360, 0, 704, 2 * kStripRowHeight);

    // The property editors' panel; while it holds no editors it says that
    // nothing is selected.
    pnlEditors_ = new TMPanel(this, panelManager_);
    pnlEditors_->SetName(QStringLiteral("pnlEditors"));
    pnlEditors_->SetMaximize(true);
    pnlEditors_->SetMinWidth(150);
    pnlEditors_->setGeometry(1070, 0, 200, 2 * kStripRowHeight);
    lbNoControls_ = new QLabel(pnlEditors_);
    lbNoControls_->setObjectName(QStringLiteral("lbNoControls"));
    lbNoControls_->setGeometry(8, 6, 400, 24);
}

void TfrmLumeno::MakeGlyphs()
{
    // A glyph per command number (its image index); the menus and the
    // speed bars share them.
    TImageList* menuImages = scheme_->MenuImages();
    menuImages->SetSize(kPaletteImageSize, kPaletteImageSize);
    // Glyphs are added in order from 0, so on an empty list each glyph's index is its command
    // number.
    for (int command = 0; command <= kLastCommandGlyph; ++command)
        menuImages->Add(CommandGlyph(command, kPaletteImageSize));
}

void TfrmLumeno::WrapLanguageItems()
{
    // A language chosen puts its texts on every part at once.
    TMenuItem* language = Item(QStringLiteral("miLanguage"));
    for (int i = 0; i < language->Count(); ++i) {
        TMenuItem* item = language->Items(i);
        // The item's own handler is kept and run first; LanguageInit then relabels every part with
        // the chosen language.
        const TNotifyEvent chosen = item->OnClick;
        item->OnClick = TNotifyEvent::FromFunction([this, chosen](TObject* sender) {
            if (chosen)
                chosen(sender);
            LanguageInit();
        });
    }
}

void TfrmLumeno::LanguageInit()
{
    // Closed first, because the speed bar catalogue is cleared and rebuilt below.
    if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::Current())
        editor->close();
    ClearSpeedBarCatalogue();
    scheme_->InitLanguage();
    scheme_->BuildSpeedBarCatalogue(
        [this](const QString& category, TSpeedButtonItem* item) { AddSpeedBarCommand(category, item); });
    QFont bold = lbNoControls_->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lbNoControls_->setFont(bold);
    lbNoControls_->setText(LngText(kTextNoControls));
    // The '&' accelerator marks are dropped, since tab captions show the text as it is.
    pnlEditors_->SetTabCaption(LngText(33157).remove(u'&'));
    mpVCL_->SetTabCaption(LngText(33111).remove(u'&'));
    BuildComponentBar();
    SetSpeedHints();
    UpdateCaption();
}

int TfrmLumeno::FixedHeight() const
{
    // Before the window and panel manager exist, the height is 0.
    if (!window_ || !panelManager_)
        return 0;
    const int menu = window_->menuBar()->sizeHint().height();
    // The strip is never less than two rows, and the bevel is added. A 24-pixel menu bar with a
    // panel hint of 60 gives 24 + 60 + 2 = 86.
    const int strip = std::max(panelManager_->sizeHint().height(), 2 * kStripRowHeight);
    return menu + strip + kBevelHeight;
}

void TfrmLumeno::FitHeight()
{
    if (!window_)
        return;
    window_->setFixedHeight(FixedHeight());
}

// ---- operations

QObject* TfrmLumeno::GetViewMenu()
{
    // Null until the mirror exists or when the View item has no action.
    QAction* action = menuMirror_ ? menuMirror_->ActionOf(Item(QStringLiteral("miView"))) : nullptr;
    return action ? action->menu() : nullptr;
}

void TfrmLumeno::UpdateCaption()
{
    TCustomLumForm::UpdateCaption();
    if (window_)
        window_->setWindowTitle(Caption());
}

void TfrmLumeno::BuildComponentBar()
{
    if (!vclPages_)
        return;
    lum::BuildComponentBar(vclPages_);
    mpVCL_->SetBevelOuter(bvNone);
}

void TfrmLumeno::UpdateCommands(const TFormCommands& commands, bool enabled)
{
    // The third argument says whether there are recent reports to reopen.
    scheme_->UpdateCommands(commands, enabled, !RecentFiles(rkReports).isEmpty());
}

// The form-only and the general variants do the same here: each acts on all form commands.
void TfrmLumeno::DisableFormCommands() { UpdateCommands(AllFormCommands(), false); }

void TfrmLumeno::DisableCommands() { UpdateCommands(AllFormCommands(), false); }

void TfrmLumeno::EnableFormCommands() { UpdateCommands(AllFormCommands(), true); }

void TfrmLumeno::EnableCommands() { UpdateCommands(AllFormCommands(), true); }

bool TfrmLumeno::IsInsertMode() { return vclPages_ && lum::IsInsertMode(vclPages_); }

TComponent* TfrmLumeno::DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y)
{
    auto* page = vclPages_ ? dynamic_cast<TLumVCLBar*>(vclPages_->currentWidget()) : nullptr;
    const QString className = GetSelectedPaletteClass(page);
    const TMetaClass* meta = className.isEmpty() ? nullptr : FindLumComponentClass(className);
    // No class selected, an unknown class, or one that cannot be created: the user hears a beep
    // and nothing is dropped.
    if (!meta || !meta->CanCreate()) {
        Ui().Beep();
        return nullptr;
    }
    auto* component = dynamic_cast<TComponent*>(meta->Create(owner));
    // Only controls get a parent and a place. They keep their own size, and other components are
    // only owned.
    if (auto* control = dynamic_cast<TControl*>(component)) {
        control->SetParent(parent);
        control->SetBounds(x, y, control->Width(), control->Height());
    }
    ResetPaletteArrow(page);
    return component;
}

void TfrmLumeno::UpdatePropertyPanel()
{
    TCustomLumForm::UpdatePropertyPanel();
    if (TCustomLumDesignForm* form = ActiveDesignForm(); form && pnlEditors_) {
        // SelFirst comes before SelNext, which gives what the editors are shown for.
        form->SelFirst();
        ShowPropEditors(form->SelNext(), pnlEditors_, [this](TLumPropEditor* editor) { ApplyToSelection(editor); });
        // Without editors the panel keeps the room its label needs.
        if (!pnlEditors_->findChild<TLumPropEditor*>(QString(), Qt::FindDirectChildrenOnly))
            pnlEditors_->resize(pnlEditors_->width(), kEmptyEditorsHeight);
        // Docked, the strip takes as many rows as the editors need.
        if (!pnlEditors_->Floating() && panelManager_) {
            const int unit = PanelRowUnit(panelManager_->PanelKind(), panelManager_->ButtonHeight());
            // Rounded up to whole rows. With a 20-pixel unit, a 45-pixel panel gives (45 + 19) /
            // 20 = 3 rows, or 60 pixels.
            const int rows = (pnlEditors_->height() + unit - 1) / std::max(unit, 1);
            pnlEditors_->resize(pnlEditors_->width(), std::max(rows, 1) * unit);
            panelManager_->Rearrange();
        }
    }
    if (pnlEditors_) {
        // The label itself is one of the panel's controls.
        const auto controls = pnlEditors_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (lbNoControls_)
            lbNoControls_->setVisible(controls.size() < 2);
        // Floating, its window takes the panel's size (a fixed one stays fixed).
        if (QWidget* floatWindow = pnlEditors_->Floating() ? pnlEditors_->FloatWindow() : nullptr) {
            if (pnlEditors_->FloatSizeable())
                floatWindow->resize(pnlEditors_->size());
            else
                floatWindow->setFixedSize(pnlEditors_->size());
        }
    }
    // Resizing the panel may change the strip's height, so placement and height are refit
    // afterwards.
    ApplyPlacementRule();
}

void TfrmLumeno::ClearPropertyPanel()
{
    TCustomLumForm::ClearPropertyPanel();
    if (!pnlEditors_)
        return;
    // No component and no callback: every editor is removed.
    ShowPropEditors(nullptr, pnlEditors_, {});
    pnlEditors_->resize(pnlEditors_->width(), kEmptyEditorsHeight);
    if (lbNoControls_)
        lbNoControls_->setVisible(true);
}

void TfrmLumeno::ApplyToSelection(TLumPropEditor* editor) { ApplyEditorToSelection(ActiveDesignForm(), editor); }

bool TfrmLumeno::HandKeyToPropertyPanel(uint16_t key, TShiftState shift)
{
    QLineEdit* edit = pnlEditors_ ? FirstEditBox(pnlEditors_) : nullptr;
    if (!edit)
        return false;
    edit->setFocus(Qt::OtherFocusReason);
    // The design form's key code and shift state become a Qt key. A qtKey of 0 means only focus
    // moves and no key is sent.
    const TQtKeyStroke stroke = QtKeyStrokeOf(key, shift.Contains(ssShift));
    if (stroke.qtKey != 0) {
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ShiftModifier, shift.Contains(ssShift));
        modifiers.setFlag(Qt::ControlModifier, shift.Contains(ssCtrl));
        modifiers.setFlag(Qt::AltModifier, shift.Contains(ssAlt));
        modifiers.setFlag(Qt::KeypadModifier, stroke.keypad);
        // Posted: the key arrives once the design form's own handling is done.
        QTimer::singleShot(0, edit, [edit = QPointer<QLineEdit>(edit), stroke, modifiers] {
            if (!edit)
                return;
            QKeyEvent press(QEvent::KeyPress, stroke.qtKey, modifiers, stroke.text);
            QCoreApplication::sendEvent(edit, &press);
        });
    }
    if (window_)
        window_->activateWindow();
    // True whenever an edit box exists, even when the key could not be translated.
    return true;
}

void TfrmLumeno::AddRecentFile(int kind, bool remove, const QString& name)
{
    TCustomLumForm::AddRecentFile(kind, remove, name);
    // The reopen menu is rebuilt from the new list.
    RebuildReopenMenu(*this, Item(QStringLiteral("miReOpen")));
    // No commands are given; the call only passes the recent-reports state again, which may have
    // changed.
    UpdateCommands({}, false);
}

void TfrmLumeno::UpdateEditMenu()
{
    const TCustomLumDesignForm* form = ActiveDesignForm();
    const int state = form ? form->GetEditState() : kEditStateNone;
    // Each item is enabled by one bit of the edit state. A state of 9 sets bits 0 and 3, which
    // enables Copy and Cut only.
    static const std::pair<const char*, int> kBits[] = {{"miCut", 3},    {"miCopy", 0},       {"miPaste", 1},
                                                        {"miDelete", 2}, {"miSentToBack", 4}, {"miBringToFront", 5}};
    for (const auto& [name, bit] : kBits)
        Item(QLatin1String(name))->SetEnabled((state >> bit) & 1);
}

TPopupMenu* TfrmLumeno::GetDesignPopupMenu()
{
    // The items of the last component go; the selection's own stay.
    TPopupMenu* menu = scheme_->ElPopUpMenu();
    TMenuItem* first = Item(QStringLiteral("FirstElement"));
    TMenuItem* root = menu->Items();
    // Items before FirstElement are deleted. If FirstElement is not at the root, every root item
    // goes.
    while (root->Count() > 0 && root->Items(0) != first)
        root->Delete(0);
    // Asked for when a control was right-clicked.
    first->SetVisible(true);
    return menu;
}

QObject* TfrmLumeno::GetSpeedBarDockParent() { return panelManager_; }

TLumCommandInfo TfrmLumeno::FindCommand(int command) { return scheme_->FindCommand(command); }

void TfrmLumeno::SetSpeedHints()
{
    scheme_->SetSpeedHints();
    // The check mark follows the saved setting.
    Item(QStringLiteral("miSpdHints"))->SetChecked(ProgramSettings().speedHints);
}

// ---- window life

void TfrmLumeno::FirstShow(const QStringList& arguments)
{
    // Only the first call acts; later shows return here.
    if (!firstShow_)
        return;
    firstShow_ = false;
    // The design forms go below the window as the desktop framed it.
    SyncBounds();
    const TCommandLine line = ParseCommandLine(arguments);
    for (const QString& missing : line.missing)
        std::fprintf(stderr, "qrlumeno: %s\n", qPrintable(NotAFileMessage(missing)));
    std::vector<TWeak<TComponent>> opened;
    for (const QString& file : line.files) {
        auto* form = dynamic_cast<TCustomLumDesignForm*>(lum::LumOpenFile(*this, file));
        // Only design forms that leave an active design form are kept, as weak references, for the
        // runs below.
        if (form && ActiveDesignForm())
            opened.emplace_back(form);
    }
    if (!line.preview && !line.print)
        return;
    // Each run waits for the ones before it, on the form it was asked for;
    // a form closed meanwhile gets none.
    const bool preview = line.preview;
    const auto post = [runner = runner_.get(), opened, preview] {
        for (const TWeak<TComponent>& form : opened)
            if (form)
                runner->PostRun(form.Get(), preview);
    };
    // A delay of 0 or less, or no window, posts the runs at once. Otherwise the timer belongs to
    // the window and dies with it.
    if (runDelay_ <= 0 || !window_)
        post();
    else
        QTimer::singleShot(runDelay_, window_, post);
}

bool TfrmLumeno::CloseQuery() { return lum::FormCloseQuery(*this); }

void TfrmLumeno::SetStayOnTop(bool on)
{
    stayOnTop_ = on;
    if (!window_)
        return;
    const bool shown = window_->isVisible();
    // Changing a window flag hides a visible Qt window, so ShowStrip shows it again.
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        window_->ShowStrip();
}

void TfrmLumeno::MouseEntered()
{
    // With auto hide, a strip slid above the screen comes back to the top when the mouse enters
    // it.
    if (ProgramSettings().autoHide && window_ && window_->frameGeometry().top() < 0)
        window_->move(window_->frameGeometry().left(), 0);
}

void TfrmLumeno::WindowActivated()
{
    if (!window_)
        return;
    Activate();
    ApplyPlacementRule();
    UpdateEditMenu();
}

void TfrmLumeno::ApplyPlacementRule()
{
    if (!window_)
        return;
    // A visible strip is held at the screen's top edge, and its height is then refit.
    if (window_->frameGeometry().top() != 0 && window_->isVisible())
        window_->move(window_->frameGeometry().left(), 0);
    FitHeight();
}

void TfrmLumeno::SyncBounds()
{
    if (!window_)
        return;
    // A design form's bounds are its client area and its title bar lies
    // above its Top: the height the forms go below counts one title bar more.
    const QRect frame = window_->frameGeometry();
    // The title bar's height is the frame's height minus the client area's. A 110 frame over an 80
    // client gives 30, so the form's height becomes 140.
    const int titleBar = frame.height() - window_->geometry().height();
    const int oldHeight = Height();
    // The flag stops BoundsChanged from moving the window back while the form copies its frame.
    syncing_ = true;
    SetBounds(frame.x(), frame.y(), frame.width(), frame.height() + titleBar);
    syncing_ = false;
    // Design forms move only when the height changes; a move alone leaves them.
    if (Height() != oldHeight)
        MoveDesignFormsBelow();
}

void TfrmLumeno::MoveDesignFormsBelow()
{
    // With auto hide the window slides over the forms by design; hidden
    // (Top above the screen) it covers nobody.
    if (ProgramSettings().autoHide || Top() < 0)
        return;
    // Where a new design form goes: below the window.
    const int below = Top() + Height();
    // Forms are only pushed down, never pulled up toward the strip.
    for (TCustomLumDesignForm* form : DesignForms())
        if (form->Top() < below)
            form->SetTop(below);
}

void TfrmLumeno::BoundsChanged()
{
    TCustomLumForm::BoundsChanged();
    if (syncing_ || !window_ || !window_->isVisible())
        return;
    // Only a Top set on the form moves the window: above the screen its
    // bottom edge stays where the form's is (the strip auto hide leaves).
    const QRect frame = window_->frameGeometry();
    // A Top of -50 with Height 140 over a 110-pixel frame puts the frame's top at -20, so both
    // bottom edges are at 90.
    const int top = Top() >= 0 ? Top() : Top() + Height() - frame.height();
    if (top != frame.top())
        window_->move(frame.left(), top);
}

bool TfrmLumeno::DesignFormShortCut(QWidget* receiver, const QKeyEvent& key)
{
    // Text typed into a field keeps its own editing keys.
    if (const QWidget* focus = QApplication::focusWidget(); focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    auto* host = qobject_cast<TFormHost*>(receiver->window());
    auto* form = host ? dynamic_cast<TCustomLumDesignForm*>(host->Form()) : nullptr;
    const std::vector<TCustomLumDesignForm*>& forms = DesignForms();
    // Only windows that host one of this form's design forms are served.
    if (!form || std::find(forms.begin(), forms.end(), form) == forms.end())
        return false;
    const TShiftState shift = KeysOf(key.modifiers());
    // A key with no virtual-key equivalent gives 0 and is left alone.
    const uint16_t vk = VirtualKeyFromQt(key.key(), key.modifiers() & Qt::KeypadModifier);
    if (vk == 0)
        return false;
    TMenuItem* item = scheme_->MainMenu()->FindShortCut(ShortCut(vk, shift));
    if (!item)
        return false;
    item->Click();
    return true;
}

void TfrmLumeno::ShowStatus(const QString& text)
{
    if (!lbStatus_)
        return;
    lbStatus_->setText(text);
    lbStatus_->setToolTip(text);
    // The menu bar sizes its corner when it is set: set again, it takes the
    // whole text.
    if (window_)
        window_->menuBar()->setCornerWidget(lbStatus_, Qt::TopRightCorner);
}

// ---- TLumenoWindow

TLumenoWindow::TLumenoWindow(TfrmLumeno* form) : form_(form)
{
    setObjectName(QStringLiteral("frmLumeno"));
    // Closing does not quit by itself; closeEvent quits only after CloseQuery allows it.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TLumenoWindow::ShowStrip()
{
    // The strip takes the screen's full width at its top-left corner, and its height comes from
    // the form.
    const QRect screen = ScreenGeometry();
    setFixedHeight(form_->FixedHeight());
    setFixedWidth(screen.width());
    move(screen.left(), screen.top());
    show();
}

void TLumenoWindow::closeEvent(QCloseEvent* event)
{
    // With a form, closing starts as refused. If CloseQuery throws, that stays so, and the window
    // remains open.
    bool mayClose = !form_;
    try {
        if (form_)
            mayClose = form_->CloseQuery();
    } catch (...) {
        ShowCurrentException();
    }
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TLumenoWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Only on becoming the active window, not on losing it.
    if (form_ && event->type() == QEvent::ActivationChange && isActiveWindow())
        form_->WindowActivated();
}

void TLumenoWindow::enterEvent(QEnterEvent* event)
{
    QMainWindow::enterEvent(event);
    if (form_)
        form_->MouseEntered();
}

void TLumenoWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Every move or resize copies the frame back into the form's bounds.
    if (form_)
        form_->SyncBounds();
}

void TLumenoWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize goes through SyncBounds like a move, so a changed height pushes design forms down.
    if (form_)
        form_->SyncBounds();
}

}  // namespace lum
