/*
 * Edits one label sheet in a modal dialog. The constructor spreads the sheet over a name field, a
 * paper list, five length spin boxes in millimetres or inches, and column and row counts. Sheet()
 * reads those widgets back into a copy of the sheet that was passed in. The example panel, hidden
 * until Example is ticked, paints the paper and its grid of labels from Sheet(), and every value
 * change asks it to repaint. EditEtik runs the dialog and writes the sheet back only when OK
 * passes the name check.
 */
#include "shell/ui/label_editor.h"

#include "engine/model/paper.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum {

namespace {

// The paper list holds sizes 1 to kLastPaper in order, so list index i is paper number i + 1.
constexpr int kLastPaper = 27;

// The sheet as the editor's values draw it: the paper and its labels.
class TSheetExample : public QWidget {
public:
    explicit TSheetExample(const TfrmEtikConf* editor, QWidget* parent) : QWidget(parent), editor_(editor)
    {
        setObjectName(QStringLiteral("ExamplePanel"));
        setMinimumSize(160, 220);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TLumEtikInfo sheet = editor_->Sheet();
        const auto paper = static_cast<TQRPaperSize>(sheet.paper);
        // Paper sizes come in millimetres and are multiplied by 10 here, the scale on which the
        // sheet's offsets, widths and pitches are drawn. A paper without a positive size draws
        // nothing.
        const double width = QRPaperWidthMM(paper) * 10;
        const double length = QRPaperLengthMM(paper) * 10;
        if (width <= 0 || length <= 0)
            return;
        // One scale fits the whole paper inside the panel, less 2 pixels on each side. A 164 x 224
        // panel and a 2000 x 2800 paper give min(160/2000, 220/2800) = min(0.08, 0.0786) = 0.0786.
        const double scale = std::min((this->width() - 4) / width, (height() - 4) / length);
        QPainter painter(this);
        painter.fillRect(QRectF(2, 2, width * scale, length * scale), Qt::white);
        painter.drawRect(QRectF(2, 2, width * scale, length * scale));
        // The counts are clamped to the spin boxes' ranges, and a negative count draws no labels.
        // Each label sits at the left or top offset plus its column or row times the pitch, and is
        // drawn sheet.width wide and one vertical pitch tall.
        const int columns = std::clamp(sheet.columns, 0, 100);
        const int rows = std::clamp(sheet.rows, 0, 500);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                painter.drawRoundedRect(QRectF(2 + (sheet.left + c * sheet.hpitch) * scale,
                                               2 + (sheet.top + r * sheet.vpitch) * scale, sheet.width * scale,
                                               sheet.vpitch * scale),
                                        2, 2);
    }

private:
    const TfrmEtikConf* editor_;
};

}  // namespace

TfrmEtikConf::TfrmEtikConf(const TLumEtikInfo& sheet, bool millimetres, QWidget* parent)
    : QDialog(parent), sheet_(sheet), millimetres_(millimetres)
{
    setObjectName(QStringLiteral("frmEtikConf"));
    setWindowTitle(QStringLiteral("Label sheet"));
    edName_ = new QLineEdit(sheet.name, this);
    edName_->setObjectName(QStringLiteral("edName"));
    cbPaper_ = new QComboBox(this);
    cbPaper_->setObjectName(QStringLiteral("cbPaper"));
    for (int paper = 1; paper <= kLastPaper; ++paper)
        cbPaper_->addItem(PaperSizeName(static_cast<TQRPaperSize>(paper)));
    // A paper number outside 1..kLastPaper leaves no entry selected, and Sheet() then reports
    // paper 0 until the user picks one.
    cbPaper_->setCurrentIndex(sheet.paper >= 1 && sheet.paper <= kLastPaper ? sheet.paper - 1 : -1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edName_);
    form->addRow(QStringLiteral("Paper"), cbPaper_);
    // These arrays follow the kTop..kVPitch order, so lengths_[i] is Length(i) and matches the
    // field at the same index in Sheet().
    const char* names[kLengthCount] = {"edTop", "edLeft", "edWidth", "edHPitch", "edVPitch"};
    const char* captions[kLengthCount] = {"Top margin", "Left margin", "Label width", "Horizontal pitch",
                                          "Vertical pitch"};
    const int stored[kLengthCount] = {sheet.top, sheet.left, sheet.width, sheet.hpitch, sheet.vpitch};
    for (int i = 0; i < kLengthCount; ++i) {
        auto* spin = new QDoubleSpinBox(this);
        spin->setObjectName(QLatin1String(names[i]));
        spin->setDecimals(2);
        spin->setRange(0, millimetres ? 1000 : 40);
        spin->setSuffix(millimetres ? QStringLiteral(" mm") : QStringLiteral(" inch"));
        // ShownLength converts the stored integer into the unit shown, and Sheet() turns it back
        // with StoredLength.
        spin->setValue(ShownLength(stored[i], millimetres));
        form->addRow(QLatin1String(captions[i]), spin);
        lengths_[i] = spin;
    }
    edColumns_ = new QSpinBox(this);
    edColumns_->setObjectName(QStringLiteral("edColumns"));
    edColumns_->setRange(1, 100);
    edColumns_->setValue(sheet.columns);
    edRows_ = new QSpinBox(this);
    edRows_->setObjectName(QStringLiteral("edRows"));
    edRows_->setRange(1, 500);
    edRows_->setValue(sheet.rows);
    form->addRow(QStringLiteral("Columns"), edColumns_);
    form->addRow(QStringLiteral("Rows"), edRows_);

    example_ = new QCheckBox(QStringLiteral("Example"), this);
    example_->setObjectName(QStringLiteral("Example"));
    // The panel calls Sheet() on every paint, so it starts hidden and draws nothing until Example
    // is ticked.
    examplePanel_ = new TSheetExample(this, this);
    examplePanel_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // OK goes through OkClick, so a bad name can be refused without closing the dialog; Cancel
    // rejects at once.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OkClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(example_);
    left->addStretch();
    left->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(examplePanel_);

    // The example follows every value; showing it widens the form, which
    // is centred again.
    const auto repaint = [this] { examplePanel_->update(); };
    for (QDoubleSpinBox* spin : lengths_)
        connect(spin, &QDoubleSpinBox::valueChanged, this, repaint);
    connect(edColumns_, &QSpinBox::valueChanged, this, repaint);
    connect(edRows_, &QSpinBox::valueChanged, this, repaint);
    connect(cbPaper_, &QComboBox::currentIndexChanged, this, repaint);
    // The centre is taken before the panel shows or hides, because adjustSize changes the width.
    // Moving the new geometry onto the old centre keeps the dialog where it was.
    connect(example_, &QCheckBox::toggled, this, [this](bool on) {
        const QPoint centre = geometry().center();
        examplePanel_->setVisible(on);
        adjustSize();
        QRect place = geometry();
        place.moveCenter(centre);
        setGeometry(place);
    });
}

TLumEtikInfo TfrmEtikConf::Sheet() const
{
    // Starting from the stored copy keeps the fields that have no widget, such as the guid,
    // unchanged.
    TLumEtikInfo sheet = sheet_;
    sheet.name = edName_->text();
    // With no paper selected the index is -1, so paper becomes 0.
    sheet.paper = cbPaper_->currentIndex() + 1;
    int* stored[kLengthCount] = {&sheet.top, &sheet.left, &sheet.width, &sheet.hpitch, &sheet.vpitch};
    for (int i = 0; i < kLengthCount; ++i)
        *stored[i] = StoredLength(lengths_[i]->value(), millimetres_);
    sheet.columns = edColumns_->value();
    sheet.rows = edRows_->value();
    return sheet;
}

void TfrmEtikConf::OkClick()
{
    // On a bad name the dialog stays open, with focus back in the name field.
    if (!IsValidLabelName(edName_->text())) {
        Ui().MessageBox(QStringLiteral("A label sheet needs a name without \";\", \"=\", \"[\", \"]\" or line breaks."),
                        windowTitle(), MB_OK | MB_ICONERROR);
        edName_->setFocus();
        return;
    }
    accept();
}

// The caller's sheet changes only when the dialog is accepted.
bool TfrmEtikConf::EditEtik(TLumEtikInfo& sheet, bool millimetres, QWidget* parent)
{
    TfrmEtikConf editor(sheet, millimetres, parent);
    if (Ui().RunQtDialog(editor) != QDialog::Accepted)
        return false;
    sheet = editor.Sheet();
    return true;
}

}  // namespace lum
