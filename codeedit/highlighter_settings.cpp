/*
 * Reads a colour style from two registry layouts into one attribute. The old form packs seven
 * comma-separated fields into one string value; the new form is a sub-key holding seven named
 * values. Colours are indexes into a fixed 16-colour table, and a "default" flag substitutes
 * clWindowText or clWindow. Apply writes nothing unless both colours resolved, so a failed read
 * leaves the attribute as it was. Any Exception makes the reader return false.
 */
#include "codeedit/highlighter_settings.h"

namespace lum {

namespace {

bool SettingIsTrue(const QString& text)
{
    // Only "FALSE" in any case, or "0", counts as false; every other text is true.
    return text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0 && text != QLatin1String("0");
}

// Puts what a setting holds into attr; nothing when a colour is missing.
bool Apply(TceHighLightAttributes& attr, std::optional<TColor> fg, std::optional<TColor> bg, bool bold, bool italic,
           bool underline)
{
    // The check comes before any setter, so a failure changes no part of the style.
    if (!fg || !bg)
        return false;
    TFontStyles style;
    if (bold)
        style.Include(fsBold);
    if (italic)
        style.Include(fsItalic);
    if (underline)
        style.Include(fsUnderline);
    attr.SetForeground(*fg);
    attr.SetBackground(*bg);
    attr.SetStyle(style);
    return true;
}

}  // namespace

const std::array<TColor, 16>& ColorIndexTable()
{
    static const std::array<TColor, 16> table = {clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple,
                                                 clTeal,  clSilver,  clGray,  clRed,   clLime, clYellow,
                                                 clBlue,  clFuchsia, clAqua,  clWhite};
    return table;
}

std::optional<TColor> ColorFromIndex(int index)
{
    // Valid indexes are 0..15.
    if (index < 0 || index >= static_cast<int>(ColorIndexTable().size()))
        return std::nullopt;
    return ColorIndexTable()[static_cast<size_t>(index)];
}

std::optional<TColor> ColorFromIndexText(const QString& text)
{
    bool ok = false;
    // The text is trimmed first: " 12 " gives table entry 12, clBlue. Text that is not a number
    // gives no colour.
    const int index = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return ColorFromIndex(index);
}

bool ReadOldFormColorSetting(const QString& key, const QString& valueName, TceHighLightAttributes& attr)
{
    try {
        TRegistry reg;
        if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(valueName))
            return false;
        // Field 2 holds the style letters, fields 3 and 4 the default-colour flags, and fields 5
        // and 6 the colour indexes; fields 0 and 1 are not read.
        const QStringList fields = reg.ReadString(valueName).split(QLatin1Char(','));
        if (fields.size() != 7)
            return false;
        std::optional<TColor> fg = clWindowText;
        std::optional<TColor> bg = clWindow;
        // Only a trimmed field of exactly "1" keeps the window colour; any other text selects the
        // indexed colour.
        if (fields[3].trimmed() != QLatin1String("1"))
            fg = ColorFromIndexText(fields[5]);
        if (fields[4].trimmed() != QLatin1String("1"))
            bg = ColorFromIndexText(fields[6]);
        // The letters are matched case-sensitively, anywhere in field 2.
        return Apply(attr, fg, bg, fields[2].contains(QLatin1Char('B')), fields[2].contains(QLatin1Char('I')),
                     fields[2].contains(QLatin1Char('U')));
    } catch (const Exception&) {
        return false;
    }
}

bool ReadNewFormColorSetting(const QString& key, const QString& settingName, TceHighLightAttributes& attr)
{
    try {
        TRegistry reg;
        if (!reg.OpenKeyReadOnly(key + QLatin1Char('\\') + settingName))
            return false;
        static const char* const names[] = {"Foreground Color",   "Background Color",  "Bold", "Italic", "Underline",
                                            "Default Foreground", "Default Background"};
        // All seven values must exist before any of them is read.
        for (const char* name : names)
            if (!reg.ValueExists(QLatin1String(name)))
                return false;
        auto flag = [&](const char* name) { return SettingIsTrue(reg.ReadString(QLatin1String(name))); };
        // A colour value that is not an integer becomes no colour, and Apply then fails. A failing
        // flag read goes to the outer catch instead.
        auto indexColor = [&](const char* name) -> std::optional<TColor> {
            try {
                return ColorFromIndex(reg.ReadInteger(QLatin1String(name)));
            } catch (const ERegistryException&) {
                return std::nullopt;
            }
        };
        std::optional<TColor> fg = clWindowText;
        std::optional<TColor> bg = clWindow;
        if (!flag("Default Foreground"))
            fg = indexColor("Foreground Color");
        if (!flag("Default Background"))
            bg = indexColor("Background Color");
        return Apply(attr, fg, bg, flag("Bold"), flag("Italic"), flag("Underline"));
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace lum
