/*
 * Backs the report setup dialog with plain fields. It converts between the report model and texts
 * in the chosen unit, and checks the values before OK through Refusal. It reads and writes the
 * "DefReport" section of the settings store. Lengths pass through a native unit (tenths of a
 * millimetre: MM ×10, inches ×254) so that any two units can be converted. The start-up instance
 * sends its character set to the program settings and initialises lazily, and a per-report
 * instance loads from its report and writes back to it.
 */
#include "shell/report_setup.h"

#include "document/program_settings.h"
#include "document/report_run.h"
#include "document/translation.h"
#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/model/report_helpers.h"
#include "framework/core/exceptions.h"
#include "framework/core/strings.h"
#include "framework/core/type_info.h"
#include "framework/format/conversions.h"
#include "framework/format/number_format.h"
#include "framework/graphics/canvas.h"
#include "framework/system/printers.h"
#include "framework/system/registry.h"

#include <QFontDatabase>
#include <cmath>

namespace lum {

namespace {

constexpr char kSection[] = "DefReport";
constexpr char kLengthFormat[] = "##0.00";
// Upper bound shared by Refusal and by the clamp on the stored column count.
constexpr int kMaxColumns = 100;
// Upper bound for a font size in every whole-number check below.
constexpr int kMaxFontSize = 999;

// The registry names of the length texts, in TLength order.
const char* const kLengthNames[TReportSetup::kLengthCount] = {"Width", "Length", "Top",  "Bottom",
                                                              "Left",  "Right",  "Space"};
// What OK names when a length is wrong.
const char* const kLengthFields[TReportSetup::kLengthCount] = {
    "Paper width", "Paper length", "Top margin", "Bottom margin", "Left margin", "Right margin", "Column space"};

// Set and read only through SetStartUpReportSetup and StartUpReportSetup; this file does not own
// it.
TReportSetup* gStartUp = nullptr;

const TTypeInfo* PaperType() { return LumTypeInfo(static_cast<TQRPaperSize*>(nullptr)); }
const TTypeInfo* UnitType() { return LumTypeInfo(static_cast<TQRUnit*>(nullptr)); }

QString LengthText(double value) { return FormatFloat(QString::fromLatin1(kLengthFormat), value); }

// A stored paper: its enumeration name or its display text; A4 otherwise.
int PaperFromStored(const QString& text)
{
    // Either spelling matches, ignoring case, so a value written as an enumeration name by
    // SaveDefaults reads back to the same paper.
    for (int i = 0; i < kQRPaperSizeCount; ++i)
        if (text.compare(GetEnumName(PaperType(), i), Qt::CaseInsensitive) == 0 ||
            text.compare(PaperSizeName(static_cast<TQRPaperSize>(i)), Qt::CaseInsensitive) == 0)
            return i;
    return static_cast<int>(TQRPaperSize::A4);
}

// Trims the text and accepts it only when it parses and falls within low..high; on failure out is
// left as it was.
bool WholeNumber(const QString& text, int low, int high, int& out)
{
    int32_t value = 0;
    if (!TryStrToInt(text.trimmed(), value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

TReportSetup* StartUpReportSetup() { return gStartUp; }
void SetStartUpReportSetup(TReportSetup* setup) { gStartUp = setup; }

// needsInit_ starts equal to startUp_, so only the start-up instance waits for initialisation.
TReportSetup::TReportSetup(bool startUp)
    : startUp_(startUp), needsInit_(startUp), charSet_(ProgramSettings().defCharSet)
{
    int32_t value = 0;
    // Mapping the identifier to its value and back gives its canonical spelling; a setting that
    // fails either step falls back to DEFAULT_CHARSET.
    if (!IdentToInt(charSet_, value, CharsetIdents()) || !IntToIdent(value, charSet_, CharsetIdents()))
        charSet_ = QStringLiteral("DEFAULT_CHARSET");
}

QStringList TReportSetup::PaperNames()
{
    QStringList names;
    for (int i = 0; i < kQRPaperSizeCount; ++i)
        names << PaperSizeName(static_cast<TQRPaperSize>(i));
    return names;
}

QStringList TReportSetup::Orientations() { return {QStringLiteral("Landscape"), QStringLiteral("Portrait")}; }

QStringList TReportSetup::UnitNames()
{
    QStringList names;
    for (int i = 0; i <= static_cast<int>(TQRUnit::Native); ++i)
        names << GetEnumName(UnitType(), i);
    return names;
}

QStringList TReportSetup::FontSizes()
{
    TStringList items;
    FillQRFontSizes(items);
    QStringList sizes;
    for (int i = 0; i < items.Count(); ++i)
        sizes << items[i];
    return sizes;
}

QStringList TReportSetup::FontNames()
{
    TPrinters& printers = TPrinters::Instance();
    // With no printer installed, the families come from the screen's font database instead.
    QStringList fonts = printers.Count() > 0 ? printers.Printer().FontFamilies() : QFontDatabase::families();
    fonts.sort(Qt::CaseInsensitive);
    return fonts;
}

QStringList TReportSetup::CharSets()
{
    QStringList names;
    for (const TIdentMapEntry& e : CharsetIdents())
        names << QLatin1String(e.name);
    return names;
}

QString TReportSetup::Caption() const { return LngText(startUp_ ? kCaptionStartUp : kCaptionReport); }

void TReportSetup::SelectUnit(int index)
{
    // An index outside the unit list leaves the current unit in place, so a bad report unit keeps
    // the previous choice.
    if (index >= 0 && index < UnitNames().size())
        unitIndex_ = index;
}

double TReportSetup::FromText(const QString& text) const
{
    double value = 0;
    // Text that is not a number, or infinite, reads as 0, so an empty length converts as zero.
    return TryStrToFloat(text.trimmed(), value) && std::isfinite(value) ? value : 0;
}

// Characters are measured with the dialog's font size; a size that is not
// one counts as 10.
double TReportSetup::ToNative(TLength field, int unit, double value) const
{
    // For example, 2 inches gives 508 native, and 508 back in MM gives 50.8.
    int size = 0;
    const double font = WholeNumber(fontSize, 1, kMaxFontSize, size) ? size : 10;
    switch (static_cast<TQRUnit>(unit)) {
    case TQRUnit::MM: return value * 10;
    case TQRUnit::Inches: return value * 254;
    case TQRUnit::Pixels: return value * 254.0 / ScreenPixelsPerInch();
    case TQRUnit::Characters: return value * (IsHorizontal(field) ? QRCharWidth(font) : QRCharHeight(font)) * 10;
    case TQRUnit::Native: break;
    }
    return value;
}

double TReportSetup::FromNative(TLength field, int unit, double value) const
{
    int size = 0;
    const double font = WholeNumber(fontSize, 1, kMaxFontSize, size) ? size : 10;
    switch (static_cast<TQRUnit>(unit)) {
    case TQRUnit::MM: return value / 10;
    case TQRUnit::Inches: return value / 254;
    case TQRUnit::Pixels: return value * ScreenPixelsPerInch() / 254.0;
    case TQRUnit::Characters: return value / (IsHorizontal(field) ? QRCharWidth(font) : QRCharHeight(font)) / 10;
    case TQRUnit::Native: break;
    }
    return value;
}

void TReportSetup::ChangeUnit(int index)
{
    // Choosing the unit already shown, or an index off the list, converts nothing.
    if (index < 0 || index >= UnitNames().size() || index == unitIndex_)
        return;
    for (int i = 0; i < kLengthCount; ++i) {
        const auto field = static_cast<TLength>(i);
        // Each length goes to native in the old unit and then out in the new one; an empty text
        // reads as 0 and comes back as a formatted zero.
        const double native = ToNative(field, unitIndex_, FromText(lengths[i]));
        // MM and inches convert exactly as their factor, not through tenths.
        double value = FromNative(field, index, native);
        if (unitIndex_ == static_cast<int>(TQRUnit::MM) && index == static_cast<int>(TQRUnit::Inches))
            value = FromText(lengths[i]) / 25.4;
        else if (unitIndex_ == static_cast<int>(TQRUnit::Inches) && index == static_cast<int>(TQRUnit::MM))
            value = FromText(lengths[i]) * 25.4;
        lengths[i] = LengthText(value);
    }
    // Set only after the loop, because ToNative above must still read the texts in the old unit.
    unitIndex_ = index;
}

bool TReportSetup::SetCharSet(const QString& ident)
{
    int32_t value = 0;
    QString canonical;
    // Same round trip as the constructor: an unknown identifier returns false and leaves charSet_
    // and the targets alone.
    if (!IdentToInt(ident, value, CharsetIdents()) || !IntToIdent(value, canonical, CharsetIdents()))
        return false;
    charSet_ = canonical;
    // A per-report instance with no report yet changes only charSet_.
    if (startUp_)
        ProgramSettings().defCharSet = canonical;
    else if (report_)
        report_->Font()->SetCharset(static_cast<TFontCharset>(value));
    return true;
}

void TReportSetup::SetReport(TQReport* report)
{
    report_ = report;
    LoadFromReport(report);
}

void TReportSetup::LoadFromReport(TQReport* report)
{
    // A null report leaves every field as it was.
    if (!report)
        return;
    QString ident;
    if (IntToIdent(report->Font()->Charset(), ident, CharsetIdents()))
        charSet_ = ident;
    // Goes through SelectUnit, so a report unit outside the list keeps the current unit.
    SelectUnit(static_cast<int>(report->Units()));
    const TQRPage* page = report->Page();
    paperIndex = static_cast<int>(page->PaperSize());
    // Width and length are shown only for a custom paper and are blank otherwise.
    lengths[lnWidth] = lengths[lnLength] = QString();
    if (page->PaperSize() == TQRPaperSize::Custom) {
        lengths[lnWidth] = LengthText(page->Width());
        lengths[lnLength] = LengthText(page->Length());
    }
    // Any page orientation other than landscape shows as "Portrait".
    orientation = page->Orientation() == poLandscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
    lengths[lnTop] = LengthText(page->TopMargin());
    lengths[lnBottom] = LengthText(page->BottomMargin());
    lengths[lnLeft] = LengthText(page->LeftMargin());
    lengths[lnRight] = LengthText(page->RightMargin());
    lengths[lnSpace] = LengthText(page->ColumnSpace());
    columns = page->Columns();
    fontName = report->Font()->Name();
    fontSize = QString::number(report->Font()->Size());
    const TQRFrame* frame = report->Frame();
    frameTop = frame->DrawTop();
    frameBottom = frame->DrawBottom();
    frameLeft = frame->DrawLeft();
    frameRight = frame->DrawRight();
    frameColor = frame->Color();
    frameWidth = frame->Width();
    firstHeader = report->Options().Contains(FirstPageHeader);
    lastFooter = report->Options().Contains(LastPageFooter);
    labelReport = (report->Tag() & kTagLabelReport) != 0;
}

void TReportSetup::ApplyToReport(TQReport* report)
{
    // The start-up instance initialises here if it has not yet been shown, even when report is
    // null.
    if (startUp_ && needsInit_)
        Initialise();
    if (!report)
        return;
    report->Font()->SetCharset(static_cast<TFontCharset>(DefCharSetValue(ProgramSettings())));
    // The unit first: the report converts what it holds, and the texts below
    // are read in it.
    report->SetUnits(static_cast<TQRUnit>(unitIndex_));
    TQRPage* page = report->Page();
    // A paper index outside the engine's table falls back to the first entry.
    const int paper = paperIndex >= 0 && paperIndex < kQRPaperSizeCount ? paperIndex : 0;
    page->SetPaperSize(static_cast<TQRPaperSize>(paper));
    // The typed width and length are written only for the custom paper; any other paper keeps its
    // own size.
    if (paper == kCustomPaper) {
        page->SetWidth(FromText(lengths[lnWidth]));
        page->SetLength(FromText(lengths[lnLength]));
    }
    // Any orientation text other than "Portrait" gives landscape.
    page->SetOrientation(orientation == QLatin1String("Portrait") ? poPortrait : poLandscape);
    page->SetTopMargin(FromText(lengths[lnTop]));
    page->SetBottomMargin(FromText(lengths[lnBottom]));
    page->SetLeftMargin(FromText(lengths[lnLeft]));
    page->SetRightMargin(FromText(lengths[lnRight]));
    page->SetColumnSpace(FromText(lengths[lnSpace]));
    page->SetColumns(columns);
    report->Font()->SetName(fontName);
    int size = 0;
    // A size that is not a whole number from 0 to kMaxFontSize is written as 0.
    report->Font()->SetSize(WholeNumber(fontSize, 0, kMaxFontSize, size) ? size : 0);
    TQRFrame* frame = report->Frame();
    frame->SetDrawLeft(frameLeft);
    frame->SetDrawRight(frameRight);
    frame->SetDrawTop(frameTop);
    frame->SetDrawBottom(frameBottom);
    frame->SetColor(frameColor);
    frame->SetWidth(frameWidth);
    // A copy of the options is edited and set back, so options other than these two keep their
    // values.
    TQROptions options = report->Options();
    firstHeader ? options.Include(FirstPageHeader) : options.Exclude(FirstPageHeader);
    lastFooter ? options.Include(LastPageFooter) : options.Exclude(LastPageFooter);
    report->SetOptions(options);
    // Only the label bit of Tag changes; the other bits are kept.
    report->SetTag(labelReport ? report->Tag() | kTagLabelReport : report->Tag() & ~kTagLabelReport);
}

// Returns the first problem found, in this order: lengths in TLength order, custom paper size,
// side margins, top and bottom margins, font size, columns. An empty length counts as 0.
QString TReportSetup::Refusal() const
{
    double native[kLengthCount] = {};
    for (int i = 0; i < kLengthCount; ++i) {
        double value = 0;
        const QString text = lengths[i].trimmed();
        if (!text.isEmpty() && (!TryStrToFloat(text, value) || !std::isfinite(value) || value < 0))
            return QStringLiteral("%1: \"%2\" is not a length").arg(QLatin1String(kLengthFields[i]), lengths[i]);
        native[i] = ToNative(static_cast<TLength>(i), unitIndex_, value);
    }
    double width = native[lnWidth];
    double length = native[lnLength];
    if (paperIndex == kCustomPaper) {
        if (width <= 0)
            return QStringLiteral("Paper width: a custom paper needs a width above 0");
        if (length <= 0)
            return QStringLiteral("Paper length: a custom paper needs a length above 0");
    } else {
        const auto paper = static_cast<TQRPaperSize>(paperIndex);
        // Table papers use their printed size in native units: A4 gives 2100 by 2970. With side
        // margins of 110 mm (1100 each) their sum of 2200 reaches 2100, and the side-margin check
        // refuses.
        width = QRPaperWidthMM(paper) * 10;
        length = QRPaperLengthMM(paper) * 10;
    }
    // Any orientation other than "Portrait" swaps the sides, matching ApplyToReport.
    if (orientation != QLatin1String("Portrait"))
        std::swap(width, length);
    // A paper outside the table (Default) takes the printer's: not known here.
    if (width > 0 && native[lnLeft] + native[lnRight] >= width)
        return QStringLiteral("Left margin: the side margins leave no room on the paper");
    if (length > 0 && native[lnTop] + native[lnBottom] >= length)
        return QStringLiteral("Top margin: the top and bottom margins leave no room on the paper");
    int size = 0;
    // At OK the size must be at least 1, while ApplyToReport also takes 0.
    if (!WholeNumber(fontSize, 1, kMaxFontSize, size))
        return QStringLiteral("Font size: \"%1\" is not a whole number from 1 to %2").arg(fontSize).arg(kMaxFontSize);
    if (columns < 1 || columns > kMaxColumns)
        return QStringLiteral("Columns: %1 is not from 1 to %2").arg(columns).arg(kMaxColumns);
    return QString();
}

void TReportSetup::LoadDefaults(TSettingsStore* store)
{
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store);
    const QString section = QString::fromLatin1(kSection);
    // Missing entries take the locale's fresh page defaults: its unit and its margin for the four
    // margins. Width, length and column space default to empty.
    const TQRPageDefaults fresh = QRLocalePageDefaults(QRImperialLocale());
    const QString margin = LengthText(fresh.margin);
    const auto read = [&](const char* name, const QString& def) {
        return ini.ReadString(section, QLatin1String(name), def);
    };
    paperIndex = PaperFromStored(read("PaperSize", QStringLiteral("A4")));
    orientation =
        read("Orientation", QStringLiteral("Portrait")).compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("Landscape")
        : QStringLiteral("Portrait");
    // The stored unit name must match exactly, because indexOf compares with case; any other name
    // takes the fresh unit.
    const int unit = UnitNames().indexOf(read("Units", GetEnumName(UnitType(), static_cast<int>(fresh.units))), 0);
    SelectUnit(unit >= 0 ? unit : static_cast<int>(fresh.units));
    for (int i = 0; i < kLengthCount; ++i) {
        const bool isMargin = i >= lnTop && i <= lnRight;
        const QString def = isMargin ? margin : QString();
        // Values of the store are input: what is no length takes its default.
        QString text = read(kLengthNames[i], def).trimmed();
        double value = 0;
        // Stored numbers are parsed with the store's own number format, and then shown again in
        // the display format.
        if (!text.isEmpty() && (!TryStrToFloatStored(text, value) || !std::isfinite(value) || value < 0))
            text = def;
        else if (!text.isEmpty())
            text = LengthText(value);
        lengths[i] = text;
    }
    // A stored column count outside 1..kMaxColumns is clamped into range.
    columns = std::clamp(ini.ReadInteger(section, QStringLiteral("Columns"), 1), 1, kMaxColumns);
    fontName = read("FontName", QStringLiteral("Arial"));
    fontSize = read("FontSize", QStringLiteral("10"));
    int size = 0;
    if (!WholeNumber(fontSize, 1, kMaxFontSize, size))
        fontSize = QStringLiteral("10");
    frameTop = ini.ReadBool(section, QStringLiteral("FrameTop"), false);
    frameLeft = ini.ReadBool(section, QStringLiteral("FrameLeft"), false);
    frameRight = ini.ReadBool(section, QStringLiteral("FrameRight"), false);
    frameBottom = ini.ReadBool(section, QStringLiteral("FrameBottom"), false);
    frameColor = static_cast<TColor>(ini.ReadInteger(section, QStringLiteral("FrameColor"), 0));
    // A frame width below 1 is raised to 1.
    frameWidth = std::max(1, ini.ReadInteger(section, QStringLiteral("FrameWidth"), 1));
    firstHeader = ini.ReadBool(section, QStringLiteral("FirstHeader"), true);
    lastFooter = ini.ReadBool(section, QStringLiteral("LastFooter"), true);
    // Sizes and margins that together leave no page fall back to the paper's
    // own and the fresh margins.
    if (Refusal().startsWith(QLatin1String("Paper"))) {
        paperIndex = static_cast<int>(TQRPaperSize::A4);
        lengths[lnWidth] = lengths[lnLength] = QString();
    }
    // What still fails can only be the margins, since the font size and columns were made valid
    // above. All four are reset to the fresh margin converted into the chosen unit.
    if (!Refusal().isEmpty()) {
        const double native = ToNative(lnTop, static_cast<int>(fresh.units), fresh.margin);
        for (int i = lnTop; i <= lnRight; ++i)
            lengths[i] = LengthText(FromNative(lnTop, unitIndex_, native));
    }
}

void TReportSetup::SaveDefaults(TSettingsStore* store) const
{
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store);
    const QString section = QString::fromLatin1(kSection);
    const auto write = [&](const char* name, const QString& value) {
        ini.WriteString(section, QLatin1String(name), value);
    };
    // Paper and unit are written by enumeration name, which PaperFromStored and the unit lookup
    // read back; lengths are written as the texts shown.
    write("PaperSize", GetEnumName(PaperType(), paperIndex));
    write("Orientation", orientation);
    write("Units", GetEnumName(UnitType(), unitIndex_));
    for (int i = 0; i < kLengthCount; ++i)
        write(kLengthNames[i], lengths[i]);
    ini.WriteInteger(section, QStringLiteral("Columns"), columns);
    write("FontName", fontName);
    write("FontSize", fontSize);
    ini.WriteBool(section, QStringLiteral("FrameTop"), frameTop);
    ini.WriteBool(section, QStringLiteral("FrameLeft"), frameLeft);
    ini.WriteBool(section, QStringLiteral("FrameRight"), frameRight);
    ini.WriteBool(section, QStringLiteral("FrameBottom"), frameBottom);
    ini.WriteInteger(section, QStringLiteral("FrameColor"), static_cast<int>(frameColor));
    ini.WriteInteger(section, QStringLiteral("FrameWidth"), frameWidth);
    ini.WriteBool(section, QStringLiteral("FirstHeader"), firstHeader);
    ini.WriteBool(section, QStringLiteral("LastFooter"), lastFooter);
}

void TReportSetup::Initialise()
{
    // LoadDefaults then selects the stored unit, or the fresh one.
    SelectUnit(static_cast<int>(TQRUnit::MM));
    LoadDefaults();
}

void TReportSetup::Shown()
{
    if (startUp_ && needsInit_)
        Initialise();
    // Cleared after every show, so later ApplyToReport calls no longer reload the defaults.
    needsInit_ = false;
    shown_ = true;
}

bool TReportSetup::NumericKeyAccepted(QChar key)
{
    // The separator comes from the current format settings, so a locale with a comma accepts the
    // comma.
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(0x08) ||
        key == FormatSettings().decimalSeparator;
}

QString TReportSetup::Reformat(const QString& text)
{
    if (text.isEmpty())
        return text;
    // StrToFloat raises on text that is not a number, so the caller must catch it when
    // reformatting what the user typed.
    return LengthText(StrToFloat(text));
}

}  // namespace lum
