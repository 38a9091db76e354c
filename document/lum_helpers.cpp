/*
 * Thin wrappers over the framework's conversion, session, UI and naming services. They keep no
 * state of their own, and a null component or drop-down is ignored rather than used.
 */
#include "document/lum_helpers.h"

#include "engine/model/report.h"
#include "framework/controls/combo_box.h"
#include "framework/data/session.h"
#include "framework/format/conversions.h"
#include "framework/system/ui_services.h"

namespace lum {

double StrToFloatDef(const QString& text, double def)
{
    double value = 0;
    return TryStrToFloat(text, value) ? value : def;
}

TFontCharset StrToCharset(const QString& text)
{
    int32_t value = DEFAULT_CHARSET;
    // The text is trimmed first, so " ansi_charset " still matches; any miss falls back to
    // DEFAULT_CHARSET.
    return IdentToInt(text.trimmed(), value, CharsetIdents()) ? static_cast<TFontCharset>(value) : DEFAULT_CHARSET;
}

TDatabase* FindSessionDatabase(const QString& name) { return Session()->FindDatabase(name); }

void SetUniqueName(TComponent* component)
{
    if (!component)
        return;
    QString base = component->ClassName();
    // Only an upper-case "T" is removed: TQRLabel gives the base "QRLabel", which QRUniqueName
    // numbers among the owner's components.
    if (base.startsWith(QLatin1Char('T')))
        base.remove(0, 1);
    component->SetName(QRUniqueName(component->Owner(), base));
}

void FillFontSizes(TCustomComboBox* dropDown)
{
    if (!dropDown)
        return;
    static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    TStrings* items = dropDown->Items();
    // BeginUpdate and EndUpdate batch the clear and the sixteen adds into one change of the list.
    items->BeginUpdate();
    items->Clear();
    for (int size : kSizes)
        items->Add(QString::number(size));
    items->EndUpdate();
}

// Only the whole word counts: "1", "yes" or " true" with a space are all false.
bool StrIsTrue(const QString& text) { return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool ShiftDown() { return Ui().ShiftDown(); }

bool CtrlDown() { return Ui().CtrlDown(); }

}  // namespace lum
