/*
 * A tool window that edits the data sets of one managed component, either a report form or a data
 * module: it lists the component's named data sets, shows the edit panel registered for the
 * selected one's class, and offers a report page (primary data set and linked modules), a module
 * page (module name) and a fields page (persistent, hidden and lookup fields, plus dragging fields
 * onto report bands). One instance registers itself through TheManager and publishes callbacks in
 * the shared DataManagerLink, through which other code switches, shows and drags to it. The
 * counter editing_ is raised while lists and tabs are refilled, and every change handler returns
 * early while it is non-zero. Pending panel edits go through ApplyPanelEdits before the selection,
 * the managed component or the window changes, and a failure there cancels that step.
 */
#include "designer/ui/db_manager.h"

#include "designer/data_manager_link.h"
#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "designer/recent_files.h"
#include "designer/ui/data_panels/dm_link_dialog.h"
#include "designer/ui/data_panels/edit_panel.h"
#include "designer/ui/data_panels/lookup_dialog.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "designer/ui/edit_panels.h"
#include "document/program_settings.h"
#include "document/report_form.h"
#include "document/save_question.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/application.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/data/field_defs.h"
#include "framework/data/field_types.h"
#include "framework/system/registry.h"
#include "framework/system/ui_services.h"
#include "framework/system/window_place.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lum {

namespace {

// Registry section under which ReadSettings and SaveSettings keep every window setting.
const QString kSection = QStringLiteral("DB");
constexpr int kDefaultWidth = 430;
constexpr int kDefaultHeight = 350;
constexpr int kDefaultPageWidth = 290;
// Stored widths and heights below this fall back to their defaults in ReadSettings.
constexpr int kMinSide = 100;

// Holds the one registered manager: the constructor sets it, and the destructor clears it only if
// it still points at that window. Instance reads it.
TfrmDbManager*& TheManager()
{
    static TfrmDbManager* manager = nullptr;
    return manager;
}

// Runs a handler where no exception may cross the event loop.
template <class F>
bool Guard(F&& f)
{
    try {
        f();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

// The fields list: a drag carries the window's drag source.
class TFieldsList : public QListWidget {
public:
    TFieldsList(TObject* source, QWidget* parent) : QListWidget(parent), source_(source)
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
    }

protected:
    // The drag carries a TDragSourceData wrapping the manager's dragSource_ rather than Qt's item
    // data, so DragOver recognises the drag by comparing its source with &dragSource_. The offered
    // actions are ignored and the drag is always a copy.
    void startDrag(Qt::DropActions) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(new TDragSourceData(source_));
        drag->exec(Qt::CopyAction);
    }

private:
    TObject* source_;
};

}  // namespace

TfrmDbManager* TfrmDbManager::Instance() { return TheManager(); }

// The order matters: widgets must exist before the callbacks and ManagedChanged touch them, and
// ReadSettings runs after LanguageInit because ArrangeButtons then sets or clears the tool-button
// hints according to the stored hints flag.
TfrmDbManager::TfrmDbManager(TSettingsStore* store, QWidget* parent)
    : QWidget(parent, Qt::Tool), core_([] { return new TForm(nullptr); }), store_(store)
{
    setObjectName(QStringLiteral("frmDbManager"));
    dragSource_.SetName(QStringLiteral("Fields"));
    BuildUi();
    core_.OnManagedChanged = [this] { ManagedChanged(); };
    // A change to a data module is reported to the main form as a notification about that module.
    core_.OnModuleModified = [](TLumDataModule* module) {
        if (TCustomLumForm* main = LumMainForm())
            main->Notify(module, 0, QString());
    };
    core_.InstallHook();
    InstallLink();
    TheManager() = this;
    LanguageInit();
    ReadSettings();
    ManagedChanged();
    // On each language change the same three steps run again; the id is kept so the destructor can
    // remove the notification.
    languageNotify_ = AddLanguageNotify([this] {
        LanguageInit();
        ReadSettings();
        ManagedChanged();
    });
}

// The language notification goes first so that a language change cannot reach a window that is
// being torn down; then the window unregisters and releases each panel's design part.
TfrmDbManager::~TfrmDbManager()
{
    RemoveLanguageNotify(languageNotify_);
    Unregister();
    for (int i = 0; i < panels_.Count(); ++i)
        if (auto* panel = qobject_cast<TLumEditPanel*>(panels_.Items(i)))
            panel->DsgnPanel().Release();
    if (TheManager() == this)
        TheManager() = nullptr;
}

void TfrmDbManager::Unregister()
{
    // The shared link is cleared only while it is filled in and this window is the registered
    // manager.
    if (DataManagerLink().switchTo && TheManager() == this)
        DataManagerLink() = {};
    // Dropping the managed component runs under Guard so that the destructor never throws.
    if (Managed())
        Guard([&] { core_.SetManaged(nullptr); });
}

// Points the shared link at this window. Activated calls it again on every activation, so the
// active manager holds the link.
void TfrmDbManager::InstallLink()
{
    TDataManagerLink& link = DataManagerLink();
    link.shownRoot = [this] { return Managed(); };
    link.switchTo = [this](TComponent* root) { SetManaged(root); };
    link.show = [this] {
        show();
        raise();
    };
    // The link's six-argument drag-over event is adapted to DragOver, which ignores the drag
    // state.
    link.onDragOver = TDragOverEvent::FromFunction([this](TObject* sender, TObject* source, int x, int y, TDragState,
                                                          bool& accept) { DragOver(sender, source, x, y, accept); });
    link.onDragDrop = TDragDropEvent::FromFunction(
        [this](TObject* sender, TObject* source, int x, int y) { DragDrop(sender, source, x, y); });
}

// ---- the window's parts

void TfrmDbManager::BuildUi()
{
    // Builds every widget, menu and page once; ManagedChanged later picks which pages appear as
    // tabs.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    sbPanel_ = new QWidget(this);
    sbPanel_->setObjectName(QStringLiteral("sbPanel"));
    // Right-clicking the tool strip opens the settings menu.
    sbPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    const auto button = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(sbPanel_);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    sbAdd_ = button("sbAdd", QStyle::SP_FileDialogNewFolder);
    sbDelete_ = button("sbDelete", QStyle::SP_TrashIcon);
    sbShowData_ = button("sbShowData", QStyle::SP_FileDialogContentsView);
    pmDataSets_ = new QMenu(this);
    pmDataSets_->setObjectName(QStringLiteral("pmDataSets"));
    pmSettings_ = new QMenu(this);
    pmSettings_->setObjectName(QStringLiteral("pmSettings"));
    layout->addWidget(sbPanel_);

    // Without a managed component the add button does nothing; otherwise the menu of data-set
    // classes opens under the button.
    connect(sbAdd_, &QToolButton::clicked, this, [this] {
        if (Managed())
            pmDataSets_->popup(sbAdd_->mapToGlobal(QPoint(0, sbAdd_->height())));
    });
    // Deleting needs a shown panel. Only when its DeleteObj reports success is the panel hidden
    // and forgotten, since its component is gone, and the list refilled.
    connect(sbDelete_, &QToolButton::clicked, this, [this] {
        Guard([&] {
            TDataSet* ds = SelectedDataSet();
            if (shown_ && ds && shown_->DsgnPanel().DeleteObj(ds)) {
                shown_->hide();
                shown_ = nullptr;
                Modified();
                FillDataSets();
            }
        });
    });
    connect(sbShowData_, &QToolButton::clicked, this, [this] {
        // Panel edits are applied first so that the data shown reflects them; a failed apply
        // cancels the command.
        if (!ApplyPanelEdits())
            return;
        if (TDataSet* ds = SelectedDataSet())
            Guard([&] { ShowDataSet(ActiveForm(), ds, true, true); });
    });
    connect(sbPanel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSettings_->popup(sbPanel_->mapToGlobal(at)); });
    // Adds a checkable settings action bound to a bool member through a pointer-to-member;
    // toggling writes the flag and reruns ArrangeButtons, which also re-syncs the checks with
    // their signals blocked.
    const auto setting = [this](const char* name, bool TfrmDbManager::*flag) {
        QAction* a = pmSettings_->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            this->*flag = on;
            ArrangeButtons();
        });
    };
    setting("miCaptions", &TfrmDbManager::bigButtons_);
    setting("miShowHints", &TfrmDbManager::hints_);
    setting("miOnTop", &TfrmDbManager::onTop_);

    auto* body = new QHBoxLayout;
    // Sorted by name. Each item also stores its data set pointer, but SelectedDataSet looks data
    // sets up by name.
    dataSets_ = new QListWidget(this);
    dataSets_->setObjectName(QStringLiteral("DataSets"));
    dataSets_->setSortingEnabled(true);
    body->addWidget(dataSets_, 1);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("Pages"));
    body->addWidget(pages_);
    layout->addLayout(body, 1);
    // If the pending panel edits cannot be applied, the selection goes back to the previous item;
    // editing_ is raised during the revert so that this handler returns at once when the revert
    // fires it again.
    connect(dataSets_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* now, QListWidgetItem* before) {
        if (editing_)
            return;
        if (!ApplyPanelEdits()) {
            ++editing_;
            dataSets_->setCurrentItem(before);
            --editing_;
            return;
        }
        (void)now;
        ShowPanel(SelectedDataSet());
        RefreshPage();
    });

    // "&Report"
    tsReport_ = new QWidget(this);
    tsReport_->setObjectName(QStringLiteral("tsReport"));
    auto* report = new QVBoxLayout(tsReport_);
    auto* rpDataSetLabel = new QLabel(QStringLiteral("&Primary Report DataSet"), tsReport_);
    report->addWidget(rpDataSetLabel);
    rpDataSet_ = new QComboBox(tsReport_);
    rpDataSetLabel->setBuddy(rpDataSet_);
    rpDataSet_->setObjectName(QStringLiteral("rpDataSet"));
    report->addWidget(rpDataSet_);
    auto* rpDataModulesLabel = new QLabel(QStringLiteral("&DataModules"), tsReport_);
    report->addWidget(rpDataModulesLabel);
    rpDataModules_ = new QListWidget(tsReport_);
    rpDataModulesLabel->setBuddy(rpDataModules_);
    rpDataModules_->setObjectName(QStringLiteral("rpDataModules"));
    report->addWidget(rpDataModules_, 1);
    auto* reportButtons = new QHBoxLayout;
    auto* btnAdd = new QPushButton(QStringLiteral("Add"), tsReport_);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    auto* btnDelete = new QPushButton(QStringLiteral("Delete"), tsReport_);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    reportButtons->addWidget(btnAdd);
    reportButtons->addWidget(btnDelete);
    report->addLayout(reportButtons);
    // Index 0 is "[ None ]" with a null pointer, so choosing it clears the report's data set. The
    // editing_ guard is needed because FillReportPage's clear and addItem fire this signal.
    connect(rpDataSet_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (editing_)
            return;
        TQReport* qr = FindFormReport(Managed());
        if (!qr)
            return;
        auto* ds = static_cast<TDataSet*>(rpDataSet_->itemData(index).value<void*>());
        qr->SetDataSet(ds);
        Modified();
    });
    // A module can only be linked to a form, not to another module; the page is refilled either
    // way.
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (Managed() && !ActiveDataModule())
            Guard([&] { TfrmDmLink::Execute(Managed(), this); });
        FillReportPage();
    });
    // Each module item stores the name of its link component, which is looked up on the form again
    // here. Confirmation is asked only when the link has a module loaded; an empty link is freed
    // without asking.
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = rpDataModules_->currentItem();
        TComponent* form = Managed();
        if (!item || !form)
            return;
        auto* link = dynamic_cast<TLumDataModuleLink*>(form->FindComponent(item->data(Qt::UserRole).toString()));
        if (!link)
            return;
        if (link->DataModule() &&
            Ui().MessageBox(LngFormat(33335, {Variant(link->DmName())}), QString(), MB_YESNO | MB_ICONQUESTION) !=
                IDYES)
            return;
        link->Free();
        Modified();
        FillReportPage();
    });
    // Double-clicking a loaded module makes the manager switch to that module.
    connect(rpDataModules_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        TComponent* form = Managed();
        auto* link = form ? dynamic_cast<TLumDataModuleLink*>(form->FindComponent(item->data(Qt::UserRole).toString()))
                          : nullptr;
        if (link && link->DataModule())
            SetManaged(link->DataModule());
    });

    // "&DataModule"
    tsDataModule_ = new QWidget(this);
    tsDataModule_->setObjectName(QStringLiteral("tsDataModule"));
    auto* dm = new QVBoxLayout(tsDataModule_);
    dm->addWidget(new QLabel(LngText(33329), tsDataModule_));
    edDataModuleName_ = new QLineEdit(tsDataModule_);
    edDataModuleName_->setObjectName(QStringLiteral("edDataModuleName"));
    dm->addWidget(edDataModuleName_);
    dm->addStretch();
    // An unchanged name is skipped. A name the module rejects causes a beep and leaves the
    // module's name as it was, while the line edit keeps the typed text.
    connect(edDataModuleName_, &QLineEdit::textEdited, this, [this](const QString& name) {
        TLumDataModule* module = ActiveDataModule();
        if (!module || module->Name() == name)
            return;
        try {
            module->SetName(name);
            Modified();
        } catch (...) {
            Ui().Beep();
        }
    });

    // "&Properties": one panel per registered data-set class.
    tsProperties_ = new QWidget(this);
    tsProperties_->setObjectName(QStringLiteral("tsProperties"));
    auto* props = new QVBoxLayout(tsProperties_);
    props->setContentsMargins(0, 0, 0, 0);
    // Panel i is taken to serve registry class i: the add menu here and PanelFor both rely on that
    // shared index.
    CreateLumEditors(tsProperties_, panels_);
    const TLumEditManager& registry = TLumEditManager::Instance();
    for (int i = 0; i < panels_.Count(); ++i) {
        auto* panel = qobject_cast<TLumEditPanel*>(panels_.Items(i));
        if (!panel)
            continue;
        props->addWidget(panel);
        panel->DsgnPanel().modified = [this] { Modified(); };
        // The panel asks through one callback: kIsDataModule reports whether a module is managed,
        // and kIsPrimary whether ds is the report's primary data set. Any other request sets ds as
        // primary when flag is true, or else clears the primary data set only if it is ds. For a
        // module, qr is null, so that last request does nothing.
        panel->DsgnPanel().reportDataSet = [this](TDataSet* ds, int request, bool& flag) {
            TQReport* qr = ActiveDataModule() ? nullptr : FindFormReport(Managed());
            if (request == TLumDsgnPanel::kIsDataModule)
                flag = ActiveDataModule() != nullptr;
            else if (request == TLumDsgnPanel::kIsPrimary)
                flag = qr && ds && qr->DataSet() == ds;
            else if (qr)
                qr->SetDataSet(flag ? ds : (qr->DataSet() == ds ? nullptr : qr->DataSet()));
        };
        // Only panels within the registry's count get an add-menu entry.
        if (i < registry.Count()) {
            const QString className = registry.Items(i).componentClass->ClassName();
            // The letter counts up from 'A' with the index and a leading 'T' is dropped: for index
            // 1 and class "TQuery" the caption is "&B  Query".
            const QString caption = QStringLiteral("&") + QChar(u'A' + i) + QStringLiteral("  ") +
                (className.startsWith(QLatin1Char('T')) ? className.mid(1) : className);
            QAction* add = pmDataSets_->addAction(caption);
            // Detaches and hides the panel in view, shows this class's panel and lets it create
            // the object on the active form; a created data set is listed and selected, which
            // brings its panel up through the list handler.
            connect(add, &QAction::triggered, this, [this, panel] {
                if (!ApplyPanelEdits())
                    return;
                Guard([&] {
                    if (shown_) {
                        shown_->DsgnPanel().SetComponent(nullptr);
                        shown_->hide();
                    }
                    shown_ = panel;
                    panel->show();
                    if (TDataSet* made = panel->DsgnPanel().CreateObj(ActiveForm())) {
                        Modified();
                        FillDataSets();
                        SelectDataSet(made);
                    }
                });
            });
        }
    }
    props->addStretch();

    // "&Fields"
    tsFields_ = new QWidget(this);
    tsFields_->setObjectName(QStringLiteral("tsFields"));
    auto* fieldsPage = new QVBoxLayout(tsFields_);
    // The fields list drags the manager's own source object, which DragOver checks for.
    fields_ = new TFieldsList(&dragSource_, tsFields_);
    fields_->setObjectName(QStringLiteral("Fields"));
    fieldsPage->addWidget(fields_, 1);
    auto* fieldButtons = new QHBoxLayout;
    btnHide_ = new QPushButton(tsFields_);
    auto* btnHide = btnHide_;
    btnHide->setObjectName(QStringLiteral("btnHide"));
    btnLookup_ = new QPushButton(tsFields_);
    auto* btnLookup = btnLookup_;
    btnLookup->setObjectName(QStringLiteral("btnAddLookup"));
    cbDefaultFields_ = new QCheckBox(tsFields_);
    cbDefaultFields_->setObjectName(QStringLiteral("cbDefaultFields"));
    fieldButtons->addWidget(btnHide);
    fieldButtons->addWidget(btnLookup);
    fieldButtons->addWidget(cbDefaultFields_);
    fieldsPage->addLayout(fieldButtons);
    fieldSettings_ = new QTabWidget(tsFields_);
    fieldSettings_->setObjectName(QStringLiteral("FieldSettings"));
    auto* settings = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settings);
    edDisplayLabel_ = new QLineEdit(settings);
    edDisplayLabel_->setObjectName(QStringLiteral("edDisplayLabel"));
    edDisplayFormat_ = new QLineEdit(settings);
    edDisplayFormat_->setObjectName(QStringLiteral("edDisplayFormat"));
    settingsLayout->addWidget(new QLabel(LngText(33350), settings));
    settingsLayout->addWidget(edDisplayLabel_);
    settingsLayout->addWidget(new QLabel(LngText(33351), settings));
    settingsLayout->addWidget(edDisplayFormat_);
    fieldSettings_->addTab(settings, LngText(33340));
    auto* addField = new QWidget;
    auto* addLayout = new QVBoxLayout(addField);
    hiddenFields_ = new QListWidget(addField);
    hiddenFields_->setObjectName(QStringLiteral("HiddenFields"));
    addLayout->addWidget(hiddenFields_);
    fieldSettings_->addTab(addField, LngText(33342));
    auto* drag = new QWidget;
    auto* dragLayout = new QVBoxLayout(drag);
    // A label shows "&&" as it stands; the text means one "&".
    dragLayout->addWidget(new QLabel(LngText(33344).replace(QStringLiteral("&&"), QStringLiteral("&")), drag));
    auto* rgDragType = new QGroupBox(LngText(33345), drag);
    rgDragType->setObjectName(QStringLiteral("rgDragType"));
    auto* rgLayout = new QVBoxLayout(rgDragType);
    // Radio button i stands for TDragCaption value i; SetDragType and LanguageInit rely on the
    // same order.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(LngText(33346 + i), rgDragType);
        radio->setObjectName(QStringLiteral("rbDrag%1").arg(i));
        rgLayout->addWidget(radio);
        dragButtons_.push_back(radio);
        connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                dragType_ = static_cast<TDragCaption>(i);
        });
    }
    // The toggled handler is already connected, so this also sets dragType_ to value 0.
    dragButtons_[0]->setChecked(true);
    dragLayout->addWidget(rgDragType);
    dragLayout->addStretch();
    fieldSettings_->addTab(drag, LngText(33343));
    fieldsPage->addWidget(fieldSettings_, 1);

    connect(fields_, &QListWidget::currentRowChanged, this, [this] {
        if (!editing_)
            ShowFieldSettings();
    });
    connect(btnHide, &QPushButton::clicked, this, [this] { Guard([&] { HideField(); }); });
    connect(btnLookup, &QPushButton::clicked, this, [this] { Guard([&] { AddLookup(); }); });
    // Checking means default fields (the persistent ones are freed), unchecking means persistent
    // fields; the guard skips ShowFields setting the box.
    connect(cbDefaultFields_, &QCheckBox::toggled, this, [this](bool on) {
        if (editing_)
            return;
        Guard([&] {
            if (on)
                RestoreDefaultFields();
            else
                MakePersistent();
        });
    });
    connect(hiddenFields_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Guard([&] { UnhideField(item->text()); }); });
    // While default fields are in use, the first edit turns them into persistent fields, and the
    // text then goes to the persistent field that SelectedField finds under the same name.
    connect(edDisplayLabel_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guard([&] {
            if (cbDefaultFields_->isChecked())
                MakePersistent();
            if (TField* field = SelectedField()) {
                field->SetDisplayLabel(text);
                Modified();
            }
        });
    });
    connect(edDisplayFormat_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guard([&] {
            if (cbDefaultFields_->isChecked())
                MakePersistent();
            if (TField* field = SelectedField()) {
                field->SetDisplayFormat(text);
                Modified();
            }
        });
    });
    // ManagedChanged clears and adds tabs under editing_, so it refreshes the page once itself
    // instead of on each tab change.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (!editing_)
            RefreshPage();
    });

    auto* statusBar = new QHBoxLayout;
    // Panel 0 holds the modified marker at its own width; panel 1 stretches and shows the selected
    // data set's name.
    for (int i = 0; i < 2; ++i) {
        status_[i] = new QLabel(this);
        status_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        status_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar->addWidget(status_[i], i == 0 ? 0 : 1);
    }
    layout->addLayout(statusBar);
}

void TfrmDbManager::LanguageInit()
{
    setWindowTitle(LngText(33356));
    // Button captions are cut to 25 characters so that big buttons stay readable.
    sbAdd_->setText(LngText(33321).left(25));
    sbAdd_->setToolTip(LngText(33322));
    sbDelete_->setText(LngText(33323).left(25));
    sbDelete_->setToolTip(LngText(33324));
    sbShowData_->setText(LngText(33325).left(25));
    sbShowData_->setToolTip(LngText(33326));
    const QList<QAction*> settings = pmSettings_->actions();
    // The settings actions take consecutive text ids in the order BuildUi created them: captions,
    // hints, on top.
    for (int i = 0; i < settings.size(); ++i)
        settings[i]->setText(LngText(33353 + i));
    btnHide_->setText(LngText(33337));
    btnLookup_->setText(LngText(33338));
    cbDefaultFields_->setText(LngText(33339));
    for (size_t i = 0; i < dragButtons_.size(); ++i)
        dragButtons_[i]->setText(LngText(33346 + static_cast<int>(i)));
    // Tab text ids in the order BuildUi added the field-settings tabs.
    const int tabs[] = {33340, 33342, 33343};
    for (int i = 0; i < fieldSettings_->count() && i < 3; ++i)
        fieldSettings_->setTabText(i, LngText(tabs[i]));
}

// Lays out the three tool buttons from the flags. Big buttons are 60 by 50 with text under the
// icon and small ones 27 by 27, placed from x 2, so they sit at 2, 62, 122 or 2, 29, 56.
void TfrmDbManager::ArrangeButtons()
{
    const QSize size = bigButtons_ ? QSize(60, 50) : QSize(27, 27);
    int left = 2;
    // The hint ids step by two, 33322, 33324, 33326, the same tooltip ids LanguageInit uses; with
    // hints off the tooltips are cleared.
    int hint = 33322;
    for (QToolButton* b : {sbAdd_, sbDelete_, sbShowData_}) {
        b->setToolButtonStyle(bigButtons_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        b->setGeometry(left, 2, size.width(), size.height());
        b->setToolTip(hints_ ? LngText(hint) : QString());
        left += size.width();
        hint += 2;
    }
    sbPanel_->setFixedHeight(size.height() + 7);
    const bool visible = isVisible();
    // Changing a window flag hides a visible widget in Qt, so it is shown again when it was
    // visible.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop_);
    if (visible)
        show();
    for (QAction* a : pmSettings_->actions()) {
        // The blocker keeps setChecked from firing toggled, which would call ArrangeButtons again.
        const QSignalBlocker block(a);
        if (a->objectName() == QLatin1String("miCaptions"))
            a->setChecked(bigButtons_);
        else if (a->objectName() == QLatin1String("miShowHints"))
            a->setChecked(hints_);
        else if (a->objectName() == QLatin1String("miOnTop"))
            a->setChecked(onTop_);
    }
}

// ---- settings

void TfrmDbManager::ReadSettings()
{
    // Reads the flags (each defaults to true) and the window's place. The place is corrected step
    // by step and finally clamped to the screen.
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_);
    onTop_ = ini.ReadBool(kSection, QStringLiteral("OnTop"), true);
    bigButtons_ = ini.ReadBool(kSection, QStringLiteral("BigButtons"), true);
    hints_ = ini.ReadBool(kSection, QStringLiteral("Hints"), true);
    const QSize screen = Ui().ScreenSize();
    // A size below 100 or beyond the screen is no size: the default.
    const auto side = [&](const char* name, int def, int limit) {
        const int v = ini.ReadInteger(kSection, QLatin1String(name), def);
        return v < kMinSide || (limit > 0 && v > limit) ? def : v;
    };
    const int width = side("Width", kDefaultWidth, screen.width());
    const int height = side("Height", kDefaultHeight, screen.height());
    // With no stored place the window is centred: screen width 1920 and width 430 give left 745.
    int left = ini.ReadInteger(kSection, QStringLiteral("Left"), (screen.width() - width) / 2);
    int top = ini.ReadInteger(kSection, QStringLiteral("Top"), (screen.height() - height) / 2);
    // A left edge within 20 pixels of the screen's right side or beyond moves the window flush to
    // that side.
    if (left > screen.width() - 20)
        left = screen.width() - width;
    // A top edge too near the bottom moves the window just below the main form's height, or to 0
    // without a main form.
    if (top > screen.height() - 20)
        top = LumMainForm() ? LumMainForm()->Height() : 0;
    // The page width is capped by the window width: width 430 and a stored 500 give 290.
    const int pageWidth = side("PageWidth", kDefaultPageWidth, width);
    pages_->setFixedWidth(pageWidth);
    setGeometry(ClampPlaceToScreen(QRect(left, top, width, height)));
    ArrangeButtons();
}

void TfrmDbManager::SaveSettings()
{
    // Writes the keys ReadSettings reads; the page width is the pages' actual width.
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_);
    const QRect place = geometry();
    ini.WriteBool(kSection, QStringLiteral("OnTop"), onTop_);
    ini.WriteBool(kSection, QStringLiteral("BigButtons"), bigButtons_);
    ini.WriteBool(kSection, QStringLiteral("Hints"), hints_);
    ini.WriteInteger(kSection, QStringLiteral("Left"), place.left());
    ini.WriteInteger(kSection, QStringLiteral("Top"), place.top());
    ini.WriteInteger(kSection, QStringLiteral("Width"), place.width());
    ini.WriteInteger(kSection, QStringLiteral("Height"), place.height());
    ini.WriteInteger(kSection, QStringLiteral("PageWidth"), pages_->width());
}

// ---- what is managed

void TfrmDbManager::SetManaged(TComponent* component)
{
    // Switching to the same component does nothing, and a failed panel apply cancels the switch.
    if (component == Managed())
        return;
    if (!ApplyPanelEdits())
        return;
    // The panel is detached before the core switches so that it holds no component of the old
    // root.
    if (shown_) {
        Guard([&] { shown_->DsgnPanel().SetComponent(nullptr); });
        shown_->hide();
        shown_ = nullptr;
    }
    // Captured before the switch to tell whether the manager is leaving a data module.
    const bool hadModule = ActiveDataModule() != nullptr;
    Guard([&] { core_.SetManaged(component); });
    // A design form taking over enabled its own commands already.
    if (hadModule && !ActiveDataModule() && !dynamic_cast<TCustomLumDesignForm*>(component))
        if (TCustomLumForm* main = LumMainForm())
            main->DisableFormCommands();
    ManagedChanged();
}

// Brings every part in line with the managed component: panels learn whether they edit controls (a
// form) or not (a module), a panel whose component went is hidden, and the tabs are rebuilt,
// keeping the previous page when it still exists. Going from the module page of a module to a
// report gives index 0, the report page.
void TfrmDbManager::ManagedChanged()
{
    for (int i = 0; i < panels_.Count(); ++i)
        if (auto* panel = qobject_cast<TLumEditPanel*>(panels_.Items(i)))
            panel->DsgnPanel().SetIsControl(!ActiveDataModule());
    if (shown_ && !shown_->DsgnPanel().Component()) {
        shown_->hide();
        shown_ = nullptr;
    }
    ++editing_;
    TLumDataModule* module = ActiveDataModule();
    edDataModuleName_->setText(module ? module->Name() : QString());
    sbDelete_->setEnabled(false);
    sbAdd_->setEnabled(Managed() != nullptr);
    FillDataSets();
    // The "&Report" page for a report, "&DataModule" for a module, never both.
    const QWidget* current = pages_->currentWidget();
    pages_->clear();
    if (Managed() && !module)
        pages_->addTab(tsReport_, LngText(33327));
    if (module)
        pages_->addTab(tsDataModule_, LngText(33328));
    pages_->addTab(tsProperties_, LngText(33330));
    pages_->addTab(tsFields_, LngText(33331));
    const int again = pages_->indexOf(const_cast<QWidget*>(current));
    pages_->setCurrentIndex(again >= 0 ? again : 0);
    --editing_;
    UpdateCaption();
    RefreshPage();
}

// Skips data sets without a name. The previous selection is restored by name after editing_ drops,
// so the list handler runs then and shows the matching panel.
void TfrmDbManager::FillDataSets()
{
    ++editing_;
    TDataSet* selected = SelectedDataSet();
    dataSets_->clear();
    if (TComponent* form = ActiveForm())
        for (TComponent* c : form->ComponentList())
            if (auto* ds = dynamic_cast<TDataSet*>(c); ds && !c->Name().isEmpty()) {
                auto* item = new QListWidgetItem(c->Name(), dataSets_);
                item->setData(Qt::UserRole, QVariant::fromValue<void*>(ds));
            }
    --editing_;
    if (selected)
        SelectDataSet(selected);
}

// Null when nothing is selected or no form is active.
TDataSet* TfrmDbManager::SelectedDataSet() const
{
    QListWidgetItem* item = dataSets_->currentItem();
    TComponent* form = ActiveForm();
    if (!item || !form)
        return nullptr;
    // By name: the list never keeps a data set that went.
    return dynamic_cast<TDataSet*>(form->FindComponent(item->text()));
}

// Matches by name; a null or unlisted data set leaves the current row as it was. The delete button
// follows whatever ends up selected.
void TfrmDbManager::SelectDataSet(TDataSet* dataSet)
{
    for (int i = 0; i < dataSets_->count(); ++i)
        if (dataSet && dataSets_->item(i)->text() == dataSet->Name()) {
            dataSets_->setCurrentRow(i);
            break;
        }
    sbDelete_->setEnabled(SelectedDataSet() != nullptr);
}

// Only an exact class match counts, not a subclass; the first registry entry with the data set's
// class decides, and null gives null.
TLumEditPanel* TfrmDbManager::PanelFor(const TDataSet* dataSet) const
{
    const TLumEditManager& registry = TLumEditManager::Instance();
    for (int i = 0; dataSet && i < registry.Count() && i < panels_.Count(); ++i)
        if (registry.Items(i).componentClass == dataSet->ClassType())
            return qobject_cast<TLumEditPanel*>(panels_.Items(i));
    return nullptr;
}

// The old panel is detached only when it differs from the new one. shown_ becomes null when the
// class has no panel.
void TfrmDbManager::ShowPanel(TDataSet* dataSet)
{
    Guard([&] {
        TLumEditPanel* panel = PanelFor(dataSet);
        if (shown_ && shown_ != panel) {
            shown_->DsgnPanel().SetComponent(nullptr);
            shown_->hide();
        }
        shown_ = panel;
        if (panel) {
            panel->show();
            panel->DsgnPanel().SetComponent(dataSet);
        }
    });
    sbDelete_->setEnabled(dataSet != nullptr);
}

// True when no panel with a component is shown or it has no apply callback; false only when the
// callback threw, after the error was shown.
bool TfrmDbManager::ApplyPanelEdits()
{
    if (!shown_ || !shown_->DsgnPanel().Component())
        return true;
    return Guard([&] {
        if (shown_->DsgnPanel().OnPanelToComponent)
            shown_->DsgnPanel().OnPanelToComponent();
    });
}

// Only the report and fields pages are refilled here; the panel page follows ShowPanel, and the
// module name follows ManagedChanged.
void TfrmDbManager::RefreshPage()
{
    QWidget* page = pages_->currentWidget();
    if (page == tsReport_)
        FillReportPage();
    else if (page == tsFields_)
        ShowFields();
}

// Fills the report page for a form; with a module active the form passed on is null. The combo
// starts with "[ None ]", which QComboBox makes current, and the report's data set is made current
// once it is listed.
void TfrmDbManager::FillReportPage()
{
    ++editing_;
    rpDataSet_->clear();
    rpDataModules_->clear();
    TComponent* form = ActiveDataModule() ? nullptr : Managed();
    if (TQReport* qr = FindFormReport(form)) {
        rpDataSet_->addItem(QStringLiteral("[ None ]"), QVariant::fromValue<void*>(nullptr));
        // Under the designer's names: a linked module's data sets as well.
        TStringList names;
        GetComponentNames(dynamic_cast<TCustomForm*>(form), &names, TDataSet::StaticClass(), true);
        for (int i = 0; i < names.Count(); ++i) {
            auto* ds = dynamic_cast<TDataSet*>(names.Objects(i));
            rpDataSet_->addItem(names.Strings(i), QVariant::fromValue<void*>(ds));
            if (ds && qr->DataSet() == ds)
                rpDataSet_->setCurrentIndex(rpDataSet_->count() - 1);
        }
        TStringList links;
        GetComponentNames(dynamic_cast<TCustomForm*>(form), &links, TLumDataModuleLink::StaticClass(), true);
        for (int i = 0; i < links.Count(); ++i)
            if (auto* link = dynamic_cast<TLumDataModuleLink*>(links.Objects(i))) {
                auto* item = new QListWidgetItem(link->DmName(), rpDataModules_);
                // The link's component name is kept for the delete and double-click handlers,
                // which look the link up by it.
                item->setData(Qt::UserRole, link->Name());
            }
    }
    --editing_;
}

void TfrmDbManager::UpdateCaption()
{
    const QString caption = core_.Caption();
    // The core's caption, or the default title when it is empty.
    setWindowTitle(caption.isEmpty() ? LngText(33356) : caption);
    status_[0]->setText(core_.IsModified() ? LngText(33037) : QString());
    status_[1]->setText(SelectedDataSet() ? SelectedDataSet()->Name() : QString());
}

void TfrmDbManager::Modified()
{
    // Besides marking the core modified, a managed design form is marked too, and the caption
    // shows the modified marker.
    pendingEdits_ = true;
    core_.MarkModified();
    if (auto* form = dynamic_cast<TCustomLumDesignForm*>(Managed()))
        form->Modified();
    UpdateCaption();
}

// active_ mirrors the activation state so that event calls this only on a real change. On
// activation the window takes the shared link back and, for a module, points the main form's
// commands and current root at it.
void TfrmDbManager::Activated(bool active)
{
    active_ = active;
    TCustomLumForm* main = LumMainForm();
    if (active) {
        InstallLink();
        if (ActiveDataModule() && main) {
            main->DisableFormCommands();
            main->EnableCommands();
            main->SetCurrentRoot(ActiveDataModule());
            main->ClearPropertyPanel();
        }
        Guard([&] { core_.SwapOwnership(false); });
        UpdateCaption();
    } else {
        Guard([&] { core_.SwapOwnership(true); });
    }
}

// ---- fields

void TfrmDbManager::ShowFields()
{
    ++editing_;
    fields_->clear();
    hiddenFields_->clear();
    TDataSet* ds = SelectedDataSet();
    if (ds) {
        // A closed data set is opened to get its fields; if opening fails, the error is shown and
        // the data set closed, ignoring any error from closing.
        if (!ds->Active()) {
            try {
                ds->Open();
            } catch (...) {
                ShowCurrentException();
                try {
                    ds->Close();
                } catch (...) {
                    // It stays closed.
                }
            }
        }
        // Default fields are listed by name only. A data set with no fields at all takes the
        // persistent branch, so the box comes out unchecked.
        if (ds->FieldCount() > 0 && ds->DefaultFields()) {
            cbDefaultFields_->setChecked(true);
            for (TField* f : ds->FieldList())
                fields_->addItem(f->FieldName());
        } else {
            // Whether column definitions exist is read before Close, because the pruning below
            // depends on it.
            const bool definitions = ds->FieldDefs() && ds->FieldDefs()->Count() > 0;
            ds->Close();
            cbDefaultFields_->setChecked(false);
            // Iterates a copy, so the loop stays valid even if freeing a field changes the data
            // set's own list.
            for (TField* f : std::vector<TField*>(ds->FieldList())) {
                // A field whose column is gone goes too, but only when the
                // columns are known.
                if (f->FieldKind() != fkLookup && definitions && ds->FieldDefs()->IndexOf(f->FieldName()) < 0) {
                    f->Free();
                    continue;
                }
                auto* item = new QListWidgetItem(f->FieldName(), fields_);
                item->setData(Qt::UserRole, QVariant::fromValue<void*>(f));
            }
            // Every defined column without a field is offered in the hidden list, where a
            // double-click brings it back.
            if (definitions)
                for (int i = 0; i < ds->FieldDefs()->Count(); ++i)
                    if (!ds->FindField(ds->FieldDefs()->Items(i)->Name()))
                        hiddenFields_->addItem(ds->FieldDefs()->Items(i)->Name());
        }
    }
    if (fields_->count() > 0)
        fields_->setCurrentRow(0);
    // Hiding and adding lookups need persistent fields; the default-fields box needs only a data
    // set.
    const bool persistent = ds && !cbDefaultFields_->isChecked();
    btnHide_->setEnabled(persistent);
    btnLookup_->setEnabled(persistent);
    cbDefaultFields_->setEnabled(ds != nullptr);
    --editing_;
    ShowFieldSettings();
}

// Looks the field up by name, so it works for default and persistent fields alike.
TField* TfrmDbManager::SelectedField() const
{
    QListWidgetItem* item = fields_->currentItem();
    TDataSet* ds = SelectedDataSet();
    if (!item || !ds)
        return nullptr;
    return ds->FindField(item->text());
}

void TfrmDbManager::ShowFieldSettings()
{
    TField* field = SelectedField();
    edDisplayLabel_->setText(field ? field->DisplayLabel() : QString());
    edDisplayFormat_->setText(field ? field->DisplayFormat() : QString());
}

// Turns default fields into persistent ones: remembers the names and the current item, closes the
// data set, creates one field per name from its definition, owned by the data set's owner and
// given a unique component name, then relists and reselects by name. Each listed name must have a
// definition.
void TfrmDbManager::MakePersistent()
{
    TDataSet* ds = SelectedDataSet();
    if (!ds || !ds->DefaultFields())
        return;
    Modified();
    TComponent* owner = ds->Owner();
    const QString current = fields_->currentItem() ? fields_->currentItem()->text() : QString();
    QStringList names;
    for (TField* f : ds->FieldList())
        names << f->FieldName();
    ds->Close();
    for (const QString& name : names) {
        TFieldDef* def = ds->FieldDefs()->Find(name);
        TField* field = def->CreateField(owner, ds);
        field->SetName(LetterDigitComponentName(owner, QString(), field->ClassName()));
    }
    ShowFields();
    for (int i = 0; i < fields_->count(); ++i)
        if (fields_->item(i)->text() == current)
            fields_->setCurrentRow(i);
}

// Frees every persistent field and marks the change; ShowFields then reopens the data set, which
// gives default fields again.
void TfrmDbManager::RestoreDefaultFields()
{
    TDataSet* ds = SelectedDataSet();
    if (!ds)
        return;
    Modified();
    ds->Close();
    for (TField* f : std::vector<TField*>(ds->FieldList()))
        f->Free();
    ShowFields();
}

// Hides the selected field by freeing it, first turning default fields persistent. Non-lookup
// names go to the hidden list once; lookups just disappear.
void TfrmDbManager::HideField()
{
    if (cbDefaultFields_->isChecked())
        MakePersistent();
    TField* field = SelectedField();
    if (!field)
        return;
    const int row = fields_->currentRow();
    const QString name = field->FieldName();
    const bool lookup = field->FieldKind() == fkLookup;
    field->Free();
    Modified();
    ShowFields();
    if (!lookup && hiddenFields_->findItems(name, Qt::MatchExactly).isEmpty())
        hiddenFields_->addItem(name);
    // The row is clamped: hiding the last of three fields at row 2 leaves two, so row 1 is
    // selected; when the list empties, -1 clears the selection.
    fields_->setCurrentRow(std::min(row, fields_->count() - 1));
}

// Brings a hidden column back as a persistent field, named and owned as in MakePersistent; the
// name must have a definition.
void TfrmDbManager::UnhideField(const QString& name)
{
    TDataSet* ds = SelectedDataSet();
    if (!ds)
        return;
    ds->Close();
    TField* field = ds->FieldDefs()->Find(name)->CreateField(ds->Owner(), ds);
    field->SetName(LetterDigitComponentName(ds->Owner(), QString(), field->ClassName()));
    Modified();
    ShowFields();
}

// Nothing changes unless the dialog is confirmed; only then do default fields become persistent.
// If the chosen type has no field class, the method returns after that conversion and closing.
void TfrmDbManager::AddLookup()
{
    TDataSet* ds = SelectedDataSet();
    if (!ds)
        return;
    TfrmLookUp dialog(ds, this);
    if (!dialog.Execute())
        return;
    if (cbDefaultFields_->isChecked())
        MakePersistent();
    ds->Close();
    const TMetaClass* meta = FieldClassOf(dialog.FieldType());
    if (!meta)
        return;
    auto* field = static_cast<TField*>(meta->Create(ds->Owner()));
    // The component name comes from LookupFieldName, while the field name is the one typed in the
    // dialog, which is also used to select the new field.
    field->SetName(LookupFieldName(ds->Owner()));
    field->SetFieldName(dialog.FieldName());
    if (TfrmLookUp::HasSize(dialog.FieldType()))
        field->SetSize(dialog.FieldSize());
    field->SetFieldKind(fkLookup);
    field->SetDataSet(ds);
    Modified();
    ShowFields();
    for (int i = 0; i < fields_->count(); ++i)
        if (fields_->item(i)->text() == dialog.FieldName())
            fields_->setCurrentRow(i);
}

// Checking the button runs its toggled handler, which sets dragType_; at throws for a value
// outside the four buttons.
void TfrmDbManager::SetDragType(TDragCaption kind) { dragButtons_.at(static_cast<size_t>(kind))->setChecked(true); }

// ---- drag and drop onto a report

void TfrmDbManager::DragOver(TObject* sender, TObject* source, int x, int y, bool& accept)
{
    accept = false;
    auto* control = dynamic_cast<TControl*>(sender);
    if (source != &dragSource_ || !control || !SelectedDataSet())
        return;
    const TDropTarget target = FindDropTarget(control, x, y);
    if (!target.container)
        return;
    accept = core_.AcceptsDropOn(GetParentForm(target.container));
}

// Re-runs the DragOver checks, then needs a band as the container and a design form around it. The
// dropped controls become the form's selection, each is reported to the form, and the form is
// marked modified.
void TfrmDbManager::DragDrop(TObject* sender, TObject* source, int x, int y)
{
    bool accept = false;
    DragOver(sender, source, x, y, accept);
    if (!accept)
        return;
    const TDropTarget target = FindDropTarget(static_cast<TControl*>(sender), x, y);
    auto* band = dynamic_cast<TQRCustomBand*>(target.container);
    if (!band)
        return;
    QStringList names;
    for (QListWidgetItem* item : fields_->selectedItems())
        names << item->text();
    auto* form = dynamic_cast<TCustomLumDesignForm*>(GetParentForm(band));
    if (!form)
        return;
    Guard([&] {
        const std::vector<TControl*> made =
            DropFields(form, band, target.x, target.y, SelectedDataSet(), names, dragType_);
        form->SelList().Clear();
        for (TControl* control : made) {
            TCustomLumDesignForm::SetDesigning(control);
            form->SelList().Add(control);
            form->Notify(control, 0, QString());
        }
        form->Modified();
    });
}

// ---- closing

bool TfrmDbManager::CloseManager()
{
    // Once panel edits apply, a report form closes freely; only a managed data module needs the
    // save question.
    if (!ApplyPanelEdits())
        return false;
    TLumDataModule* module = ActiveDataModule();
    if (!module)
        return true;
    // Ownership is swapped before the question and back again if it is cancelled.
    Guard([&] { core_.SwapOwnership(true); });
    if (TfrmYNC::AskSaveDataModule(module) == IDCANCEL) {
        Guard([&] { core_.SwapOwnership(false); });
        return false;
    }
    const QString file = module->FileName();
    // Switching away can fail on a panel apply; the module is then still managed and closing is
    // refused.
    SetManaged(nullptr);
    if (Managed())
        return false;
    module->Free();
    // The freed module's file goes to the recent data-module files.
    if (TCustomLumForm* main = LumMainForm())
        main->AddRecentFile(rkDataModules, false, file);
    return true;
}

bool TfrmDbManager::event(QEvent* event)
{
    // Activation changes reach Activated once each, by way of the active_ mirror.
    if (event->type() == QEvent::WindowActivate && !active_)
        Activated(true);
    else if (event->type() == QEvent::WindowDeactivate && active_)
        Activated(false);
    return QWidget::event(event);
}

void TfrmDbManager::closeEvent(QCloseEvent* event)
{
    // Closing is refused whenever CloseManager refuses it, as on a cancelled save question.
    if (CloseManager())
        event->accept();
    else
        event->ignore();
}

}  // namespace lum
