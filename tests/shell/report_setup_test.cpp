// The report setup: its values go into a report in the dialog's order and
// come back from it, the defaults for new reports come from and go to
// "DefReport" (bad values there take their defaults), a unit change
// converts every length, and OK refuses a page that cannot be printed.
#include "shell/report_setup.h"

#include "designer/design_form.h"
#include "document/program_settings.h"
#include "document/report_run.h"
#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/scoped_override.h"
#include "framework/format/conversions.h"
#include "framework/graphics/canvas.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"
#include "startup/start_up.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace lum {
namespace {

// Two decimals by Qt's own formatter.
QString Fixed2(double value) { return QString::number(value, 'f', 2); }

const QString kSection = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\DefReport");

class ReportSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpCore();
        SetQRImperialLocale(false);
    }
    void TearDown() override { FreeApplication(); }

    TQReport* NewReport()
    {
        auto* form = new TCustomLumDesignForm(Application());
        return form->Report();
    }
    void Store(const char* name, const QString& value) { store_.WriteString(kSection, QLatin1String(name), value); }
    QString Stored(const char* name) const
    {
        return store_.ReadString(kSection, QLatin1String(name), QStringLiteral("<missing>"));
    }

    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    QTemporaryDir dir_;
    TSettingsStore store_{dir_.path() + QStringLiteral("/registry.ini")};
};

// Each row changes the setup from its loaded state and says what the report
// holds afterwards.
TEST_F(ReportSetupTest, ApplyToReportWritesEachValueIntoTheReport)
{
    struct Case {
        const char* what;
        std::function<void(TReportSetup&)> change;
        std::function<void(TQReport&)> check;
    };
    const Case cases[] = {
        {"landscape turns the paper", [](TReportSetup& s) { s.orientation = QStringLiteral("Landscape"); },
         [](TQReport& r) {
             EXPECT_EQ(r.Page()->Orientation(), poLandscape);
             EXPECT_DOUBLE_EQ(r.Page()->Width(), 297);
             EXPECT_DOUBLE_EQ(r.Page()->Length(), 210);
         }},
        {"a custom paper takes its width and length",
         [](TReportSetup& s) {
             s.paperIndex = TReportSetup::kCustomPaper;
             s.lengths[TReportSetup::lnWidth] = QStringLiteral("150.50");
             s.lengths[TReportSetup::lnLength] = QStringLiteral("99");
         },
         [](TQReport& r) {
             EXPECT_EQ(r.Page()->PaperSize(), TQRPaperSize::Custom);
             EXPECT_DOUBLE_EQ(r.Page()->Width(), 150.5);
             EXPECT_DOUBLE_EQ(r.Page()->Length(), 99);
         }},
        {"a custom paper with empty sizes gets 0 by 0",
         [](TReportSetup& s) {
             s.paperIndex = TReportSetup::kCustomPaper;
             s.lengths[TReportSetup::lnWidth].clear();
             s.lengths[TReportSetup::lnLength].clear();
         },
         [](TQReport& r) {
             EXPECT_DOUBLE_EQ(r.Page()->Width(), 0);
             EXPECT_DOUBLE_EQ(r.Page()->Length(), 0);
         }},
        {"margins, column space and columns",
         [](TReportSetup& s) {
             s.lengths[TReportSetup::lnTop] = QStringLiteral("12.50");
             s.lengths[TReportSetup::lnBottom] = QStringLiteral("7");
             s.lengths[TReportSetup::lnLeft] = QStringLiteral("20");
             s.lengths[TReportSetup::lnRight] = QStringLiteral("abc");
             s.lengths[TReportSetup::lnSpace] = QStringLiteral("3");
             s.columns = 3;
         },
         [](TQReport& r) {
             EXPECT_DOUBLE_EQ(r.Page()->TopMargin(), 12.5);
             EXPECT_DOUBLE_EQ(r.Page()->BottomMargin(), 7);
             EXPECT_DOUBLE_EQ(r.Page()->LeftMargin(), 20);
             EXPECT_DOUBLE_EQ(r.Page()->RightMargin(), 0) << "an unreadable text counts as 0";
             EXPECT_DOUBLE_EQ(r.Page()->ColumnSpace(), 3);
             EXPECT_EQ(r.Page()->Columns(), 3);
         }},
        {"both option bits cleared", [](TReportSetup& s) { s.firstHeader = s.lastFooter = false; },
         [](TQReport& r) {
             EXPECT_FALSE(r.Options().Contains(FirstPageHeader));
             EXPECT_FALSE(r.Options().Contains(LastPageFooter));
             EXPECT_TRUE(r.Options().Contains(Compression)) << "the other options stay";
         }},
        {"only the last-footer bit", [](TReportSetup& s) { s.firstHeader = false; },
         [](TQReport& r) {
             EXPECT_FALSE(r.Options().Contains(FirstPageHeader));
             EXPECT_TRUE(r.Options().Contains(LastPageFooter));
         }},
        {"the label flag sets 8 and keeps the other bits", [](TReportSetup& s) { s.labelReport = true; },
         [](TQReport& r) { EXPECT_EQ(r.Tag(), 3 | kTagLabelReport); }},
        {"font and frame",
         [](TReportSetup& s) {
             s.fontName = QStringLiteral("Courier New");
             s.fontSize = QStringLiteral("14");
             s.frameTop = s.frameRight = true;
             s.frameColor = clRed;
             s.frameWidth = 3;
         },
         [](TQReport& r) {
             EXPECT_EQ(r.Font()->Name(), QStringLiteral("Courier New"));
             EXPECT_EQ(r.Font()->Size(), 14);
             EXPECT_TRUE(r.Frame()->DrawTop());
             EXPECT_TRUE(r.Frame()->DrawRight());
             EXPECT_FALSE(r.Frame()->DrawLeft());
             EXPECT_FALSE(r.Frame()->DrawBottom());
             EXPECT_EQ(r.Frame()->Color(), clRed);
             EXPECT_EQ(r.Frame()->Width(), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQReport* report = NewReport();
        report->SetTag(3);
        TQROptions options = report->Options();
        report->SetOptions(options.Include(Compression));
        TReportSetup setup;
        setup.SetReport(report);
        c.change(setup);
        setup.ApplyToReport(report);
        c.check(*report);
    }
}

TEST_F(ReportSetupTest, TheLabelFlagIsClearedAndTheOtherBitsKept)
{
    TQReport* report = NewReport();
    report->SetTag(kTagLabelReport | 0x40);
    TReportSetup setup;
    setup.SetReport(report);
    EXPECT_TRUE(setup.labelReport);
    setup.labelReport = false;
    setup.ApplyToReport(report);
    EXPECT_EQ(report->Tag(), 0x40);
}

// The character set is the one new reports take (DefCharSet), and the unit
// comes first, so the lengths are read in it.
TEST_F(ReportSetupTest, TheUnitGoesFirstAndTheCharacterSetIsTheDefault)
{
    ProgramSettings().defCharSet = QStringLiteral("GREEK_CHARSET");
    TQReport* report = NewReport();
    TReportSetup setup;
    setup.SetReport(report);
    setup.SelectUnit(static_cast<int>(TQRUnit::Inches));
    setup.lengths[TReportSetup::lnTop] = QStringLiteral("1");
    setup.ApplyToReport(report);
    EXPECT_EQ(report->Units(), TQRUnit::Inches);
    EXPECT_DOUBLE_EQ(report->Page()->Native(TQRPage::kTopMargin), 254);
    int32_t greek = 0;
    ASSERT_TRUE(IdentToInt(QStringLiteral("GREEK_CHARSET"), greek, CharsetIdents()));
    EXPECT_EQ(report->Font()->Charset(), greek);
}

TEST_F(ReportSetupTest, LoadFromReportShowsTheReportInItsUnits)
{
    TQReport* report = NewReport();
    report->SetUnits(TQRUnit::Inches);
    report->Page()->SetPaperSize(TQRPaperSize::Custom);
    report->Page()->SetWidth(8);
    report->Page()->SetLength(5.5);
    report->Page()->SetOrientation(poLandscape);
    report->Page()->SetTopMargin(0.5);
    report->Page()->SetColumns(2);
    report->Frame()->SetDrawBottom(true);
    report->SetTag(kTagLabelReport);
    TReportSetup setup;
    setup.SetReport(report);
    EXPECT_EQ(setup.UnitIndex(), static_cast<int>(TQRUnit::Inches));
    EXPECT_EQ(setup.paperIndex, TReportSetup::kCustomPaper);
    EXPECT_EQ(setup.orientation, QStringLiteral("Landscape"));
    EXPECT_EQ(setup.lengths[TReportSetup::lnTop], QStringLiteral("0.50"));
    EXPECT_EQ(setup.columns, 2);
    EXPECT_TRUE(setup.frameBottom);
    EXPECT_FALSE(setup.frameTop);
    EXPECT_TRUE(setup.labelReport);
    EXPECT_EQ(setup.fontName, report->Font()->Name());
}

// Every pair of units converts through the same lengths: the numbers the
// user sees follow the unit. MM <-> Inches is exactly 25.4.
TEST_F(ReportSetupTest, AUnitChangeConvertsTheSevenLengths)
{
    const double ppi = ScreenPixelsPerInch();
    struct Case {
        TQRUnit from;
        TQRUnit to;
        const char* text;
        QString expected;
    };
    const Case cases[] = {
        {TQRUnit::MM, TQRUnit::Inches, "25.40", QStringLiteral("1.00")},
        {TQRUnit::MM, TQRUnit::Inches, "10", QStringLiteral("0.39")},
        {TQRUnit::Inches, TQRUnit::MM, "2", QStringLiteral("50.80")},
        {TQRUnit::Pixels, TQRUnit::MM, "38", Fixed2(38 * 25.4 / ppi)},
        {TQRUnit::MM, TQRUnit::Pixels, "25.40", Fixed2(ppi)},
        {TQRUnit::MM, TQRUnit::Native, "1.5", QStringLiteral("15.00")},
        {TQRUnit::Native, TQRUnit::Inches, "254", QStringLiteral("1.00")},
        {TQRUnit::MM, TQRUnit::MM, "abc", QStringLiteral("abc")},
        {TQRUnit::MM, TQRUnit::Inches, "", QStringLiteral("0.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(static_cast<int>(c.from)) + " to " +
                     std::to_string(static_cast<int>(c.to)));
        TReportSetup setup;
        setup.SelectUnit(static_cast<int>(c.from));
        for (QString& length : setup.lengths)
            length = QLatin1String(c.text);
        setup.ChangeUnit(static_cast<int>(c.to));
        for (const QString& length : setup.lengths)
            EXPECT_EQ(length, c.expected);
        EXPECT_EQ(setup.UnitIndex(), static_cast<int>(c.to));
    }
}

// Characters follow the dialog's font size; across and down differ.
TEST_F(ReportSetupTest, CharactersConvertWithTheDialogsFontSize)
{
    TReportSetup setup;
    setup.fontSize = QStringLiteral("10");
    setup.lengths[TReportSetup::lnLeft] = QStringLiteral("10");
    setup.lengths[TReportSetup::lnTop] = QStringLiteral("10");
    setup.ChangeUnit(static_cast<int>(TQRUnit::Characters));
    // 10 mm over a cell of 80/10/2.54 mm across, 145.3/10/2.54 mm down.
    EXPECT_EQ(setup.lengths[TReportSetup::lnLeft], Fixed2(10 / (8 / 2.54)));
    EXPECT_EQ(setup.lengths[TReportSetup::lnTop], Fixed2(10 / (14.53 / 2.54)));
}

TEST_F(ReportSetupTest, OkRefusesAPageThatCannotBePrintedAndNamesTheField)
{
    struct Case {
        const char* what;
        std::function<void(TReportSetup&)> change;
        const char* field;  // empty: accepted
    };
    const Case cases[] = {
        {"the loaded values", [](TReportSetup&) {}, ""},
        {"a custom paper without a width",
         [](TReportSetup& s) {
             s.paperIndex = TReportSetup::kCustomPaper;
             s.lengths[TReportSetup::lnLength] = QStringLiteral("100");
         },
         "Paper width"},
        {"a custom paper of length 0",
         [](TReportSetup& s) {
             s.paperIndex = TReportSetup::kCustomPaper;
             s.lengths[TReportSetup::lnWidth] = QStringLiteral("100");
             s.lengths[TReportSetup::lnLength] = QStringLiteral("0");
         },
         "Paper length"},
        {"side margins wider than A4",
         [](TReportSetup& s) {
             s.lengths[TReportSetup::lnLeft] = QStringLiteral("105");
             s.lengths[TReportSetup::lnRight] = QStringLiteral("105");
         },
         "Left margin"},
        {"landscape A4 is 210 high",
         [](TReportSetup& s) {
             s.orientation = QStringLiteral("Landscape");
             s.lengths[TReportSetup::lnTop] = QStringLiteral("150");
             s.lengths[TReportSetup::lnBottom] = QStringLiteral("60");
         },
         "Top margin"},
        {"a margin that is no number",
         [](TReportSetup& s) { s.lengths[TReportSetup::lnBottom] = QStringLiteral("1x"); }, "Bottom margin"},
        {"font size 0", [](TReportSetup& s) { s.fontSize = QStringLiteral("0"); }, "Font size"},
        {"font size 10.5", [](TReportSetup& s) { s.fontSize = QStringLiteral("10.5"); }, "Font size"},
        {"font size 1000", [](TReportSetup& s) { s.fontSize = QStringLiteral("1000"); }, "Font size"},
        {"font size 999", [](TReportSetup& s) { s.fontSize = QStringLiteral("999"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQReport* report = NewReport();
        TReportSetup setup;
        setup.SetReport(report);
        c.change(setup);
        const QString refusal = setup.Refusal();
        if (*c.field)
            EXPECT_TRUE(refusal.startsWith(QLatin1String(c.field))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString());
    }
}

TEST_F(ReportSetupTest, NoDefReportSectionGivesEveryMarginANewReportsTopMargin)
{
    TReportSetup setup;
    setup.LoadDefaults(&store_);
    TQReport* fresh = NewReport();
    const QString top = Fixed2(fresh->Page()->TopMargin());
    for (int i = TReportSetup::lnTop; i <= TReportSetup::lnRight; ++i)
        EXPECT_EQ(setup.lengths[i], top) << i;
    EXPECT_EQ(setup.UnitIndex(), static_cast<int>(fresh->Units()));
    EXPECT_EQ(setup.paperIndex, static_cast<int>(TQRPaperSize::A4));
    EXPECT_EQ(setup.orientation, QStringLiteral("Portrait"));
    EXPECT_EQ(setup.columns, 1);
    EXPECT_EQ(setup.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(setup.fontSize, QStringLiteral("10"));
    EXPECT_TRUE(setup.firstHeader);
    EXPECT_TRUE(setup.lastFooter);
    EXPECT_EQ(setup.frameWidth, 1);

    TQReport* report = NewReport();
    report->Page()->SetLeftMargin(1);
    setup.ApplyToReport(report);
    for (int side : {TQRPage::kTopMargin, TQRPage::kBottomMargin, TQRPage::kLeftMargin, TQRPage::kRightMargin})
        EXPECT_DOUBLE_EQ(report->Page()->Native(side), fresh->Page()->Native(TQRPage::kTopMargin)) << side;
}

TEST_F(ReportSetupTest, DefaultsComeBackAsSavedWithThePaperByItsName)
{
    TReportSetup saved;
    saved.LoadDefaults(&store_);
    saved.paperIndex = static_cast<int>(TQRPaperSize::Letter);
    saved.orientation = QStringLiteral("Landscape");
    saved.SelectUnit(static_cast<int>(TQRUnit::Inches));
    saved.lengths[TReportSetup::lnTop] = QStringLiteral("0.75");
    saved.lengths[TReportSetup::lnBottom] = QStringLiteral("0.50");
    saved.lengths[TReportSetup::lnLeft] = QStringLiteral("1.00");
    saved.lengths[TReportSetup::lnRight] = QStringLiteral("1.25");
    saved.lengths[TReportSetup::lnSpace] = QStringLiteral("0.10");
    saved.columns = 4;
    saved.fontName = QStringLiteral("Times New Roman");
    saved.fontSize = QStringLiteral("12");
    saved.frameLeft = true;
    saved.frameColor = clBlue;
    saved.frameWidth = 2;
    saved.lastFooter = false;
    saved.SaveDefaults(&store_);
    EXPECT_EQ(Stored("PaperSize"), QStringLiteral("Letter"));
    EXPECT_EQ(Stored("Units"), QStringLiteral("Inches"));
    EXPECT_EQ(Stored("FrameLeft"), QStringLiteral("1"));
    EXPECT_EQ(Stored("Columns"), QStringLiteral("4"));

    TReportSetup loaded;
    loaded.LoadDefaults(&store_);
    EXPECT_EQ(loaded.paperIndex, saved.paperIndex);
    EXPECT_EQ(loaded.orientation, saved.orientation);
    EXPECT_EQ(loaded.UnitIndex(), saved.UnitIndex());
    for (int i = 0; i < TReportSetup::kLengthCount; ++i)
        EXPECT_EQ(loaded.lengths[i], saved.lengths[i]) << i;
    EXPECT_EQ(loaded.columns, 4);
    EXPECT_EQ(loaded.fontName, saved.fontName);
    EXPECT_EQ(loaded.fontSize, saved.fontSize);
    EXPECT_TRUE(loaded.frameLeft);
    EXPECT_EQ(loaded.frameColor, clBlue);
    EXPECT_EQ(loaded.frameWidth, 2);
    EXPECT_TRUE(loaded.firstHeader);
    EXPECT_FALSE(loaded.lastFooter);
}

// What the store holds is input: each bad value takes its default, never a
// page that cannot be printed.
TEST_F(ReportSetupTest, BadDefaultsTakeTheirDefaults)
{
    const QString margin = Fixed2(QRLocalePageDefaults(false).margin);
    struct Case {
        const char* name;
        const char* value;
        std::function<void(const TReportSetup&)> check;
    };
    const Case cases[] = {
        {"Columns", "abc", [](const TReportSetup& s) { EXPECT_EQ(s.columns, 1); }},
        {"Columns", "-5", [](const TReportSetup& s) { EXPECT_EQ(s.columns, 1); }},
        {"FontSize", "-3", [](const TReportSetup& s) { EXPECT_EQ(s.fontSize, QStringLiteral("10")); }},
        {"FontSize", "big", [](const TReportSetup& s) { EXPECT_EQ(s.fontSize, QStringLiteral("10")); }},
        {"PaperSize", "Foo",
         [](const TReportSetup& s) { EXPECT_EQ(s.paperIndex, static_cast<int>(TQRPaperSize::A4)); }},
        {"PaperSize", "letter",
         [](const TReportSetup& s) { EXPECT_EQ(s.paperIndex, static_cast<int>(TQRPaperSize::Letter)); }},
        {"PaperSize", "a5 148 X 210 MM",
         [](const TReportSetup& s) { EXPECT_EQ(s.paperIndex, static_cast<int>(TQRPaperSize::A5)); }},
        {"Top", "1e9", [margin](const TReportSetup& s) { EXPECT_EQ(s.lengths[TReportSetup::lnTop], margin); }},
        {"Top", "x", [margin](const TReportSetup& s) { EXPECT_EQ(s.lengths[TReportSetup::lnTop], margin); }},
        {"Left", "-4", [margin](const TReportSetup& s) { EXPECT_EQ(s.lengths[TReportSetup::lnLeft], margin); }},
        {"Top", "12.5",
         [](const TReportSetup& s) { EXPECT_EQ(s.lengths[TReportSetup::lnTop], QStringLiteral("12.50")); }},
        {"Units", "Inches",
         [](const TReportSetup& s) {
             EXPECT_EQ(s.UnitIndex(), static_cast<int>(TQRUnit::Inches));
             // The fresh 10 would be 10 inches a side and leave no page.
             EXPECT_EQ(s.lengths[TReportSetup::lnTop], Fixed2(10 / 25.4));
         }},
        {"Units", "Miles", [](const TReportSetup& s) { EXPECT_EQ(s.UnitIndex(), static_cast<int>(TQRUnit::MM)); }},
        {"Orientation", "landscape",
         [](const TReportSetup& s) { EXPECT_EQ(s.orientation, QStringLiteral("Landscape")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        store_.DeleteKey(kSection);
        Store(c.name, QLatin1String(c.value));
        TReportSetup setup;
        setup.LoadDefaults(&store_);
        c.check(setup);
        EXPECT_EQ(setup.Refusal(), QString());
    }
}

TEST_F(ReportSetupTest, PaperAndUnitListsAreTheEnginesInItsOrder)
{
    const QStringList papers = TReportSetup::PaperNames();
    ASSERT_EQ(papers.size(), 28);
    EXPECT_EQ(papers[9], PaperSizeName(TQRPaperSize::A4));
    EXPECT_EQ(papers[TReportSetup::kCustomPaper], PaperSizeName(TQRPaperSize::Custom));
    EXPECT_EQ(TReportSetup::Orientations(), (QStringList{QStringLiteral("Landscape"), QStringLiteral("Portrait")}));
    EXPECT_EQ(TReportSetup::UnitNames(),
              (QStringList{QStringLiteral("MM"), QStringLiteral("Inches"), QStringLiteral("Pixels"),
                           QStringLiteral("Characters"), QStringLiteral("Native")}));
    EXPECT_EQ(TReportSetup::FontSizes().first(), QStringLiteral("8"));
}

TEST_F(ReportSetupTest, NumericEditsTakeDigitsBackspaceAndTheDecimalSeparator)
{
    const struct {
        QChar key;
        bool accepted;
    } keys[] = {{QLatin1Char('0'), true},  {QLatin1Char('9'), true},
                {QChar(0x08), true},       {FormatSettings().decimalSeparator, true},
                {QLatin1Char('-'), false}, {QLatin1Char('a'), false},
                {QLatin1Char('e'), false}, {QChar(0x0663), false}};
    for (const auto& k : keys)
        EXPECT_EQ(TReportSetup::NumericKeyAccepted(k.key), k.accepted) << static_cast<int>(k.key.unicode());
    EXPECT_EQ(TReportSetup::Reformat(QStringLiteral("3")), QStringLiteral("3.00"));
    EXPECT_EQ(TReportSetup::Reformat(QStringLiteral("1234.567")), QStringLiteral("1234.57"));
    EXPECT_EQ(TReportSetup::Reformat(QStringLiteral(".5")), QStringLiteral("0.50"));
    EXPECT_EQ(TReportSetup::Reformat(QString()), QString());
    EXPECT_THROW(TReportSetup::Reformat(QStringLiteral("1.2.3")), EConvertError);
}

// The character set is stored at once, where the instance keeps it.
TEST_F(ReportSetupTest, TheCharacterSetGoesToDefCharSetOrToTheReportAtOnce)
{
    TReportSetup defaults(true);
    EXPECT_TRUE(defaults.SetCharSet(QStringLiteral("russian_charset")));
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("RUSSIAN_CHARSET"));
    EXPECT_FALSE(defaults.SetCharSet(QStringLiteral("KLINGON")));
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("RUSSIAN_CHARSET"));

    TQReport* report = NewReport();
    TReportSetup forReport;
    forReport.SetReport(report);
    ASSERT_TRUE(forReport.SetCharSet(QStringLiteral("GREEK_CHARSET")));
    int32_t greek = 0;
    ASSERT_TRUE(IdentToInt(QStringLiteral("GREEK_CHARSET"), greek, CharsetIdents()));
    EXPECT_EQ(report->Font()->Charset(), greek);
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("RUSSIAN_CHARSET"));
}

// Until it is shown, the start-up instance takes the defaults freshly from
// the store at every new report.
TEST_F(ReportSetupTest, TheStartUpInstanceReadsTheStoreUntilItIsShown)
{
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    ini.EraseSection(QStringLiteral("DefReport"));
    TReportSetup defaults(true);
    EXPECT_TRUE(defaults.NeedsInitialisation());
    EXPECT_EQ(defaults.Caption(), QStringLiteral("Default for new reports setup"));
    EXPECT_FALSE(defaults.CancelVisible());

    ini.WriteInteger(QStringLiteral("DefReport"), QStringLiteral("Columns"), 2);
    TQReport* first = NewReport();
    defaults.ApplyToReport(first);
    EXPECT_EQ(first->Page()->Columns(), 2);

    ini.WriteInteger(QStringLiteral("DefReport"), QStringLiteral("Columns"), 3);
    TQReport* second = NewReport();
    defaults.ApplyToReport(second);
    EXPECT_EQ(second->Page()->Columns(), 3) << "read again before the first show";

    defaults.Shown();
    EXPECT_FALSE(defaults.NeedsInitialisation());
    ini.WriteInteger(QStringLiteral("DefReport"), QStringLiteral("Columns"), 4);
    TQReport* third = NewReport();
    defaults.ApplyToReport(third);
    EXPECT_EQ(third->Page()->Columns(), 3) << "once shown, the instance keeps its own values";
    ini.EraseSection(QStringLiteral("DefReport"));
}

}  // namespace
}  // namespace lum
