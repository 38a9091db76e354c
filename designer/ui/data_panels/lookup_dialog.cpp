/*
 * Collects a new lookup field's name, type and size. The name must not match, in any case, a field
 * name read from the data set at construction, and the data set must not find it as a field.
 * kTypes maps each combo row to a field type. UpdateState runs on every edit and enables the type
 * combo, the size box and OK according to these rules.
 */
#include "designer/ui/data_panels/lookup_dialog.h"

#include "document/translation.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lum {

// The order of this table is the order of the combo rows; FieldType indexes it directly by row.
const TfrmLookUp::TTypeItem TfrmLookUp::kTypes[15] = {
    {"String", ftString},
    {"Small Integer", ftSmallint},
    {"Integer", ftInteger},
    {"Word", ftWord},
    {"Auto Increment", ftAutoInc},
    {"Float", ftFloat},
    {"Currency", ftCurrency},
    {"BCD", ftBCD},
    {"Boolean", ftBoolean},
    {"DateTime", ftDateTime},
    {"Date", ftDate},
    {"Time", ftTime},
    {"Blob", ftBlob},
    {"Memo", ftMemo},
    {"Graphic", ftGraphic},
};

TfrmLookUp::TfrmLookUp(TDataSet* dataSet, QWidget* parent) : QDialog(parent), dataSet_(dataSet)
{
    setObjectName(QStringLiteral("TfrmLookUp"));
    setWindowTitle(QStringLiteral("Add a LookUp field"));
    setMinimumWidth(300);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edName"));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("cbType"));
    for (const TTypeItem& item : kTypes)
        type_->addItem(QLatin1String(item.text));
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("edSize"));
    // The range allows 0, but UpdateState keeps OK disabled at 0 for any sized type.
    size_->setRange(0, 8192);
    size_->setValue(20);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole);
    buttons->addButton(LngText(33266), QDialogButtonBox::RejectRole);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Field name"), name_);
    form->addRow(QStringLiteral("Field type"), type_);
    form->addRow(QStringLiteral("Size"), size_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The data set's fields, or its column definitions while it has none (a
    // lookup named like a column would hide it); read once, not per key.
    if (dataSet_) {
        TStringList names;
        try {
            dataSet_->GetFieldNames(&names);
            // If reading the names fails, the list stays empty, and only FindField is left to
            // catch duplicates.
            existing_ = names.ToStringList();
        } catch (...) {
            existing_.clear();
        }
    }
    connect(name_, &QLineEdit::textChanged, this, &TfrmLookUp::UpdateState);
    connect(type_, &QComboBox::currentIndexChanged, this, &TfrmLookUp::UpdateState);
    connect(size_, &QSpinBox::valueChanged, this, &TfrmLookUp::UpdateState);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateState();
}

bool TfrmLookUp::Execute() { return Ui().RunQtDialog(*this) == QDialog::Accepted; }

QString TfrmLookUp::FieldName() const { return name_->text().trimmed(); }

TFieldType TfrmLookUp::FieldType() const
{
    const int at = type_->currentIndex();
    // An out-of-range row, such as -1 on an empty combo, falls back to ftString.
    return at >= 0 && at < int(std::size(kTypes)) ? kTypes[at].type : ftString;
}

// A type without a size reports 0 whatever the spin box shows; for example, Integer gives 0 even
// when the box shows 20.
int TfrmLookUp::FieldSize() const { return HasSize(FieldType()) ? size_->value() : 0; }

bool TfrmLookUp::HasSize(TFieldType type)
{
    return type == ftString || type == ftBlob || type == ftMemo || type == ftGraphic;
}

void TfrmLookUp::UpdateState()
{
    const QString name = FieldName();
    // An empty or whitespace-only name is refused, since FieldName trims it.
    bool ok = !name.isEmpty();
    if (ok && dataSet_)
        ok = !existing_.contains(name, Qt::CaseInsensitive) && !dataSet_->FindField(name);
    // The type is chosen once the name is acceptable.
    type_->setEnabled(ok);
    const bool sized = HasSize(FieldType());
    size_->setEnabled(sized);
    // For example, String with size 0 keeps OK disabled, while Integer with size 0 is accepted.
    if (sized)
        ok = ok && size_->value() > 0;
    ok_->setEnabled(ok);
}

}  // namespace lum
