/*
 * Sets one export setting from --export-option text by walking a dotted path through the published
 * properties of an object. Each part before the last must be a class property whose object is
 * entered; the last must be a writable value property. The text is converted according to the
 * property's kind, and each refusal throws ERenderUsage naming the path.
 */
#include "tools/render_export_options.h"

#include "export/ks_export_settings.h"
#include "framework/core/properties.h"
#include "tools/render_options.h"

namespace lum {

namespace {

// Never returns, so a refusal inside a case never falls through into the setter that follows it.
[[noreturn]] void Refuse(const QString& path, const QString& why)
{
    throw ERenderUsage(QStringLiteral("--export-option %1: %2").arg(path, why));
}

}  // namespace

void SetSettingByPath(TObject* root, const QString& path, const QString& value)
{
    // E.g. "Group.Value": the loop enters Group, then Value is the setting to write.
    const QStringList parts = path.split(QLatin1Char('.'));
    TObject* object = root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* prop = object ? GetPropInfo(object, parts[i]) : nullptr;
        if (!prop || prop->Kind() != TTypeKind::Class)
            Refuse(path, QStringLiteral("there is no setting group \"%1\"").arg(parts[i]));
        // A null group object is caught on the next step, where it counts as a missing group or
        // setting.
        object = GetObjectProp(object, parts[i]);
    }
    const TPropInfo* prop = object ? GetPropInfo(object, parts.last()) : nullptr;
    if (!prop)
        Refuse(path, QStringLiteral("there is no setting \"%1\"").arg(parts.last()));
    if (prop->ReadOnly() || prop->Kind() == TTypeKind::Class || prop->Kind() == TTypeKind::Method)
        Refuse(path, QStringLiteral("\"%1\" is not a value that can be set").arg(parts.last()));
    const TTypeInfo* type = prop->type;
    // Only parsing uses the trimmed text; messages quote value as given.
    const QString text = value.trimmed();
    switch (prop->Kind()) {
    case TTypeKind::Enumeration: {
        // A negative result means the text matches none of the enumeration's names.
        const int v = GetEnumValue(type, text);
        if (v < 0)
            Refuse(path, QStringLiteral("\"%1\" is none of %2").arg(value, type->names.join(QStringLiteral(", "))));
        SetOrdProp(object, prop->name, v);
        break;
    }
    case TTypeKind::Set: try { SetOrdProp(object, prop->name, StringToSet(type, text));
        } catch (const Exception& e) {
            Refuse(path, e.Message());
        }
        break;
    case TTypeKind::Integer:
    case TTypeKind::Int64: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        // The range comes from the property's type, so text outside minValue..maxValue is refused
        // before it is stored.
        if (!ok || v < type->minValue || v > type->maxValue)
            Refuse(path,
                   QStringLiteral("\"%1\" is not a whole number from %2 to %3")
                       .arg(value)
                       .arg(type->minValue)
                       .arg(type->maxValue));
        SetOrdProp(object, prop->name, v);
        break;
    }
    case TTypeKind::Float: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            Refuse(path, QStringLiteral("\"%1\" is not a number").arg(value));
        SetFloatProp(object, prop->name, v);
        break;
    }
    case TTypeKind::String:
    case TTypeKind::Char:
    // Strings take value untrimmed, keeping any spaces it has.
    case TTypeKind::Variant: try { SetPropValue(object, *prop, Variant(value));
        } catch (const Exception& e) {
            Refuse(path, e.Message());
        }
        break;
    default: Refuse(path, QStringLiteral("\"%1\" cannot be set from the command line").arg(parts.last()));
    }
}

void ApplyExportOptions(const std::vector<std::pair<QString, QString>>& options)
{
    // Options are applied in order, so a later one for the same path overrides an earlier one; the
    // first refusal stops the loop and earlier settings stay applied.
    for (const auto& [path, value] : options)
        SetSettingByPath(KsQRExportSettings(), path, value);
}

}  // namespace lum
