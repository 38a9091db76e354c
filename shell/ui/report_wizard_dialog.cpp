/*
 * Builds the report wizard's window: a stack of pages over a TReportWizard that holds all the
 * state, with Back, Next and Cancel below. Values reach the wizard two ways: some handlers pass an
 * edit on at once, and TakePage copies the current page's widgets before every Back, Next and
 * Params. ShowStep then pushes the wizard's page, button states and title back onto the widgets.
 * Table and index lists are filled only when their box is entered, through the event filter. Next
 * on the last step asks the wizard for a design form and accepts the dialog once one comes back.
 */
#include "shell/ui/report_wizard_dialog.h"

#include "designer/design_form.h"
#include "document/builtin_texts.h"
#include "document/translation.h"
#include "document/ui/collection_editor.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/graphics/text_metrics.h"
#include "framework/system/ui_services.h"
#include "shell/report_setup.h"
#include "shell/ui/numeric_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lum {

namespace {

constexpr int kWizardCaption = 33049;
// Object names of the four sample labels, indexed by font row like kSampleTitles and samples_.
const char* const kSampleNames[TReportWizard::kFontCount] = {"MFontCaption", "MFontFields", "DFontCaption",
                                                             "DFontFields"};
const char* const kSampleTitles[TReportWizard::kFontCount] = {"Captions", "Fields", "Detail captions", "Detail fields"};
// Object names of the six label-layout edits, in the order TakePage copies them into the wizard's
// top, bottom, left, right, columns and space; index 4, the column count, is the one entry that is
// not a length.
const char* const kLayoutNames[6] = {"eTop", "eBottom", "eLeft", "eRight", "eColumns", "eSpace"};
const char* const kLayoutTitles[6] = {"&Top margin",   "&Bottom margin", "&Left margin",
                                      "&Right margin", "&Columns",       "Column &space"};

// The object name lets a button be found by name, as tests do through findChild.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The id given here is what checkedId() and idClicked report, e.g. TReportWizard::rkLabels for the
// labels choice.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, int id, const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio, id);
    return radio;
}

// Editable but with NoInsert, so typed text stays in the edit line and never becomes an item;
// count() then shows only whether the list was filled, which FillTables and FillIndexes rely on.
QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Row indexes of the selected items, in the order selectedItems() gives them; an empty list when
// nothing is selected.
QList<int> SelectedRows(const QListWidget* list)
{
    QList<int> rows;
    for (const QListWidgetItem* item : list->selectedItems())
        rows << list->row(item);
    return rows;
}

}  // namespace

TfrmReportWizard::TfrmReportWizard(TCustomLumForm* main, QWidget* parent) : QDialog(parent), wizard_(main)
{
    setObjectName(QStringLiteral("frmReportWizard"));
    // The '&' mnemonic marker is removed, since a window title shows it literally.
    setWindowTitle(LngText(kWizardCaption).remove(QLatin1Char('&')));

    // ShowStep uses wizard_.Page() as the index into this stack, so the order of addWidget calls
    // has to match the wizard's page numbers.
    Pages_ = new QStackedWidget(this);
    Pages_->setObjectName(QStringLiteral("Pages"));
    Pages_->addWidget(MakeFirstPage());
    Pages_->addWidget(MakeTablePage());
    Pages_->addWidget(MakeQueryPage());
    Pages_->addWidget(MakeFieldsPage());
    Pages_->addWidget(MakeFontsPage());
    Pages_->addWidget(MakeLabelsPage());
    // An empty page that keeps the later pages at their index.
    auto* masterDetail = new QWidget(Pages_);
    masterDetail->setObjectName(QStringLiteral("MasterDetail"));
    Pages_->addWidget(masterDetail);
    Pages_->addWidget(MakeReportSettingsPage());
    Pages_->addWidget(MakeLastPage());

    btnPrev_ = Button(this, "btnPrev", QStringLiteral("< &Back"));
    btnNext_ = Button(this, "btnNext", QStringLiteral("&Next >"));
    btnCancel_ = Button(this, "btnCancel", LngText(kTextCancel));
    btnNext_->setDefault(true);
    // Exceptions never cross the event loop: the handlers show them.
    const auto guarded = [](auto work) {
        return [work] {
            try {
                work();
            } catch (...) {
                ShowCurrentException();
            }
        };
    };
    connect(btnPrev_, &QPushButton::clicked, this, guarded([this] { btnPrevClick(); }));
    connect(btnNext_, &QPushButton::clicked, this, guarded([this] { btnNextClick(); }));
    // Cancel is not wrapped: it only rejects the dialog.
    connect(btnCancel_, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrev_);
    buttons->addWidget(btnNext_);
    buttons->addWidget(btnCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addLayout(buttons);
    // Runs last because it touches widgets from every page and both navigation buttons.
    ShowStep();
}

TCustomLumDesignForm* TfrmReportWizard::Execute(TCustomLumForm* main, QWidget* parent)
{
    // A stack object: the form pointer is read from built_, which is set just before accept(), so
    // a rejected dialog yields nullptr.
    TfrmReportWizard dialog(main, parent);
    if (Ui().RunQtDialog(dialog) != QDialog::Accepted)
        return nullptr;
    return dialog.Built();
}

// ---- pages

QWidget* TfrmReportWizard::MakeFirstPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("First"));
    auto* kind = new QGroupBox(QStringLiteral("Kind of report"), page);
    ReportOptions_ = new QButtonGroup(kind);
    ReportOptions_->setObjectName(QStringLiteral("ReportOptions"));
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(
        Radio(kind, ReportOptions_, TReportWizard::rkSimple, "rbSimple", QStringLiteral("&Simple list")));
    kindLayout->addWidget(
        Radio(kind, ReportOptions_, TReportWizard::rkLabels, "rbLabels", QStringLiteral("&Mailing labels")));
    kindLayout->addWidget(
        Radio(kind, ReportOptions_, TReportWizard::rkMasterDetail, "rbMasterDetail", QStringLiteral("Master/&detail")));
    // setChecked does not emit idClicked, so this only shows the choice; wizard_ keeps its own
    // starting kind until a user click.
    ReportOptions_->button(TReportWizard::rkSimple)->setChecked(true);
    // A kind change goes to the wizard at once, and ShowStep refreshes what depends on it, such as
    // the visibility of the detail box.
    connect(ReportOptions_, &QButtonGroup::idClicked, this, [this](int id) {
        wizard_.SetReportKind(id);
        ShowStep();
    });

    auto* dataBox = new QGroupBox(QStringLiteral("Data"), page);
    MainDataSet_ = new QButtonGroup(dataBox);
    MainDataSet_->setObjectName(QStringLiteral("MainDataSet"));
    auto* dataLayout = new QVBoxLayout(dataBox);
    dataLayout->addWidget(Radio(dataBox, MainDataSet_, TReportWizard::dsTable, "rbTable", QStringLiteral("&Table")));
    dataLayout->addWidget(Radio(dataBox, MainDataSet_, TReportWizard::dsQuery, "rbQuery", QStringLiteral("&Query")));
    MainDataSet_->button(TReportWizard::dsTable)->setChecked(true);

    detailSettings_ = new QGroupBox(QStringLiteral("Detail data"), page);
    detailSettings_->setObjectName(QStringLiteral("DetailSettings"));
    auto* detailGroup = new QButtonGroup(detailSettings_);
    auto* detailLayout = new QVBoxLayout(detailSettings_);
    detailLayout->addWidget(Radio(detailSettings_, detailGroup, 0, "rbDetailTable", QStringLiteral("T&able")));
    detailLayout->addWidget(Radio(detailSettings_, detailGroup, 1, "rbDetailQuery", QStringLiteral("Q&uery")));
    detailGroup->button(0)->setChecked(true);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(kind);
    layout->addWidget(dataBox);
    layout->addWidget(detailSettings_);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::MakeTablePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Table"));
    tableDatabase_ = Combo(page, "cbTableDatabase");
    tableDatabase_->addItems(TReportWizard::DatabaseNames());
    // Index -1 leaves the edit empty, so no database is chosen until the user picks or types one.
    tableDatabase_->setCurrentIndex(-1);
    tableName_ = Combo(page, "cbTableName");
    indexName_ = Combo(page, "cbIndexName");
    // The lists are asked for when their box is entered.
    tableName_->installEventFilter(this);
    // Both the combo and its line edit are watched, since focus and clicks can land on either.
    tableName_->lineEdit()->installEventFilter(this);
    indexName_->installEventFilter(this);
    indexName_->lineEdit()->installEventFilter(this);
    // Clearing both lists empties count(), so the next entry into each box refills it for the new
    // database.
    const auto databaseChosen = [this](const QString& name) {
        wizard_.SetDatabaseName(name);
        tableName_->clear();
        indexName_->clear();
    };
    connect(tableDatabase_, &QComboBox::textActivated, this, databaseChosen);
    // textEdited covers typing and fires on each keystroke, so each key sets the database and
    // clears the lists; textActivated covers picks from the list.
    connect(tableDatabase_->lineEdit(), &QLineEdit::textEdited, this, databaseChosen);
    // SetTableName may change wizard_.title, so the title edit is brought in line with it at once.
    const auto tableChosen = [this](const QString& name) {
        wizard_.SetTableName(name);
        indexName_->clear();
        title_->setText(wizard_.title);
    };
    connect(tableName_, &QComboBox::textActivated, this, tableChosen);
    connect(tableName_->lineEdit(), &QLineEdit::textEdited, this, tableChosen);

    extraBands_ = new QGroupBox(QStringLiteral("Extra bands"), page);
    extraBands_->setObjectName(QStringLiteral("Extrabands"));
    auto* extraLayout = new QVBoxLayout(extraBands_);
    extraLayout->addWidget(new QCheckBox(QStringLiteral("Su&mmary band"), extraBands_));
    extraLayout->addWidget(new QCheckBox(QStringLiteral("Page &footer band"), extraBands_));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Database"), tableDatabase_);
    form->addRow(QStringLiteral("&Table"), tableName_);
    form->addRow(QStringLiteral("&Index"), indexName_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(extraBands_);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::MakeQueryPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Query"));
    queryDatabase_ = Combo(page, "cbQueryDatabase");
    queryDatabase_->addItems(TReportWizard::DatabaseNames());
    queryDatabase_->setCurrentIndex(-1);
    sql_ = new QPlainTextEdit(page);
    sql_->setObjectName(QStringLiteral("mSQL"));
    // The filter reads the SQL when the edit loses focus, so the Params button follows the text.
    sql_->installEventFilter(this);
    btnParams_ = Button(page, "btnParams", QStringLiteral("&Params..."));
    // The same catch-and-show wrapping as guarded in the constructor.
    connect(btnParams_, &QPushButton::clicked, this, [this] {
        try {
            ParamsClick();
        } catch (...) {
            ShowCurrentException();
        }
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Database"), queryDatabase_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("&SQL"), page));
    layout->addWidget(sql_);
    layout->addWidget(btnParams_, 0, Qt::AlignLeft);
    return page;
}

QWidget* TfrmReportWizard::MakeFieldsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Fields"));
    available_ = new QListWidget(page);
    available_->setObjectName(QStringLiteral("lbAvailable"));
    available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chosen_ = new QListWidget(page);
    chosen_->setObjectName(QStringLiteral("lbChosen"));
    // A double-click adds whatever rows are selected in the available list, just as the ">" button
    // does.
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { btnAddOneClick(); });
    auto* moves = new QVBoxLayout;
    const struct {
        const char* name;
        const char* text;
        void (TfrmReportWizard::*click)();
    } buttons[] = {
        {"btnAddOne", ">", &TfrmReportWizard::btnAddOneClick},
        {"btnAddAll", ">>", &TfrmReportWizard::btnAddAllClick},
        {"btnDeleteOne", "<", &TfrmReportWizard::btnDeleteOneClick},
        {"BtnDeleteAll", "<<", &TfrmReportWizard::BtnDeleteAllClick},
        {"MoveUp", "&Up", &TfrmReportWizard::MoveUpClick},
        {"MoveDown", "Do&wn", &TfrmReportWizard::MoveDownClick},
    };
    moves->addStretch();
    for (const auto& b : buttons) {
        QPushButton* button = Button(page, b.name, QLatin1String(b.text));
        // The member pointer is captured by value for each button and called on this.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] { (this->*click)(); });
        moves->addWidget(button);
    }
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(available_);
    lists->addLayout(moves);
    lists->addWidget(chosen_);

    auto* arrangement = new QGroupBox(QStringLiteral("Arrangement"), page);
    arrangement->setObjectName(QStringLiteral("Arrangement"));
    arrangement_ = new QButtonGroup(arrangement);
    horizontal_ = Radio(arrangement, arrangement_, 0, "rbHorizontal", QStringLiteral("&Horizontal"));
    vertical_ = Radio(arrangement, arrangement_, 1, "rbVertical", QStringLiteral("&Vertical"));
    auto* arrangementLayout = new QHBoxLayout(arrangement);
    arrangementLayout->addWidget(horizontal_);
    arrangementLayout->addWidget(vertical_);
    // The arrangement goes to the wizard at once; TakePage reads it again when the page is left.
    connect(arrangement_, &QButtonGroup::idClicked, this, [this](int id) { wizard_.arrangement = id; });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists);
    layout->addWidget(arrangement);
    return page;
}

QWidget* TfrmReportWizard::MakeFontsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Fonts"));
    auto* grid = new QGridLayout(page);
    const QStringList fonts = TReportSetup::FontNames();
    const QStringList sizes = TReportSetup::FontSizes();
    for (int i = 0; i < TReportWizard::kFontCount; ++i) {
        // Slot i uses the 1-based tag for the wizard's setters and the widget names, while Sample
        // and samples_ use i; e.g. row 0 is "cbFontName1" and calls SetFontName(1, …).
        const int tag = i + 1;
        const TFont& font = wizard_.Sample(i);
        // The temporary Latin-1 buffer lives until the end of this full expression, and Combo
        // copies it into a QString object name before then.
        auto* name = Combo(page, QStringLiteral("cbFontName%1").arg(tag).toLatin1().constData());
        name->addItems(fonts);
        name->setEditText(font.Name());
        name->setProperty("Tag", tag);
        auto* size = Combo(page, QStringLiteral("cbFontSize%1").arg(tag).toLatin1().constData());
        size->addItems(sizes);
        size->setEditText(QString::number(font.Size()));
        size->setProperty("Tag", tag);
        // The handlers are connected after the texts are set, so filling the boxes does not call
        // back into the wizard.
        connect(name, &QComboBox::currentTextChanged, this, [this, tag, i](const QString& text) {
            wizard_.SetFontName(tag, text);
            ShowSample(i);
        });
        connect(size, &QComboBox::currentTextChanged, this, [this, tag, i](const QString& text) {
            // Non-numeric size text leaves the wizard's size unchanged, but the sample is still
            // refreshed.
            bool ok = false;
            const int points = text.toInt(&ok);
            if (ok)
                wizard_.SetFontSize(tag, points);
            ShowSample(i);
        });
        grid->addWidget(new QLabel(QLatin1String(kSampleTitles[i]), page), i, 0);
        grid->addWidget(name, i, 1);
        grid->addWidget(size, i, 2);
        static const char* const kStyles[] = {"B", "I", "U"};
        for (int s = 0; s < 3; ++s) {
            auto* style = new QToolButton(page);
            // Three buttons per row, numbered across rows; e.g. row 2's U button (s = 2) gets tag
            // 2·3+2 = 8 and the name "btnStyle8".
            const int styleTag = i * 3 + s;
            style->setObjectName(QStringLiteral("btnStyle%1").arg(styleTag));
            style->setText(QLatin1String(kStyles[s]));
            style->setCheckable(true);
            style->setProperty("Tag", styleTag);
            style->setChecked(s == 0 && font.Style().Contains(fsBold));
            connect(style, &QToolButton::toggled, this, [this, styleTag, i](bool down) {
                wizard_.SetStyle(styleTag, down);
                ShowSample(i);
            });
            grid->addWidget(style, i, 3 + s);
        }
        samples_[i] = new QLabel(QStringLiteral("AaBbYyZz"), page);
        samples_[i]->setObjectName(QLatin1String(kSampleNames[i]));
        samples_[i]->setMinimumWidth(160);
        grid->addWidget(samples_[i], i, 6);
        ShowSample(i);
    }
    // The empty row below the last font row takes the spare height.
    grid->setRowStretch(TReportWizard::kFontCount, 1);
    return page;
}

QWidget* TfrmReportWizard::MakeLabelsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Labels"));
    // In the same order as kLayoutNames.
    const QString texts[6] = {wizard_.top, wizard_.bottom, wizard_.left, wizard_.right, wizard_.columns, wizard_.space};
    auto* form = new QFormLayout;
    for (int i = 0; i < 6; ++i) {
        layout_[i] = new QLineEdit(texts[i], page);
        layout_[i]->setObjectName(QLatin1String(kLayoutNames[i]));
        // Index 4 is the column count: it gets neither the numeric filter nor a unit label.
        if (i != 4)
            TNumericEditFilter::Install(layout_[i]);
        auto* row = new QHBoxLayout;
        row->addWidget(layout_[i]);
        if (i != 4)
            row->addWidget(new QLabel(wizard_.UnitName(), page));
        // A label with its edit as buddy, so the mnemonic works.
        auto* title = new QLabel(QLatin1String(kLayoutTitles[i]), page);
        title->setBuddy(layout_[i]);
        form->addRow(title, row);
    }
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), page);
    auto* group = new QButtonGroup(orientation);
    portrait_ = Radio(orientation, group, 0, "btnPortrait", QStringLiteral("&Portrait"));
    landscape_ = Radio(orientation, group, 1, "btnLandscape", QStringLiteral("L&andscape"));
    // Portrait starts checked here; TakePage copies the choice into wizard_.portrait when this
    // page is left.
    portrait_->setChecked(true);
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::MakeReportSettingsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("ReportSettings"));
    title_ = new QLineEdit(page);
    title_->setObjectName(QStringLiteral("eTitle"));
    framed_ = new QCheckBox(QStringLiteral("&Framed"), page);
    framed_->setObjectName(QStringLiteral("Framed"));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Title"), title_);
    form->addRow(framed_);
    return page;
}

QWidget* TfrmReportWizard::MakeLastPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Last"));
    auto* text = new QLabel(QStringLiteral("Everything is set. Finish builds the report."), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

// ---- state between the widgets and the wizard

void TfrmReportWizard::TakePage()
{
    // Reads only the widgets of the page being left; other pages were read when they were left, or
    // by their immediate handlers.
    switch (wizard_.Page()) {
    case TReportWizard::pgFirst: wizard_.mainDataSet = MainDataSet_->checkedId(); break;
    case TReportWizard::pgTable:
        // The setters run only when the text differs, so an unchanged table leaves the wizard
        // alone and does not reset a title typed later on the settings page.
        if (tableDatabase_->currentText() != wizard_.DatabaseName())
            wizard_.SetDatabaseName(tableDatabase_->currentText());
        if (tableName_->currentText() != wizard_.TableName()) {
            wizard_.SetTableName(tableName_->currentText());
            title_->setText(wizard_.title);
        }
        wizard_.indexName = indexName_->currentText();
        break;
    case TReportWizard::pgQuery:
        wizard_.queryDatabaseName = queryDatabase_->currentText();
        // Compared line by line as a list split on '\n', so SetSQL runs only when the text really
        // changed.
        if (sql_->toPlainText().split(QLatin1Char('\n')) != wizard_.SQL())
            wizard_.SetSQL(sql_->toPlainText().split(QLatin1Char('\n')));
        break;
    case TReportWizard::pgFields: wizard_.arrangement = arrangement_->checkedId(); break;
    case TReportWizard::pgReportSettings:
        wizard_.title = title_->text();
        wizard_.framed = framed_->isChecked();
        break;
    case TReportWizard::pgLabels:
        wizard_.top = layout_[0]->text();
        wizard_.bottom = layout_[1]->text();
        wizard_.left = layout_[2]->text();
        wizard_.right = layout_[3]->text();
        wizard_.columns = layout_[4]->text();
        wizard_.space = layout_[5]->text();
        wizard_.portrait = portrait_->isChecked();
        break;
    default: break;
    }
}

void TfrmReportWizard::ShowStep()
{
    // The stack index is the wizard's page number, as set up in the constructor.
    Pages_->setCurrentIndex(wizard_.Page());
    btnPrev_->setEnabled(wizard_.BackEnabled());
    btnNext_->setText(wizard_.Page() == TReportWizard::pgLast ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
    detailSettings_->setVisible(wizard_.DetailSettingsVisible());
    extraBands_->setVisible(wizard_.ExtraBandsVisible());
    btnParams_->setEnabled(wizard_.ParamsEnabled());
    horizontal_->setEnabled(wizard_.ArrangementEnabled());
    vertical_->setEnabled(wizard_.ArrangementEnabled());
    (wizard_.arrangement == 0 ? horizontal_ : vertical_)->setChecked(true);
    framed_->setEnabled(wizard_.FrameEnabled());
    // The box is unchecked when framing is off; wizard_.framed takes it only when TakePage runs on
    // the settings page.
    if (!wizard_.FrameEnabled())
        framed_->setChecked(false);
    // Set only when different, since setText clears the edit's undo history and moves the cursor.
    if (title_->text() != wizard_.title)
        title_->setText(wizard_.title);
    // The field lists are rebuilt only when the fields page is shown.
    if (wizard_.Page() == TReportWizard::pgFields)
        ShowFieldLists();
}

void TfrmReportWizard::ShowFieldLists()
{
    // Both lists are rebuilt from scratch, which drops the selection; the Move handlers restore
    // the current row afterwards.
    available_->clear();
    available_->addItems(wizard_.Available());
    chosen_->clear();
    chosen_->addItems(wizard_.Chosen());
}

void TfrmReportWizard::ShowSample(int index)
{
    if (samples_[index])
        samples_[index]->setFont(MakeQFont(wizard_.Sample(index)));
}

void TfrmReportWizard::FillTables()
{
    // Filled once after each clearing; a non-empty list means it is already filled.
    if (tableName_->count() > 0)
        return;
    // Adding items to an empty editable combo selects the first one and replaces the edit text, so
    // the typed text is saved and put back.
    const QString text = tableName_->currentText();
    // The wizard's database is brought in line with the combo first, so the tables listed belong
    // to the database shown.
    if (tableDatabase_->currentText() != wizard_.DatabaseName())
        wizard_.SetDatabaseName(tableDatabase_->currentText());
    tableName_->addItems(wizard_.TableNames());
    tableName_->setEditText(text);
}

void TfrmReportWizard::FillIndexes()
{
    if (indexName_->count() > 0)
        return;
    const QString text = indexName_->currentText();
    // Likewise, the indexes listed belong to the table shown in the combo.
    if (tableName_->currentText() != wizard_.TableName())
        wizard_.SetTableName(tableName_->currentText());
    indexName_->addItems(wizard_.IndexNames());
    indexName_->setEditText(text);
}

bool TfrmReportWizard::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press counts as entering too, for a click on a box that already has focus.
    const bool entering = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    try {
        if (entering && (watched == tableName_ || watched == tableName_->lineEdit()))
            FillTables();
        else if (entering && (watched == indexName_ || watched == indexName_->lineEdit()))
            FillIndexes();
        else if (watched == sql_ && event->type() == QEvent::FocusOut) {
            // sql_ lives on the query page, so TakePage reads the query page here and the wizard
            // gets the current SQL.
            TakePage();
            btnParams_->setEnabled(wizard_.ParamsEnabled());
        }
    } catch (...) {
        ShowCurrentException();
    }
    // The event is always passed on: the filter only watches and never consumes.
    return QDialog::eventFilter(watched, event);
}

// ---- buttons

void TfrmReportWizard::btnNextClick()
{
    // A pending length edit is reformatted first.
    btnNext_->setFocus();
    // A failed reformat stops the step, and the labels page stays shown; the column count (i = 4)
    // is skipped.
    if (wizard_.Page() == TReportWizard::pgLabels)
        for (int i = 0; i < 6; ++i)
            if (i != 4 && !TNumericEditFilter::Reformat(layout_[i]))
                return;
    TakePage();
    // Worked out before Next() moves the step; e.g. Step 3 with LastStep 3 is last, so Next builds
    // the form. Step 0 never counts as last.
    const bool last = wizard_.Step() != 0 && wizard_.Step() == wizard_.LastStep();
    TCustomLumDesignForm* form = wizard_.Next();
    if (last) {
        // With no form the dialog stays open on the last page, without a ShowStep.
        if (form) {
            built_ = form;
            accept();
        }
        return;
    }
    ShowStep();
}

void TfrmReportWizard::btnPrevClick()
{
    // Back also takes the page, so values typed there survive the return.
    TakePage();
    wizard_.Back();
    ShowStep();
}

void TfrmReportWizard::btnCancelClick() { reject(); }

void TfrmReportWizard::btnAddOneClick()
{
    wizard_.AddOne(SelectedRows(available_));
    ShowFieldLists();
}

void TfrmReportWizard::btnAddAllClick()
{
    wizard_.AddAll();
    ShowFieldLists();
}

void TfrmReportWizard::btnDeleteOneClick()
{
    wizard_.DeleteOne(SelectedRows(chosen_));
    ShowFieldLists();
}

void TfrmReportWizard::BtnDeleteAllClick()
{
    wizard_.DeleteAll();
    ShowFieldLists();
}

void TfrmReportWizard::MoveUpClick()
{
    // The wizard returns the moved field's new row, which is selected again after the lists are
    // rebuilt.
    const int row = wizard_.MoveUp(chosen_->currentRow());
    ShowFieldLists();
    chosen_->setCurrentRow(row);
}

void TfrmReportWizard::MoveDownClick()
{
    const int row = wizard_.MoveDown(chosen_->currentRow());
    ShowFieldLists();
    chosen_->setCurrentRow(row);
}

void TfrmReportWizard::ParamsClick()
{
    // The wizard's query gets the SQL that is typed now before its params are edited; the editor
    // is named after the query plus ".Params".
    TakePage();
    TQuery* query = wizard_.Query();
    TfrmLumCollectionEditor::Edit(query->Params(), query->Name() + QStringLiteral(".Params"));
}

}  // namespace lum
