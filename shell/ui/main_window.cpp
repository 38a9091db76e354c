#include "shell/ui/main_window.h"

#include "designer/design_form.h"
#include "designer/designer.h"
#include "designer/ui/panel_manager.h"
#include "designer/ui/speed_bar_editor.h"
#include "designer/ui/speed_panel.h"
#include "designer/ui/vcl_bar.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/controls/ui/menu_peers.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/command_line.h"
#include "shell/document_commands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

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
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// ---- TfrmLumeno

TfrmLumeno::TfrmLumeno(TComponent* owner)
    : TCustomLumForm(owner, std::make_unique<TLumDesigner>()), scheme_(std::make_unique<TCommandScheme>(this)),
      runner_(std::make_unique<TReportRunner>([this] { return static_cast<TComponent*>(ActiveDesignForm()); }))
{
    SetName(QStringLiteral("frmLumeno"));
    MakeGlyphs();
    window_ = new TLumenoWindow(this);
    MakeParts();
    SetHandlers();

    // FormCreate.
    scheme_->BuildLanguageItems();
    WrapLanguageItems();
    LanguageInit();
    UpdateCaption();
    DisableFormCommands();
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, window_, [this] { UpdateEditMenu(); });
    const QRect screen = ScreenGeometry();
    SetBounds(0, 0, screen.width(), FixedHeight());
}

TfrmLumeno::~TfrmLumeno() = default;

void TfrmLumeno::BeforeDestruction()
{
    if (TfrmSpeedBarEditor* editor = TfrmSpeedBarEditor::Current())
        editor->close();
    menuMirror_.reset();
    QObject::disconnect(focusWatch_);
    if (window_)
        window_->Detach();
    TCustomLumForm::BeforeDestruction();
}

void TfrmLumeno::MakeParts()
{
    auto* central = new QWidget(window_);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, kBevelHeight);
    column->setSpacing(0);

    menuMirror_ = std::make_unique<TMenuMirror>(scheme_->MainMenu(), window_->menuBar());

    panelManager_ = new TPanelManager(central);
    panelManager_->setObjectName(QStringLiteral("PanelManager"));
    panelManager_->SetPanelKind(pkVeltrix);
    panelManager_->SetButtonHeight(kStripRowHeight);
    panelManager_->SetTabHeight(16);
    panelManager_->SetTabHighLight(true);
    panelManager_->OnPanelAction = [this](TMPanel*, int action, bool& canDo) {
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
    mpVCL_->setGeometry(360, 0, 704, 2 * kStripRowHeight);

    // The property editors' panel; the editors themselves are not built, so
    // it says that nothing is selected.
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
    // A glyph per command number (its image index): a short mark on a
    // square of the command's colour. The menus and the speed bars share
    // them.
    static const char* const kMarks[] = {"",   "Nw", "DM", "Wz", "Op", "Ro", "Sv", "SA", "Al", "Cl", "CA", "Pr", "Pv",
                                         "Ex", "Un", "Re", "Ct", "Cp", "Ps", "Dl", "Bk", "Fr", "Z+", "Z-", "Tb", "WL",
                                         "Ag", "RM", "Cf", "SB", "RS", "NR", "",   "Lg", "?",  "DF", "Lb"};
    TImageList* menuImages = scheme_->MenuImages();
    menuImages->SetSize(kPaletteImageSize, kPaletteImageSize);
    int n = 0;
    for (const char* mark : kMarks) {
        QImage image(kPaletteImageSize, kPaletteImageSize, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 255));  // the transparent colour (bottom-left pixel)
        if (*mark) {
            const QColor color = QColor::fromHsv((n * 47) % 360, 150, 185);
            QPainter p(&image);
            p.setBrush(color);
            p.setPen(color.darker());
            p.drawRect(QRect(2, 2, 19, 19));
            p.setPen(Qt::white);
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(10);
            p.setFont(font);
            p.drawText(QRect(2, 2, 20, 19), Qt::AlignCenter, QLatin1String(mark));
        }
        menuImages->AddMasked(image);
        ++n;
    }
}

void TfrmLumeno::WrapLanguageItems()
{
    // A language chosen puts its texts on every part at once.
    TMenuItem* language = Item(QStringLiteral("miLanguage"));
    for (int i = 0; i < language->Count(); ++i) {
        TMenuItem* item = language->Items(i);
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
    pnlEditors_->SetTabCaption(LngText(33157).remove(u'&'));
    mpVCL_->SetTabCaption(LngText(33111).remove(u'&'));
    BuildComponentBar();
    SetSpeedHints();
    UpdateCaption();
}

int TfrmLumeno::FixedHeight() const
{
    if (!window_ || !panelManager_)
        return 0;
    const int menu = window_->menuBar()->sizeHint().height();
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
    scheme_->UpdateCommands(commands, enabled, !RecentFiles(rkReports).isEmpty());
}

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
    if (!meta || !meta->CanCreate()) {
        Ui().Beep();
        return nullptr;
    }
    auto* component = dynamic_cast<TComponent*>(meta->Create(owner));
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
    ApplyPlacementRule();
}

void TfrmLumeno::ClearPropertyPanel()
{
    TCustomLumForm::ClearPropertyPanel();
    if (!pnlEditors_)
        return;
    pnlEditors_->resize(pnlEditors_->width(), kEmptyEditorsHeight);
    if (lbNoControls_)
        lbNoControls_->setVisible(true);
}

bool TfrmLumeno::HandKeyToPropertyPanel(uint16_t key, TShiftState shift)
{
    QLineEdit* edit = pnlEditors_ ? FirstEditBox(pnlEditors_) : nullptr;
    if (!edit)
        return false;
    edit->setFocus(Qt::OtherFocusReason);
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
    return true;
}

void TfrmLumeno::AddRecentFile(int kind, bool remove, const QString& name)
{
    TCustomLumForm::AddRecentFile(kind, remove, name);
    RebuildReopenMenu(*this, Item(QStringLiteral("miReOpen")));
    UpdateCommands({}, false);
}

void TfrmLumeno::UpdateEditMenu()
{
    const TCustomLumDesignForm* form = ActiveDesignForm();
    const int state = form ? form->GetEditState() : kEditStateNone;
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
    Item(QStringLiteral("miSpdHints"))->SetChecked(ProgramSettings().speedHints);
}

// ---- window life

void TfrmLumeno::FirstShow(const QStringList& arguments)
{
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
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        window_->ShowStrip();
}

void TfrmLumeno::MouseEntered()
{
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
    const int titleBar = frame.height() - window_->geometry().height();
    SetBounds(frame.x(), frame.y(), frame.width(), frame.height() + titleBar);
}

// ---- TLumenoWindow

TLumenoWindow::TLumenoWindow(TfrmLumeno* form) : form_(form)
{
    setObjectName(QStringLiteral("frmLumeno"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TLumenoWindow::ShowStrip()
{
    const QRect screen = ScreenGeometry();
    setFixedHeight(form_->FixedHeight());
    setFixedWidth(screen.width());
    move(screen.left(), screen.top());
    show();
}

void TLumenoWindow::closeEvent(QCloseEvent* event)
{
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
    if (form_)
        form_->SyncBounds();
}

void TLumenoWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (form_)
        form_->SyncBounds();
}

}  // namespace lum
