// Label sheets: the label file's values, the library's groups and sheets in
// the user's copy, a sheet applied to a report, the rows of a sheet, and
// label runs from a chosen label with copies.
#include "shell/label_sheets.h"

#include "engine/model/band_kinds.h"
#include "engine/model/paper.h"
#include "framework/core/application.h"
#include "framework/system/scripted_services.h"
#include "tests/document/support/run_test_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace lum::test {
namespace {

// An ASSERT in this void helper returns only from the helper; the calling test keeps running.
void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ---- values

TEST(LabelValues, AreReadFieldByField)
{
    struct Case {
        const char* value;
        TLumEtikInfo want;
    };
    // Value fields fill the info in its own order: guid, paper, name, then top, left, width,
    // horizontal pitch, columns, rows and vertical pitch, so the sixth value field (the vertical
    // pitch) lands last.
    const Case cases[] = {
        {"9;151;72;630;660;380;3;7;A4 3 x 7", {"g", 9, "A4 3 x 7", 151, 72, 630, 660, 3, 7, 380}},
        // The name ends at a further ";".
        {"9;1;2;3;4;5;6;7;Name;more", {"g", 9, "Name", 1, 2, 3, 4, 6, 7, 5}},
        // Numbers that do not parse count as 0; missing fields too.
        {"abc;-5;99999999999;3", {"g", 0, "", -5, 0, 3, 0, 0, 0, 0}},
        {"", {"g", 0, "", 0, 0, 0, 0, 0, 0, 0}},
    };
    // In the third case "abc" for the paper gives 0, -5 is kept, 99999999999 is too large for an
    // int and gives 0, 3 is the width, and every missing field, the name included, is empty or 0.
    for (const Case& c : cases) {
        const TLumEtikInfo got = ParseEtikInfo(QStringLiteral("g"), QLatin1String(c.value));
        // Comparing through EtikInfoValue checks every value field with one string compare; the
        // guid is not part of that value and is checked on its own.
        EXPECT_EQ(EtikInfoValue(got), EtikInfoValue(c.want)) << c.value;
        EXPECT_EQ(got.guid, QStringLiteral("g"));
    }
    // A well-formed line survives a parse and write unchanged.
    const QString line = QStringLiteral("9;151;72;630;660;380;3;7;A4 3 x 7");
    EXPECT_EQ(EtikInfoValue(ParseEtikInfo(QStringLiteral("g"), line)), line);
}

TEST(LabelValues, OnlyUsableSheetsAreValid)
{
    const TLumEtikInfo good{"g", 9, "A4", 151, 72, 630, 660, 3, 7, 380};
    EXPECT_TRUE(good.Valid());
    EXPECT_EQ(good.ListedName(), QStringLiteral("A4"));
    // Each change breaks one rule on a copy of a good sheet, at its edge: paper 0 and 28, 0 and
    // 101 columns, 501 rows, no width, no vertical pitch, a horizontal pitch below the width, and
    // a length of 10001 tenths.
    const std::pair<const char*, std::function<void(TLumEtikInfo&)>> bad[] = {
        {"paper 0", [](TLumEtikInfo& i) { i.paper = 0; }},
        {"paper 28", [](TLumEtikInfo& i) { i.paper = 28; }},
        {"no columns", [](TLumEtikInfo& i) { i.columns = 0; }},
        {"101 columns", [](TLumEtikInfo& i) { i.columns = 101; }},
        {"501 rows", [](TLumEtikInfo& i) { i.rows = 501; }},
        {"no width", [](TLumEtikInfo& i) { i.width = 0; }},
        {"no height", [](TLumEtikInfo& i) { i.vpitch = 0; }},
        {"pitch below width", [](TLumEtikInfo& i) { i.hpitch = i.width - 1; }},
        {"a length over a metre", [](TLumEtikInfo& i) { i.top = 10001; }},
    };
    for (const auto& [what, change] : bad) {
        TLumEtikInfo info = good;
        change(info);
        EXPECT_FALSE(info.Valid()) << what;
        // A sheet that fails any rule is listed under its name with " (invalid)" added.
        EXPECT_EQ(info.ListedName(), QStringLiteral("A4 (invalid)")) << what;
    }
}

TEST(LabelValues, LengthsConvertBetweenShownAndStored)
{
    struct Case {
        double shown;
        bool mm;
        int stored;
    };
    // Millimetres are multiplied by 10 and inches by 254, then rounded: 10.06 → 100.6 → 101, and
    // 2.54 inch → 645.16 → 645.
    for (const Case& c : {Case{10.005, true, 100}, Case{10.06, true, 101}, Case{0, true, 0}, Case{1.0, false, 254},
                          Case{0.5, false, 127}, Case{2.54, false, 645}})
        EXPECT_EQ(StoredLength(c.shown, c.mm), c.stored) << c.shown << (c.mm ? " mm" : " inch");
    // Shown lengths are written with two decimals and their unit: 254 → 1.00 inch, 630 → 63.00 mm.
    EXPECT_EQ(LengthText(ShownLength(254, false), false), QStringLiteral("1.00 inch"));
    EXPECT_EQ(LengthText(ShownLength(630, true), true), QStringLiteral("63.00 mm"));
    // A NaN shown length is stored as 0.
    EXPECT_EQ(StoredLength(std::nan(""), true), 0);
}

TEST(LabelValues, NamesTheFileCannotHoldAreRefused)
{
    EXPECT_TRUE(IsValidLabelName(QStringLiteral("A4 3 x 7")));
    // Refused names: empty, blank, with ";", "=", "[" or a line break, or starting with a blank.
    for (const char* name : {"", " ", "a;b", "a=b", "[a]", "a\nb", " lead"})
        EXPECT_FALSE(IsValidLabelName(QLatin1String(name))) << name;
}

// ---- the library

class LabelLibrary : public ::testing::Test {
protected:
    // Separate folders for the shipped file and the user copy show which file a change lands in.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkdir(QStringLiteral("shipped"));
        QDir(dir_.path()).mkdir(QStringLiteral("user"));
    }
    QString Shipped() const { return dir_.path() + QStringLiteral("/shipped/qrlumeno.ETI"); }
    QString User() const { return dir_.path() + QStringLiteral("/user/qrlumeno.ETI"); }

    QTemporaryDir dir_;
    TUiScope ui_{std::make_unique<TScriptedUiServices>()};
};

TEST_F(LabelLibrary, AMissingFileIsAnEmptyLibrary)
{
    // Neither file exists: no groups and no sheets.
    TLabelLibrary library(Shipped(), User());
    EXPECT_TRUE(library.GroupNames().isEmpty());
    EXPECT_TRUE(library.Definitions(QStringLiteral("None")).empty());
}

TEST_F(LabelLibrary, ChangesGoToTheUserCopyAndTheShippedFileStays)
{
    WriteFileBytes(Shipped(), "[Groups]\r\nGeneric={G1}\r\n[{G1}]\r\n{S1}=9;151;72;630;660;380;3;7;A4 3 x 7\r\n");
    // The shipped bytes are kept, to show later that no change touched the file.
    const QByteArray shipped = ReadFileBytes(Shipped());
    TLabelLibrary library(Shipped(), User());
    ASSERT_EQ(library.GroupNames(), QStringList{QStringLiteral("Generic")});
    ASSERT_EQ(library.Definitions(QStringLiteral("Generic")).size(), 1u);

    TLumEtikInfo sheet = library.Definitions(QStringLiteral("Generic"))[0];
    sheet.guid = QStringLiteral("{S2}");
    sheet.name = QStringLiteral("A4 2 x 8");
    // A new guid makes this a second sheet beside {S1}, not a replacement.
    library.WriteDefinition(QStringLiteral("Generic"), sheet);
    const QString own = library.AddGroup(QStringLiteral("Own"));
    EXPECT_FALSE(own.isEmpty());

    EXPECT_EQ(ReadFileBytes(Shipped()), shipped);
    // Opening the user copy as both files shows that it alone holds the shipped group together
    // with both changes.
    TLabelLibrary again(User(), User());
    EXPECT_EQ(again.GroupNames(), (QStringList{"Generic", "Own"}));
    std::vector<TLumEtikInfo> sheets = again.Definitions(QStringLiteral("Generic"));
    ASSERT_EQ(sheets.size(), 2u);
    // Sorted by name.
    EXPECT_EQ(sheets[0].name, QStringLiteral("A4 2 x 8"));
    EXPECT_EQ(EtikInfoValue(sheets[0]), QStringLiteral("9;151;72;630;660;380;3;7;A4 2 x 8"));
    EXPECT_EQ(again.GroupGuid(QStringLiteral("Own")), own);

    again.DeleteDefinition(QStringLiteral("Generic"), QStringLiteral("{S1}"));
    EXPECT_EQ(again.Definitions(QStringLiteral("Generic")).size(), 1u);
    again.RenameGroup(QStringLiteral("Generic"), QStringLiteral("Sheets"));
    EXPECT_EQ(again.Definitions(QStringLiteral("Sheets")).size(), 1u);
    // Renaming onto an existing group, adding a duplicate name and adding a name with ";" all
    // throw ELabelSheetError.
    EXPECT_THROW(again.RenameGroup(QStringLiteral("Sheets"), QStringLiteral("Own")), ELabelSheetError);
    EXPECT_THROW(again.AddGroup(QStringLiteral("Own")), ELabelSheetError);
    EXPECT_THROW(again.AddGroup(QStringLiteral("a;b")), ELabelSheetError);
    again.DeleteGroup(QStringLiteral("Sheets"));
    EXPECT_EQ(again.GroupNames(), QStringList{QStringLiteral("Own")});
    // Deleting a group removes its section too, not only its entry under [Groups].
    EXPECT_FALSE(ReadFileBytes(User()).contains("{G1}"));
}

TEST_F(LabelLibrary, OddFilesAreReadAsFarAsTheyGo)
{
    // The odd file has a group whose section is missing, a duplicated key {S1}, a value that does
    // not parse, and a section that no group names.
    WriteFileBytes(Shipped(),
                   "[Groups]\r\nLost={NoSection}\r\nKept={G1}\r\n"
                   "[{G1}]\r\n{S1}=9;1;1;10;10;10;1;1;First\r\n{S1}=9;2;2;20;20;20;2;2;Again\r\n"
                   "{S2}=abc\r\n"
                   "[{Orphan}]\r\n{S3}=9;1;1;10;10;10;1;1;Orphan\r\n");
    TLabelLibrary library(Shipped(), User());
    // Groups come in file order; "Lost" is listed although it has no sheets, and the orphan
    // section is no group.
    EXPECT_EQ(library.GroupNames(), (QStringList{"Lost", "Kept"}));
    EXPECT_TRUE(library.Definitions(QStringLiteral("Lost")).empty());
    const std::vector<TLumEtikInfo> sheets = library.Definitions(QStringLiteral("Kept"));
    // Of the two {S1} entries only the first, "First", is kept; "abc" parses to an invalid sheet
    // with an empty name, which sorts first.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].ListedName(), QStringLiteral(" (invalid)"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("First"));
}

TEST_F(LabelLibrary, AWriteThatFailsSaysSoAndChangesNothing)
{
    // Root is not stopped by folder permissions, so the failing write cannot be brought about.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    WriteFileBytes(User(), "[Groups]\r\nGeneric={G1}\r\n");
    // The user folder is made read-only (0500), so writing the user copy must fail.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path() + QStringLiteral("/user")).constData(), 0500), 0);
    TLabelLibrary library(User(), User());
    EXPECT_THROW(library.AddGroup(QStringLiteral("Own")), ELabelSheetError);
    // After the failed write the library still lists only the old group.
    EXPECT_EQ(library.GroupNames(), QStringList{QStringLiteral("Generic")});
    ::chmod(QFile::encodeName(dir_.path() + QStringLiteral("/user")).constData(), 0700);
}

// ---- reports

class LabelReports : public RunTest {
protected:
    TCustomQReport* Report(TLumReportForm* form) const
    {
        return dynamic_cast<TCustomQReport*>(form->FindComponent(QStringLiteral("Report")));
    }
};

TEST_F(LabelReports, ASheetGivesTheReportItsPage)
{
    MakeDatabase({QStringLiteral("A")});
    TLumReportForm* form = NewCustomerForm();
    TCustomQReport* report = Report(form);
    report->SetUnits(TQRUnit::Inches);
    // With the detail band removed, applying the sheet must create one.
    DetailBand(form)->Free();
    ApplyLabelSheet(report, {"g", static_cast<int>(TQRPaperSize::A5), "A5", 151, 72, 630, 660, 3, 7, 380});
    // Applying a sheet leaves the report's units alone.
    EXPECT_EQ(report->Units(), TQRUnit::Inches);
    const TQRCustomBand* detail = report->BandOfKind(rbDetail);
    ASSERT_NE(detail, nullptr);
    // The detail height is the vertical pitch, 380; the column space is the horizontal pitch less
    // the width, 660 - 630 = 30.
    EXPECT_DOUBLE_EQ(detail->Size()->NativeLength(), 380);
    const TQRPage* page = report->Page();
    EXPECT_DOUBLE_EQ(page->Native(TQRPage::kTopMargin), 151);
    EXPECT_DOUBLE_EQ(page->Native(TQRPage::kLeftMargin), 72);
    EXPECT_DOUBLE_EQ(page->Native(TQRPage::kColumnSpace), 30);
    EXPECT_EQ(page->Columns(), 3);
    EXPECT_EQ(page->PaperSize(), TQRPaperSize::A5);
    // A default-constructed sheet is invalid and is refused with ELabelSheetError.
    EXPECT_THROW(ApplyLabelSheet(report, TLumEtikInfo{}), ELabelSheetError);
}

TEST_F(LabelReports, RowsAreWhatFitsBetweenMarginsHeaderAndFooter)
{
    MakeDatabase({QStringLiteral("A")});
    TLumReportForm* form = NewCustomerForm();
    TCustomQReport* report = Report(form);
    report->Page()->SetPaperSize(TQRPaperSize::A4);
    report->Page()->SetNative(TQRPage::kTopMargin, 151);
    report->Page()->SetNative(TQRPage::kBottomMargin, 0);
    DetailBand(form)->Size()->SetNativeLength(380);
    // (2970 - 151) / 380 = 7.4
    EXPECT_EQ(LabelRows(report), 7);
    report->CreateBand(rbPageHeader)->Size()->SetNativeLength(100);
    report->CreateBand(rbPageFooter)->Size()->SetNativeLength(100);
    // (2970 - 151 - 200) / 380 = 6.9
    EXPECT_EQ(LabelRows(report), 6);
    // A detail band of height 0 still gives one row.
    DetailBand(form)->Size()->SetNativeLength(0);
    EXPECT_EQ(LabelRows(report), 1);
    // LabelNumber(row, column, rows) = column × rows + row + 1: (6, 0, 7) → 7, (0, 1, 7) → 8.
    EXPECT_EQ(LabelNumber(0, 0, 7), 1);
    EXPECT_EQ(LabelNumber(6, 0, 7), 7);
    EXPECT_EQ(LabelNumber(0, 1, 7), 8);
}

// The companies' texts of the first page with their tops.
std::vector<std::pair<QString, int>> Companies(const std::vector<TPlacedText>& page)
{
    std::vector<std::pair<QString, int>> out;
    // Only one-character texts are kept, which here are the company names A, B and C.
    for (const TPlacedText& t : page)
        if (t.text.size() == 1)
            out.push_back({t.text, t.y});
    return out;
}

TEST_F(LabelReports, TheRunStartsAtItsLabelAndRepeatsEachRecord)
{
    MakeDatabase({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TLumReportForm* form = NewCustomerForm();
    TCustomQReport* report = Report(form);
    TQRCustomBand* detail = DetailBand(form);
    // Labels 2 cm high: nine of them fit on the page.
    detail->Size()->SetNativeLength(200);
    // The detail height is kept to show that the runs leave it as it was.
    const double height = detail->Size()->Height();
    {
        // Start 1 with one copy needs no change to the report, so the driver installs nothing.
        TLabelRunDriver plain(report, 1, 1);
        EXPECT_FALSE(plain.Installed());
    }
    // As the run road opens the form's data sets before the run.
    Customers(form)->Open();
    // The catcher collects each preview's pages instead of showing them.
    TPreviewCatcher catcher;
    // Two runs: from label 1 with three copies, then from label 5 with two copies.
    for (const auto& [start, copies] : {std::pair{1, 3}, std::pair{5, 2}}) {
        TLabelRunDriver driver(report, start, copies);
        ASSERT_TRUE(driver.Installed());
        report->Preview();
    }
    ASSERT_EQ(catcher.Previews().size(), 2u);
    const auto threeCopies = Companies(catcher.FirstPages()[0]);
    QStringList texts;
    for (const auto& [text, y] : threeCopies)
        texts << text;
    // Each record repeats once per copy, in record order.
    EXPECT_EQ(texts, (QStringList{"A", "A", "A", "B", "B", "B", "C", "C", "C"}));
    ASSERT_EQ(threeCopies.size(), 9u);
    // The step is the distance between the tops of two neighbouring labels in one column.
    const int step = threeCopies[1].second - threeCopies[0].second;
    ASSERT_GT(step, 0);
    // Four blank labels come before the first record.
    const auto fromFive = Companies(catcher.FirstPages()[1]);
    ASSERT_EQ(fromFive.size(), 6u);
    EXPECT_EQ(fromFive[0].first, QStringLiteral("A"));
    EXPECT_EQ(fromFive[1].first, QStringLiteral("A"));
    EXPECT_EQ(fromFive[2].first, QStringLiteral("B"));
    // The drawn tops are rounded: a label's step may differ by one.
    EXPECT_NEAR(fromFive[0].second, threeCopies[0].second + 4 * step, 2);
    EXPECT_NEAR(fromFive[1].second - fromFive[0].second, step, 1);
    // The report is as it was.
    EXPECT_EQ(report->DataSet(), Customers(form));
    EXPECT_FALSE(report->OnNeedData.Assigned());
    EXPECT_EQ(detail->Size()->Height(), height);
    EXPECT_EQ(dynamic_cast<TQRBand*>(detail)->ChildBand(), nullptr);
}

TEST_F(LabelReports, AFailedRunPutsTheReportBackWithItsOwnChildBand)
{
    MakeDatabase({QStringLiteral("A")});
    TLumReportForm* form = NewCustomerForm();
    TCustomQReport* report = Report(form);
    TQRCustomBand* detail = DetailBand(form);
    // The detail has a child band of its own, which the driver must move aside and put back.
    detail->SetHasChild(true);
    TQRChildBand* own = detail->ChildBand();
    ASSERT_NE(own, nullptr);
    const double height = detail->Size()->Height();
    bool asked = false;
    // The report's own handler must be back afterwards and never called, because the run is
    // aborted.
    report->OnNeedData = TQRNeedDataEvent::FromFunction([&asked](TObject*, bool& more) {
        asked = true;
        more = false;
    });
    const TQRNeedDataEvent before = report->OnNeedData;
    try {
        // Start 3 installs the driver; while it is installed the detail's child is another band
        // and the original child hangs under that one.
        TLabelRunDriver driver(report, 3, 1);
        ASSERT_TRUE(driver.Installed());
        EXPECT_EQ(own->ParentBand(), dynamic_cast<TQRCustomBand*>(detail->ChildBand()));
        // The exception leaves the block while the driver is installed, so the driver's
        // destruction must restore the report.
        throw EInvalidOperation(QStringLiteral("printer gone"));
    } catch (const EInvalidOperation&) {
    }
    // The original child band, data set, OnNeedData handler and detail height are all back as they
    // were.
    EXPECT_EQ(detail->ChildBand(), own);
    EXPECT_EQ(own->ParentBand(), detail);
    EXPECT_EQ(report->DataSet(), Customers(form));
    EXPECT_TRUE(report->OnNeedData == before);
    EXPECT_EQ(detail->Size()->Height(), height);
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace lum::test
