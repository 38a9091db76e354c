/*
 * Implements the bench's main window and the designer's main-window base it carries.
 * TBenchMainForm answers each of the base's requests by forwarding to its TDesignBenchWindow, and
 * speed-bar requests go on to TBenchSpeedBars. The window builds the button row, the speed-bar
 * strip and the component bar, then keeps the base's bounds in step with its own frame. Commands
 * from the bars are deferred by a zero timer and mapped to new, open or save. Every button slot
 * and deferred command runs through Guarded, so an exception is shown instead of reaching the
 * event loop.
 */
#include "tools/design/design_bench.h"

#include "designer/designer.h"
#include "designer/palette_registry.h"
#include "designer/ui/lum_design.h"
#include "designer/ui/vcl_bar.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lum {

namespace {

// Slots never let an error into the event loop.
template <class F>
void Guarded(F f)
{
    // Catches any exception type and reports it from inside the catch block, where the exception
    // being handled is still the current one.
    try {
        f();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace

// ---- TBenchMainForm

TBenchMainForm::TBenchMainForm(TComponent* owner, TDesignBenchWindow* window)
    : TCustomLumForm(owner, std::make_unique<TLumDesigner>()), window_(window)
{}

// Both disable requests only switch off Save, Save As and Close; Open and the editor button stay
// usable.
void TBenchMainForm::DisableFormCommands() { window_->SetFormCommandsEnabled(false); }

void TBenchMainForm::DisableCommands() { window_->SetFormCommandsEnabled(false); }

// Enabling goes through the same method, which still leaves the three buttons off while no design
// form is active.
void TBenchMainForm::EnableFormCommands() { window_->SetFormCommandsEnabled(true); }

void TBenchMainForm::EnableCommands() { window_->SetFormCommandsEnabled(true); }

bool TBenchMainForm::IsInsertMode() { return lum::IsInsertMode(window_->ComponentBar()); }

// Creates an instance of the palette class selected on the current page; a control gets parent and
// is placed at x, y with its own default size. The result is nullptr when nothing is selected, the
// class is unknown or it cannot be created, and the page's arrow is then left as it was.
TComponent* TBenchMainForm::DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y)
{
    auto* page = dynamic_cast<TLumVCLBar*>(window_->ComponentBar()->currentWidget());
    const QString className = GetSelectedPaletteClass(page);
    const TMetaClass* meta = className.isEmpty() ? nullptr : FindLumComponentClass(className);
    if (!meta || !meta->CanCreate())
        return nullptr;
    auto* component = dynamic_cast<TComponent*>(meta->Create(owner));
    if (auto* control = dynamic_cast<TControl*>(component)) {
        control->SetParent(parent);
        control->SetBounds(x, y, control->Width(), control->Height());
    }
    ResetPaletteArrow(page);
    return component;
}

// Before the constructor has made the bars, SpeedBars() is nullptr: hints and saving do nothing,
// and the getters below give nullptr.
void TBenchMainForm::SetSpeedHints()
{
    if (TBenchSpeedBars* bars = window_->SpeedBars())
        bars->SetSpeedHints();
}

void TBenchMainForm::SaveSpeedBars()
{
    if (TBenchSpeedBars* bars = window_->SpeedBars())
        bars->SaveSpeedBars();
}

TPopupMenu* TBenchMainForm::GetSpeedBarPopupMenu()
{
    TBenchSpeedBars* bars = window_->SpeedBars();
    return bars ? bars->Menu() : nullptr;
}

TImageList* TBenchMainForm::GetSpeedBarImages()
{
    TBenchSpeedBars* bars = window_->SpeedBars();
    return bars ? bars->Images() : nullptr;
}

QObject* TBenchMainForm::GetSpeedBarDockParent()
{
    TBenchSpeedBars* bars = window_->SpeedBars();
    return bars ? bars->Strip() : nullptr;
}

TLumCommandInfo TBenchMainForm::FindCommand(int command)
{
    TBenchSpeedBars* bars = window_->SpeedBars();
    // Without bars every command number gives an empty TLumCommandInfo.
    return bars ? bars->FindCommand(command) : TLumCommandInfo{};
}

void TBenchMainForm::UpdateCaption()
{
    // The base works out the caption first; only then is it copied to the Qt window's title.
    TCustomLumForm::UpdateCaption();
    window_->setWindowTitle(Caption());
}

// ---- TDesignBenchWindow

TDesignBenchWindow::TDesignBenchWindow(const QString& saveAsPath) : saveAsPath_(saveAsPath)
{
    setObjectName(QStringLiteral("DesignBench"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    // Each button is named by its text and takes no focus, so a click leaves keyboard focus where
    // it was; the member slot is captured by value and run through Guarded.
    auto button = [&](const QString& text, void (TDesignBenchWindow::*slot)()) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(text);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Open"), &TDesignBenchWindow::OpenClicked);
    save_ = button(QStringLiteral("Save"), &TDesignBenchWindow::SaveClicked);
    saveAs_ = button(QStringLiteral("Save As"), &TDesignBenchWindow::SaveAsClicked);
    close_ = button(QStringLiteral("Close"), &TDesignBenchWindow::CloseClicked);
    auto* editorButton = new QPushButton(QStringLiteral("Speedbar editor..."), central);
    editorButton->setObjectName(QStringLiteral("EditorButton"));
    editorButton->setFocusPolicy(Qt::NoFocus);
    // speedBars_ is made further down, but a click can only be handled once the constructor has
    // returned.
    connect(editorButton, &QPushButton::clicked, this, [this] { Guarded([&] { speedBars_->ShowEditor(); }); });
    buttons->addWidget(editorButton);
    auto* refuseDock = new QCheckBox(QStringLiteral("Refuse docking"), central);
    refuseDock->setObjectName(QStringLiteral("RefuseDock"));
    refuseDock->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(refuseDock);
    buttons->addStretch(1);
    column->addLayout(buttons);
    bar_ = new QTabWidget(central);
    bar_->setObjectName(QStringLiteral("ComponentBar"));
    column->addWidget(bar_);
    setCentralWidget(central);

    main_ = new TBenchMainForm(Application(), this);
    // The tool strip on top: the speed bars and the (empty) property panel.
    speedBars_ = std::make_unique<TBenchSpeedBars>(main_, this, [this](int command) {
        // After the click that asked for it is over.
        QTimer::singleShot(0, this, [this, command] {
            // Runs on a later event-loop pass, after the bar's click handling has finished.
            Guarded([&] {
                // Command numbers 1, 4 and 6 map to a new report, Open and Save; any other number
                // does nothing here.
                if (command == 1)
                    OpenDesignForm(QString());
                else if (command == 4)
                    OpenClicked();
                else if (command == 6)
                    SaveClicked();
            });
        });
    });
    speedBars_->SetRefuseDock(refuseDock);
    // Index 0 puts the strip above the button row.
    column->insertWidget(0, speedBars_->Strip());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Laid out at the width the window will have, so no bar wraps first.
    speedBars_->Strip()->resize(screen.width(), speedBars_->Strip()->height());
    // Build runs only after the strip is in the layout and already as wide as the screen.
    speedBars_->Build();
    // Hooked after Build: from then on each resize of the strip refits the window's fixed height.
    speedBars_->Strip()->OnResize = [this](TPanelManager*) { FitHeight(); };
    auto* where = new QShortcut(QKeySequence(Qt::Key_F2), this);
    where->setContext(Qt::ApplicationShortcut);
    connect(where, &QShortcut::activated, this, [this] { speedBars_->ReportPlaces(); });
    BuildComponentBar(bar_);
    // Room for a whole row of palette buttons under the page tabs.
    bar_->setFixedHeight(bar_->tabBar()->sizeHint().height() + TLumVCLBar::kHeight + 8);
    // No design form exists yet, so Save, Save As and Close start disabled.
    SetFormCommandsEnabled(false);
    main_->UpdateCaption();

    // The height is fixed to what the layout asks for, then the window spans the available width
    // at the screen's top-left corner, and SyncBounds hands these bounds to the base.
    setFixedHeight(sizeHint().height());
    resize(screen.width(), height());
    move(screen.topLeft());
    SyncBounds();
}

TDesignBenchWindow::~TDesignBenchWindow()
{
    // The body runs before members are destroyed, so speedBars_ and the widgets still exist while
    // the base shuts down and is freed.
    if (main_) {
        main_->Shutdown();
        main_->Free();
    }
}

void TDesignBenchWindow::FitHeight()
{
    setFixedHeight(sizeHint().height());
    SyncBounds();
}

void TDesignBenchWindow::SetFormCommandsEnabled(bool enabled)
{
    // The buttons are on only when enabled is true and a design form is active;
    // SetFormCommandsEnabled(true) with no form still leaves them off.
    const bool any = main_ && main_->ActiveDesignForm();
    for (QPushButton* b : {save_, saveAs_, close_})
        if (b)
            b->setEnabled(enabled && any);
}

TfrmLumDesign* TDesignBenchWindow::OpenDesignForm(const QString& fileName)
{
    auto* form = new TfrmLumDesign(Application());
    // An empty name gives a new, unsaved report that is shown at once.
    if (fileName.isEmpty()) {
        form->UpdateCaption();
        form->ShowForm();
        return form;
    }
    if (!form->LoadFromFile(fileName)) {
        form->Free();
        return nullptr;
    }
    return form;
}

void TDesignBenchWindow::OpenClicked()
{
    auto* form = new TfrmLumDesign(Application());
    // A form whose Open gives false is freed rather than left behind.
    if (!form->Open())
        form->Free();
}

void TDesignBenchWindow::SaveClicked()
{
    TCustomLumDesignForm* form = main_->ActiveDesignForm();
    if (!form)
        return;
    // With --save-as, a report without a file name goes to that path; one with a name saves to its
    // own file. E.g. a new report with saveAsPath_ "out.lmr" is written to out.lmr, while an
    // opened one saves where it came from.
    if (form->FileName().isEmpty() && !saveAsPath_.isEmpty())
        form->SaveToFile(saveAsPath_);
    else
        form->Save();
}

void TDesignBenchWindow::SaveAsClicked()
{
    TCustomLumDesignForm* form = main_->ActiveDesignForm();
    if (!form)
        return;
    // A given path always wins here, even for a report that already has a file name.
    if (!saveAsPath_.isEmpty())
        form->SaveToFile(saveAsPath_);
    else
        form->SaveAs();
}

void TDesignBenchWindow::CloseClicked()
{
    if (TCustomLumDesignForm* form = main_->ActiveDesignForm())
        form->CloseDesign();
}

void TDesignBenchWindow::closeEvent(QCloseEvent* event)
{
    bool closed = true;
    // An exception is shown by Guarded and leaves closed true, so the window still closes.
    Guarded([&] {
        // Each form asks its own question; one that stays ends the close.
        const std::vector<TCustomLumDesignForm*> forms = main_->DesignForms();
        for (TCustomLumDesignForm* form : forms) {
            TWeak<TCustomLumDesignForm> alive = form;
            // The first form that refuses stops the loop and keeps the window open; forms freed
            // before it stay freed.
            if (!form->CloseQuery()) {
                closed = false;
                return;
            }
            // CloseQuery may have freed the form already; the weak reference then skips a second
            // Free.
            if (alive)
                form->Free();
        }
    });
    if (closed)
        event->accept();
    else
        event->ignore();
}

void TDesignBenchWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    SyncBounds();
}

void TDesignBenchWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    SyncBounds();
}

void TDesignBenchWindow::SyncBounds()
{
    // Moves and resizes can arrive before main_ is set.
    if (!main_)
        return;
    // A design form's bounds are its client area, its title bar lies above
    // its Top: the height the forms go below counts one title bar more.
    const QRect frame = frameGeometry();
    // E.g. a frame at 0,0 of 1920×120 with a client height of 96 gives 24, so the base gets 0, 0,
    // 1920, 144.
    const int titleBar = frame.height() - geometry().height();
    main_->SetBounds(frame.x(), frame.y(), frame.width(), frame.height() + titleBar);
}

}  // namespace lum
