/*
 * A modal dialog over a TReportSetup. The constructor builds the widget groups, and ShowValues
 * copies the setup into them. OkClick reformats the length edits, copies the widgets back with
 * TakeValues, and keeps them only if Refusal is empty; it then applies them to the setup's report
 * unless it is the start-up setup. Unit and character-set choices act on the setup as soon as the
 * user picks them. TStartUpReportSetup holds the start-up defaults, hooks them into new reports,
 * and saves them at shut-down when they were shown.
 */
#include "shell/ui/report_setup_dialog.h"

#include "document/builtin_texts.h"
#include "document/translation.h"
#include "engine/model/report.h"
#include "framework/core/exceptions.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/system/ui_services.h"
#include "shell/ui/numeric_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum {

namespace {

constexpr int kMaxFrameWidth = 100;
// Object names of the length edits, in the order of TReportSetup's length indices; the array size
// ties the list to kLengthCount.
const char* const kLengthEdits[TReportSetup::kLengthCount] = {"pWidth", "pLength", "MTop",  "MBottom",
                                                              "MLeft",  "MRight",  "CSpace"};

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setEditable(editable);
    // An editable box never adds typed text to its list.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QSpinBox* UpDown(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    return spin;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

void Select(QComboBox* box, const QString& text)
{
    // Exact, case-insensitive match. A text not in the list is shown as typed only in an editable
    // box; otherwise the current item stays.
    const int index = box->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (box->isEditable())
        box->setEditText(text);
}

}  // namespace

TfrmReportSetUp::TfrmReportSetUp(TReportSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup)
{
    setObjectName(QStringLiteral("frmReportSetUp"));

    auto* paper = new QGroupBox(QStringLiteral("Paper"), this);
    // Paper size and units are set by index in ShowValues, so their item order must match
    // TReportSetup's indices.
    pPaperSize_ = Combo(paper, "pPaperSize", TReportSetup::PaperNames(), false);
    pOrientation_ = Combo(paper, "pOrientation", TReportSetup::Orientations(), false);
    PUnits_ = Combo(paper, "PUnits", TReportSetup::UnitNames(), false);
    for (int i = 0; i < TReportSetup::kLengthCount; ++i)
        lengths_[i] = NumericEdit(kLengthEdits[i]);
    auto* paperLayout = new QFormLayout(paper);
    paperLayout->addRow(QStringLiteral("Paper &size"), pPaperSize_);
    paperLayout->addRow(QStringLiteral("&Orientation"), pOrientation_);
    paperLayout->addRow(QStringLiteral("&Units"), PUnits_);
    paperLayout->addRow(QStringLiteral("&Width"), lengths_[TReportSetup::lnWidth]);
    paperLayout->addRow(QStringLiteral("&Length"), lengths_[TReportSetup::lnLength]);

    auto* margins = new QGroupBox(QStringLiteral("Margins and columns"), this);
    UDColumns_ = UpDown(margins, "UDColumns", 1, 100);
    auto* marginLayout = new QFormLayout(margins);
    marginLayout->addRow(QStringLiteral("&Top"), lengths_[TReportSetup::lnTop]);
    marginLayout->addRow(QStringLiteral("&Bottom"), lengths_[TReportSetup::lnBottom]);
    marginLayout->addRow(QStringLiteral("L&eft"), lengths_[TReportSetup::lnLeft]);
    marginLayout->addRow(QStringLiteral("&Right"), lengths_[TReportSetup::lnRight]);
    marginLayout->addRow(QStringLiteral("Colu&mns"), UDColumns_);
    marginLayout->addRow(QStringLiteral("Column s&pace"), lengths_[TReportSetup::lnSpace]);

    auto* font = new QGroupBox(QStringLiteral("Font"), this);
    FontName_ = Combo(font, "FontName", TReportSetup::FontNames(), true);
    FontSize_ = Combo(font, "FontSize", TReportSetup::FontSizes(), true);
    cbCharSet_ = Combo(font, "cbCharSet", TReportSetup::CharSets(), false);
    auto* fontLayout = new QFormLayout(font);
    fontLayout->addRow(QStringLiteral("&Name"), FontName_);
    fontLayout->addRow(QStringLiteral("Si&ze"), FontSize_);
    fontLayout->addRow(LngText(33414), cbCharSet_);

    auto* frame = new QGroupBox(QStringLiteral("Frame"), this);
    fTop_ = CheckBox(frame, "fTop", LngText(33421));
    fBottom_ = CheckBox(frame, "fBottom", LngText(33422));
    fLeft_ = CheckBox(frame, "fLeft", LngText(33424));
    fRight_ = CheckBox(frame, "fRight", LngText(33423));
    shpColor_ = new QFrame(frame);
    shpColor_->setObjectName(QStringLiteral("shpColor"));
    shpColor_->setFrameShape(QFrame::Box);
    shpColor_->setFixedSize(24, 24);
    shpColor_->setAutoFillBackground(true);
    btnColor_ = Button(frame, "btnColor", QStringLiteral("&Colour..."));
    UDFrame_ = UpDown(frame, "UDFrame", 1, kMaxFrameWidth);
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(fTop_, 0, 0);
    frameLayout->addWidget(fBottom_, 0, 1);
    frameLayout->addWidget(fLeft_, 1, 0);
    frameLayout->addWidget(fRight_, 1, 1);
    frameLayout->addWidget(shpColor_, 2, 0, Qt::AlignLeft);
    frameLayout->addWidget(btnColor_, 2, 1);
    auto* widthRow = new QFormLayout;
    widthRow->addRow(QStringLiteral("Wi&dth"), UDFrame_);
    frameLayout->addLayout(widthRow, 3, 0, 1, 2);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    FirstHeader_ = CheckBox(options, "FirstHeader", QStringLiteral("Page header on the &first page"));
    LastFooter_ = CheckBox(options, "LastFooter", QStringLiteral("Page footer on the l&ast page"));
    StartingEtiket_ = CheckBox(options, "StartingEtiket", QStringLiteral("La&bel report"));
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(FirstHeader_);
    optionsLayout->addWidget(LastFooter_);
    optionsLayout->addWidget(StartingEtiket_);

    btnOK_ = Button(this, "btnOK", LngText(kTextOk));
    btnCancel_ = Button(this, "btnCancel", LngText(kTextCancel));
    btnHelp_ = Button(this, "btnHelp", LngText(kTextHelp));
    btnOK_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK_, QDialogButtonBox::AcceptRole);
    // The defaults have no Cancel; Help takes its place.
    if (setup_.CancelVisible())
        buttons->addButton(btnCancel_, QDialogButtonBox::RejectRole);
    else
        btnCancel_->hide();
    // Help takes the reject role when there is no Cancel. The box's own accepted and rejected
    // signals are not connected, so each button acts only through its clicked handler.
    buttons->addButton(btnHelp_, setup_.CancelVisible() ? QDialogButtonBox::HelpRole : QDialogButtonBox::RejectRole);
    // Exceptions never cross the event loop: the handlers show them.
    connect(btnOK_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        // Taking focus makes a length edit that held it lose it, which runs that edit's reformat
        // before the dialog closes.
        btnCancel_->setFocus();
        reject();
    });
    connect(btnHelp_, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(btnColor_, &QPushButton::clicked, this, [this] { ColorClick(); });
    // Only the user's choices convert or store; filling the boxes does not.
    connect(PUnits_, &QComboBox::activated, this, [this](int index) { UnitChosen(index); });
    connect(cbCharSet_, &QComboBox::activated, this, [this](int index) { CharSetChosen(index); });

    auto* grid = new QGridLayout;
    grid->addWidget(paper, 0, 0);
    grid->addWidget(margins, 0, 1);
    grid->addWidget(font, 1, 0);
    grid->addWidget(frame, 1, 1);
    grid->addWidget(options, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Filled last, once every widget exists.
    ShowValues();
}

bool TfrmReportSetUp::ExecuteForReport(TQReport* report, QWidget* parent)
{
    // No report means no dialog, and the result is false.
    if (!report)
        return false;
    // A local setup built from the report; OK applies it to that report.
    TReportSetup setup;
    setup.SetReport(report);
    TfrmReportSetUp dialog(setup, parent);
    return Ui().RunQtDialog(dialog) == QDialog::Accepted;
}

bool TfrmReportSetUp::ExecuteDefaults(TReportSetup& setup, QWidget* parent)
{
    // The first show initialises a last time; what the user sees then is kept.
    setup.Shown();
    TfrmReportSetUp dialog(setup, parent);
    return Ui().RunQtDialog(dialog) == QDialog::Accepted;
}

QLineEdit* TfrmReportSetUp::NumericEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    // The filter is parented to the edit, so it goes with the dialog.
    TNumericEditFilter::Install(edit);
    return edit;
}

void TfrmReportSetUp::ShowValues()
{
    setWindowTitle(setup_.Caption());
    // Paper size and units are set by index; orientation, font and character set by text through
    // Select.
    pPaperSize_->setCurrentIndex(setup_.paperIndex);
    Select(pOrientation_, setup_.orientation);
    PUnits_->setCurrentIndex(setup_.UnitIndex());
    for (int i = 0; i < TReportSetup::kLengthCount; ++i)
        lengths_[i]->setText(setup_.lengths[i]);
    UDColumns_->setValue(setup_.columns);
    Select(FontName_, setup_.fontName);
    Select(FontSize_, setup_.fontSize);
    Select(cbCharSet_, setup_.CharSet());
    fTop_->setChecked(setup_.frameTop);
    fBottom_->setChecked(setup_.frameBottom);
    fLeft_->setChecked(setup_.frameLeft);
    fRight_->setChecked(setup_.frameRight);
    // The colour is kept in color_ and reaches the setup only through TakeValues.
    color_ = setup_.frameColor;
    ShowColor();
    UDFrame_->setValue(setup_.frameWidth);
    FirstHeader_->setChecked(setup_.firstHeader);
    LastFooter_->setChecked(setup_.lastFooter);
    StartingEtiket_->setChecked(setup_.labelReport);
}

void TfrmReportSetUp::TakeValues()
{
    // The units and the character set are not read here: ChangeUnit and SetCharSet store them in
    // the setup when chosen.
    setup_.paperIndex = pPaperSize_->currentIndex();
    setup_.orientation = pOrientation_->currentText();
    for (int i = 0; i < TReportSetup::kLengthCount; ++i)
        setup_.lengths[i] = lengths_[i]->text();
    setup_.columns = UDColumns_->value();
    setup_.fontName = FontName_->currentText();
    setup_.fontSize = FontSize_->currentText();
    setup_.frameTop = fTop_->isChecked();
    setup_.frameBottom = fBottom_->isChecked();
    setup_.frameLeft = fLeft_->isChecked();
    setup_.frameRight = fRight_->isChecked();
    setup_.frameColor = color_;
    setup_.frameWidth = UDFrame_->value();
    setup_.firstHeader = FirstHeader_->isChecked();
    setup_.lastFooter = LastFooter_->isChecked();
    setup_.labelReport = StartingEtiket_->isChecked();
}

void TfrmReportSetUp::ShowColor()
{
    QPalette palette = shpColor_->palette();
    palette.setColor(QPalette::Window, ToQColor(color_));
    shpColor_->setPalette(palette);
}

void TfrmReportSetUp::UnitChosen(int index)
{
    // This writes every widget's value into the setup, not only the lengths, so ChangeUnit
    // converts what is on screen; only the lengths are shown again.
    TakeValues();
    setup_.ChangeUnit(index);
    for (int i = 0; i < TReportSetup::kLengthCount; ++i)
        lengths_[i]->setText(setup_.lengths[i]);
}

void TfrmReportSetUp::CharSetChosen(int index)
{
    // A refused character set puts the box back to the setup's current one.
    if (!setup_.SetCharSet(cbCharSet_->itemText(index)))
        Select(cbCharSet_, setup_.CharSet());
}

void TfrmReportSetUp::OkClick()
{
    // A pending edit is reformatted before anything is read.
    btnOK_->setFocus();
    // The first edit that fails to reformat stops OK after its message, and the dialog stays open.
    for (QLineEdit* edit : lengths_)
        if (!TNumericEditFilter::Reformat(edit))
            return;
    // The values reach the setup only when OK may take them.
    const TReportSetup before = setup_;
    TakeValues();
    const QString refusal = setup_.Refusal();
    if (!refusal.isEmpty()) {
        // A refusal restores the setup as it was before TakeValues.
        setup_ = before;
        Ui().MessageBox(refusal, windowTitle(), MB_OK | MB_ICONWARNING);
        return;
    }
    try {
        // The start-up setup, or one without a report, is not applied here; an error while
        // applying keeps the dialog open.
        if (!setup_.IsStartUp() && setup_.Report())
            setup_.ApplyToReport(setup_.Report());
    } catch (const Exception& error) {
        Ui().MessageBox(error.Message(), windowTitle(), MB_OK | MB_ICONERROR);
        return;
    }
    accept();
}

void TfrmReportSetUp::ColorClick()
{
    TColor color = color_;
    // A cancelled colour dialog keeps the old colour.
    if (!Ui().ColorDialog(color))
        return;
    color_ = color;
    ShowColor();
}

void TfrmReportSetUp::HelpClick()
{
    Ui().MessageBox(QStringLiteral("Help is not installed."), windowTitle(), MB_OK | MB_ICONINFORMATION);
}

// ---- the start-up instance

TStartUpReportSetup::TStartUpReportSetup()
{
    // The installed callback applies these defaults to the report it is given. setup_ is also
    // registered as the program's start-up setup, and the destructor clears that only while it
    // still points here.
    hook_.Install(NewReportSetup(), [this](TQReport* report) { setup_.ApplyToReport(report); });
    SetStartUpReportSetup(&setup_);
}

TStartUpReportSetup::~TStartUpReportSetup()
{
    if (StartUpReportSetup() == &setup_)
        SetStartUpReportSetup(nullptr);
}

void TStartUpReportSetup::SaveSettings() const
{
    // Defaults never shown are the registry's own: nothing to write.
    if (setup_.WasShown())
        setup_.SaveDefaults();
}

}  // namespace lum
