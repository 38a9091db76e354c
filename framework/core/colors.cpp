/*
 * Holds the name tables for colours and font character sets, each built once on first use, and the
 * conversions between a TColor and its text. ColorToString prefers a name and falls back to "$"
 * followed by eight upper-case hex digits. StringToColor accepts a name, "$" hex, "0x" hex or
 * decimal. The two TTypeInfo records attach these tables to the integer property types, so that
 * streams can write values by name.
 */
#include "framework/core/colors.h"

#include "framework/core/exceptions.h"

namespace lum {

const TIdentMap& ColorIdents()
{
    // clLtGray and clDkGray share values with clSilver and clGray and are left out, so each value
    // maps back to a single name.
    static const TIdentMap map = {
        {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
        {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
        {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
        {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
        {clMedGray, "clMedGray"},
        {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
        {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
        {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
        {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
        {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
        {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
        {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
        {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
        {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
    };
    return map;
}

const TIdentMap& CharsetIdents()
{
    static const TIdentMap map = {
        {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
        {MAC_CHARSET, "MAC_CHARSET"}, {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
        {HANGEUL_CHARSET, "HANGEUL_CHARSET"}, {JOHAB_CHARSET, "JOHAB_CHARSET"},
        {GB2312_CHARSET, "GB2312_CHARSET"}, {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
        {GREEK_CHARSET, "GREEK_CHARSET"}, {TURKISH_CHARSET, "TURKISH_CHARSET"},
        {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"}, {HEBREW_CHARSET, "HEBREW_CHARSET"},
        {ARABIC_CHARSET, "ARABIC_CHARSET"}, {BALTIC_CHARSET, "BALTIC_CHARSET"},
        {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"}, {THAI_CHARSET, "THAI_CHARSET"},
        {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"},
    };
    return map;
}

bool ColorToIdent(TColor color, QString& ident) { return IntToIdent(color, ident, ColorIdents()); }
bool IdentToColor(const QString& ident, TColor& color) { return IdentToInt(ident, color, ColorIdents()); }

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // A value with no name is written as eight zero-padded hex digits. For example 0x00123456
    // becomes "$00123456", and SystemColor(25), which has no name, becomes "$80000019". The cast
    // to uint32_t keeps negative system values from printing with a sign.
    return QStringLiteral("$%1").arg(static_cast<uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text)
{
    TColor color = 0;
    // Surrounding spaces are dropped before the text is matched against the name table.
    const QString t = text.trimmed();
    if (IdentToColor(t, color))
        return color;
    bool ok = false;
    // The prefix picks the base: "$" and "0x" (in any case) mean hex, and anything else is read as
    // decimal.
    qlonglong v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16)
                  : t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                             : t.toLongLong(&ok, 10);
    // The accepted range covers both signed and unsigned 32-bit forms, so "$80000005" (parsed as
    // 2147483653) and "-2147483643" give the same colour.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        throw EConvertError(QStringLiteral("'%1' is not a valid colour").arg(text));
    // Going through uint32_t wraps values above INT32_MAX into the negative system range; for
    // example 0x80000005 becomes -2147483643.
    return static_cast<TColor>(static_cast<uint32_t>(v));
}

const TTypeInfo* TColorTypeInfo()
{
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.kind = TTypeKind::Integer;
        t.name = QStringLiteral("TColor");
        // The full signed 32-bit range, so every system colour (with its high bit set) passes the
        // range check.
        t.minValue = INT32_MIN;
        t.maxValue = INT32_MAX;
        t.idents = &ColorIdents();
        return t;
    }();
    return &info;
}

const TTypeInfo* TFontCharsetTypeInfo()
{
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.kind = TTypeKind::Integer;
        t.name = QStringLiteral("TFontCharset");
        t.minValue = 0;
        // Matches the uint8_t range of TFontCharset.
        t.maxValue = 255;
        t.idents = &CharsetIdents();
        return t;
    }();
    return &info;
}

}  // namespace lum
