/*
 * Edits a query parameter through three controls: a data-type list, the value as text and a null
 * check box. ShowItem loads one parameter with loading_ set, so the signals raised by filling the
 * controls are not taken as edits. Typed text is converted into the working value_ on a scratch
 * parameter of the chosen type, and NotifyChange then tells the host which control changed. The
 * host calls ApplyChange once per selected parameter, and ApplyChange writes only what that
 * control governs. The type list is filled once, from the program's INI file when one is found.
 */
#include "document/ui/param_col_editor.h"

#include "document/param_text.h"
#include "document/translation.h"
#include "framework/core/exceptions.h"
#include "framework/data/params.h"
#include "framework/format/format_settings.h"
#include "framework/system/ini_file.h"
#include "framework/system/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace lum {

namespace {

constexpr int kTextFieldType = 33601;
constexpr int kTextValue = 33606;
constexpr int kTextNull = 33608;

// How typing converts for a data type: as the one parameter conversion
// does; for a date or time a text that does not convert changes nothing.
enum class TTyped { Converts, DateTime, Not };

// Field types missing from both lists get TTyped::Not, and typing is then ignored.
TTyped TypedBy(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBCD:
    case ftBoolean:
    case ftFloat:
    case ftCurrency: return TTyped::Converts;
    case ftDate:
    case ftTime:
    case ftDateTime: return TTyped::DateTime;
    default: return TTyped::Not;
    }
}

// The data-type list: per field type its name, "name|text" when the INI
// file relabels it, left out when it has no text and ShowEmpty is off.
void FillFieldTypes(QComboBox* list)
{
    const QString path = FindDataFile(ProgramFileName(QStringLiteral(".INI")));
    std::optional<TIniFile> ini;
    if (!path.isEmpty())
        ini.emplace(path);
    // With no INI file, or no ShowEmpty key, every field type is listed.
    const bool showEmpty = !ini || ini->ReadBool(QStringLiteral("opTFieldType"), QStringLiteral("ShowEmpty"), true);
    const TTypeInfo* info = LumTypeInfo(static_cast<TFieldType*>(nullptr));
    for (int value = ftUnknown; value <= ftGuid; ++value) {
        const QString name = GetEnumName(info, value);
        const QString text = ini ? ini->ReadString(QStringLiteral("TFieldType"), name, QString()) : QString();
        if (!text.isEmpty())
            list->addItem(name + QLatin1Char('|') + text, value);
        else if (showEmpty)
            list->addItem(name, value);
    }
}

}  // namespace

TLumColEditor_TParam::TLumColEditor_TParam(QWidget* host)
    : TLumColEditor(host), labelType_(new QLabel(LngText(kTextFieldType), this)),
      labelValue_(new QLabel(LngText(kTextValue), this)), fieldTypes_(new QComboBox(this)),
      editValue_(new QLineEdit(this)), checkBoxNull_(new QCheckBox(LngText(kTextNull), this))
{
    setObjectName(QStringLiteral("LumColEditor_TParam"));
    fieldTypes_->setObjectName(QStringLiteral("FieldTypes"));
    editValue_->setObjectName(QStringLiteral("edit_Value"));
    checkBoxNull_->setObjectName(QStringLiteral("CheckBox_NULL"));
    labelType_->setGeometry(8, 8, 200, 16);
    fieldTypes_->setGeometry(8, 26, 200, 24);
    labelValue_->setGeometry(8, 58, 200, 16);
    editValue_->setGeometry(8, 76, 200, 24);
    checkBoxNull_->setGeometry(8, 108, 200, 20);
    fieldTypes_->setMaxVisibleItems(20);
    // The list is filled before the signals are connected, so filling it sends no change.
    FillFieldTypes(fieldTypes_);

    connect(editValue_, &QLineEdit::textChanged, this, [this] { ValueEdited(); });
    connect(checkBoxNull_, &QCheckBox::toggled, this, [this] { NullClicked(); });
    connect(fieldTypes_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            NotifyChange(fieldTypes_);
    });
    // This runs last because FinishHosting sizes the editor from the geometry of the controls
    // placed above.
    FinishHosting();
}

void TLumColEditor_TParam::ShowItem(TCollectionItem* item)
{
    auto* param = dynamic_cast<TParam*>(item);
    if (!param)
        return;
    loading_ = true;
    param_ = param;
    value_ = param->Value();
    // A type that is not in the list, for example one hidden by ShowEmpty, gives index -1 and
    // leaves no entry current.
    fieldTypes_->setCurrentIndex(fieldTypes_->findData(static_cast<int>(param->DataType())));
    // The check box shows whether the parameter is unbound, not whether its value is null.
    checkBoxNull_->setChecked(!param->Bound());
    editValue_->setEnabled(!checkBoxNull_->isChecked());
    editValue_->setText(value_.IsEmptyOrNull() ? QString() : value_.AsString());
    loading_ = false;
}

void TLumColEditor_TParam::ValueEdited()
{
    if (loading_)
        return;
    const QVariant chosen = fieldTypes_->currentData();
    // With no current entry the type counts as ftUnknown, which falls to TTyped::Not, so typing
    // changes nothing.
    const auto type = static_cast<TFieldType>(chosen.isValid() ? chosen.toInt() : int(ftUnknown));
    const TTyped typed = TypedBy(type);
    if (typed == TTyped::Not)
        return;
    const QString text = editValue_->text();
    // Emptied text clears the working value and still sends the change.
    if (text.isEmpty()) {
        value_ = Variant();
    } else {
        // The one text-to-parameter conversion, on a scratch parameter of
        // the chosen type.
        TParams scratch;
        // The scratch list owns the converted parameter, so its value is copied out before the
        // block ends.
        TParam* converted = scratch.CreateParam(type, param_ ? param_->Name() : QString(), ptInput);
        try {
            SetParamFromText(*converted, text, FormatSettings());
            value_ = converted->Value();
        } catch (const Exception&) {
            // For a date or time, unfinished text keeps the previous value and sends nothing. For
            // the other types a failed conversion clears the value but still notifies.
            if (typed == TTyped::DateTime)
                return;
            value_ = Variant();
        }
    }
    NotifyChange(editValue_);
}

void TLumColEditor_TParam::NullClicked()
{
    // The enabled state follows the box even while loading.
    editValue_->setEnabled(!checkBoxNull_->isChecked());
    if (loading_)
        return;
    // Unchecking drops the working value. Checking keeps it, and ApplyChange then clears and
    // unbinds each parameter.
    if (!checkBoxNull_->isChecked())
        value_ = Variant();
    NotifyChange(checkBoxNull_);
}

void TLumColEditor_TParam::ApplyChange(QObject* control, TCollectionItem* item)
{
    auto* param = dynamic_cast<TParam*>(item);
    if (!param)
        return;
    if (control == fieldTypes_) {
        const QVariant chosen = fieldTypes_->currentData();
        if (chosen.isValid())
            param->SetDataType(static_cast<TFieldType>(chosen.toInt()));
    } else if (control == editValue_) {
        try {
            // A selected parameter of another type may refuse the value, in which case it is
            // cleared instead.
            param->SetValue(value_);
        } catch (const Exception&) {
            // A parameter of another type that cannot hold the value.
            param->Clear();
        }
        QPalette palette = editValue_->palette();
        // The red background marks a parameter left null. Because this runs per item, the colour
        // reflects the last selected parameter applied.
        palette.setColor(QPalette::Base,
                         param->IsNull() ? QColor(Qt::red) : QGuiApplication::palette().color(QPalette::Base));
        editValue_->setPalette(palette);
    } else if (control == checkBoxNull_ && checkBoxNull_->isChecked()) {
        param->Clear();
        param->SetBound(false);
    }
}

}  // namespace lum
