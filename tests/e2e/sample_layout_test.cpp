// The sample reports are the first thing a new user prints and exports, so
// they are laid out as a user would lay them out: every control inside its
// band and every band inside the paper; each column heading on the X of the
// field below it, so the grid exports put the heading above its data with one
// column per field; and the table export readable by any HTML reader.
#include "e2e_support.h"

#include "document/lum_memo.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/text_controls.h"
#include "framework/core/application.h"
#include "tests/support/test_support.h"
#include "tools/render_job.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace lum {
namespace {

std::vector<std::string> SampleReports()
{
    std::vector<std::string> names;
    for (const QString& name :
         QDir(e2e::SamplePath(QString())).entryList({QStringLiteral("*.LMT")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// Where the control's text is anchored: the X the grid exports sort it by.
double AnchorX(const TQRPrintable& control)
{
    const TQRPrintableSize& size = *control.Size();
    const double left = size.Native(TQRPrintableSize::kLeft);
    const double width = size.Native(TQRPrintableSize::kWidth);
    switch (control.Alignment()) {
    case taRightJustify: return left + width;
    case taCenter: return left + width / 2;
    default: return left;
    }
}

bool IsHeaderBand(const TQRCustomBand& band)
{
    return band.BandType() == rbColumnHeader || band.BandType() == rbPageHeader;
}

bool IsDataBand(const TQRCustomBand& band) { return band.BandType() == rbDetail || band.BandType() == rbSubDetail; }

// A report whose form has script lines fills the labels of its data bands
// from its routines: they are values, as fields are.
bool IsScripted(const TControl* control)
{
    const TComponent* form = control->Owner();
    const auto* memo =
        form ? dynamic_cast<const TLumMemo*>(form->FindComponent(QLatin1String(kScriptMemoName))) : nullptr;
    return memo && memo->Memo()->Count() > 0;
}

// The values a detail row shows: data fields and expressions, and the labels
// a script fills; not captions.
bool IsField(const TControl* control)
{
    return dynamic_cast<const TQRDBText*>(control) || dynamic_cast<const TQRExpr*>(control) ||
        (dynamic_cast<const TQRLabel*>(control) && IsScripted(control));
}

std::vector<TQRCustomBand*> Bands(TQReport* report)
{
    std::vector<TQRCustomBand*> bands;
    for (TControl* c : report->ControlList())
        if (auto* band = dynamic_cast<TQRCustomBand*>(c))
            bands.push_back(band);
    return bands;
}

std::vector<TQRPrintable*> Printables(const TQRCustomBand* band)
{
    std::vector<TQRPrintable*> out;
    for (TControl* c : band->ControlList())
        if (auto* printable = dynamic_cast<TQRPrintable*>(c))
            out.push_back(printable);
    return out;
}

QString Name(const TComponent* c) { return c->Name(); }

class SampleLayout : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        InitializeRenderTool();
        form_ = new TLumReportForm(Application());
        ASSERT_TRUE(LoadReportFromFile(form_, e2e::SamplePath(QString::fromStdString(GetParam()))));
        report_ = FindFormReport(form_);
        ASSERT_NE(report_, nullptr);
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
    }

    // The sample exported by the render tool into a file of that extension.
    QByteArray Export(const QString& ext) const
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.") + ext);
        const e2e::TToolRun run =
            e2e::RunTool({e2e::SamplePath(QString::fromStdString(GetParam())), QStringLiteral("--db"),
                          QStringLiteral("LumenoDemo=") + e2e::SampleDatabase(), QStringLiteral("--export"), out});
        EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        return test::ReadFileBytes(out);
    }

    TLumReportForm* form_ = nullptr;
    TQReport* report_ = nullptr;
};

TEST_P(SampleLayout, EveryControlLiesInsideItsBandAndEveryBandInsideThePaper)
{
    const TQRPage& page = *report_->Page();
    const double printable = page.PrintableWidth();
    const double column = page.ColumnWidth();
    for (TQRCustomBand* band : Bands(report_)) {
        const double bandWidth = band->Size()->NativeWidth();
        const double bandLength = band->Size()->NativeLength();
        // Bands of the detail family repeat per column; the others span the page.
        EXPECT_LE(bandWidth, std::max(printable, column) + 0.5) << Name(band).toStdString();
        for (TQRPrintable* control : Printables(band)) {
            const TQRPrintableSize& s = *control->Size();
            const double left = s.Native(TQRPrintableSize::kLeft);
            const double top = s.Native(TQRPrintableSize::kTop);
            const double right = left + s.Native(TQRPrintableSize::kWidth);
            const double bottom = top + s.Native(TQRPrintableSize::kHeight);
            const std::string where = (Name(band) + QLatin1Char('.') + Name(control)).toStdString();
            EXPECT_GE(left, 0) << where;
            EXPECT_GE(top, 0) << where;
            EXPECT_LE(right, bandWidth + 0.01) << where << " ends " << (right - bandWidth) / 10 << " mm past the band";
            EXPECT_LE(bottom, bandLength + 0.01) << where << " ends below the band";
        }
    }
}

TEST_P(SampleLayout, EachColumnHeadingSitsOnTheXOfTheFieldBelowIt)
{
    std::vector<TQRPrintable*> fields;
    for (TQRCustomBand* band : Bands(report_))
        if (band->BandType() == rbDetail)
            for (TQRPrintable* control : Printables(band))
                if (IsField(control))
                    fields.push_back(control);
    for (TQRCustomBand* band : Bands(report_)) {
        if (!IsHeaderBand(*band))
            continue;
        for (TQRPrintable* heading : Printables(band)) {
            if (!dynamic_cast<TQRLabel*>(heading))
                continue;
            const TQRPrintableSize& h = *heading->Size();
            const double left = h.Native(TQRPrintableSize::kLeft);
            const double right = left + h.Native(TQRPrintableSize::kWidth);
            // The field below: the one whose width the heading overlaps.
            const TQRPrintable* below = nullptr;
            for (const TQRPrintable* field : fields) {
                const TQRPrintableSize& f = *field->Size();
                const double fieldLeft = f.Native(TQRPrintableSize::kLeft);
                const double fieldRight = fieldLeft + f.Native(TQRPrintableSize::kWidth);
                if (fieldLeft < right && left < fieldRight &&
                    (!below ||
                     std::abs(AnchorX(*field) - AnchorX(*heading)) < std::abs(AnchorX(*below) - AnchorX(*heading))))
                    below = field;
            }
            ASSERT_NE(below, nullptr) << Name(heading).toStdString() << " heads no field";
            EXPECT_EQ(heading->Alignment(), below->Alignment()) << Name(heading).toStdString();
            EXPECT_NEAR(AnchorX(*heading), AnchorX(*below), 0.01)
                << Name(heading).toStdString() << " is not on the X of " << Name(below).toStdString();
        }
    }
}

// The report as the grid exports see it: the X anchors of the detail fields
// on the page, every column of a multi-column page included.
std::set<long> DetailFieldColumns(TQReport* report)
{
    const TQRPage& page = *report->Page();
    const double stride = page.ColumnWidth() + page.Native(TQRPage::kColumnSpace);
    std::set<long> anchors;
    for (TQRCustomBand* band : Bands(report))
        if (IsDataBand(*band))
            for (TQRPrintable* control : Printables(band))
                if (IsField(control))
                    for (int c = 0; c < std::max(1, page.Columns()); ++c)
                        anchors.insert(std::lround(AnchorX(*control) + c * stride));
    return anchors;
}

QStringList CsvCells(const QString& line)
{
    QStringList cells;
    for (QString cell : line.split(QStringLiteral("\",\"")))
        cells << cell.remove(QLatin1Char('"'));
    return cells;
}

// Only the list samples: on a page layout captions and pictures stand where
// no field does, so the grid exports give them columns of their own.
std::vector<std::string> ListSamples()
{
    std::vector<std::string> names;
    for (const QString& name : e2e::ListSampleReports())
        names.push_back(name.toStdString());
    return names;
}

class ListSampleLayout : public SampleLayout {};

TEST_P(ListSampleLayout, CsvHasOneColumnPerDetailFieldWithEachHeadingAboveItsData)
{
    ASSERT_TRUE(QFileInfo(e2e::SampleDatabase()).isFile()) << "the sample database is not built";
    const QStringList lines =
        QString::fromUtf8(Export(QStringLiteral("CSV"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());

    // A full page has a column per field; a last page that fills fewer
    // page columns has fewer, but never one that holds no field.
    const qsizetype columns = static_cast<qsizetype>(DetailFieldColumns(report_).size());
    ASSERT_EQ(CsvCells(lines.first()).size(), columns) << lines.first().toStdString();
    for (const QString& line : lines)
        ASSERT_LE(CsvCells(line).size(), columns) << line.toStdString();

    // Each heading row is followed by rows that fill the headed columns.
    QStringList headings;
    for (TQRCustomBand* band : Bands(report_))
        if (IsHeaderBand(*band))
            for (TQRPrintable* control : Printables(band))
                if (auto* label = dynamic_cast<TQRLabel*>(control))
                    headings << label->Caption();
    if (headings.isEmpty())
        return;
    // Page 1 reads as a user lays it out: the title, then the headings.
    const qsizetype titleRow = lines.indexOf(
        QRegularExpression(QStringLiteral("^\"%1\"").arg(QRegularExpression::escape(report_->ReportTitle()))));
    int headingRows = 0;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QStringList cells = CsvCells(lines[row]);
        if (!cells.contains(headings.first()))
            continue;
        if (headingRows == 0 && titleRow >= 0) {
            EXPECT_GT(row, titleRow) << "the headings print above the title";
        }
        ++headingRows;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            bool filled = false;
            for (qsizetype next = row + 1; next < lines.size() && next <= row + 5 && !filled; ++next)
                filled = !CsvCells(lines[next]).value(c).isEmpty();
            EXPECT_TRUE(filled) << "no data below the heading " << cells[c].toStdString() << " in row " << row + 1;
        }
    }
    EXPECT_GT(headingRows, 0) << "the headings are not in the export";
}

// The table declares no encoding, so it is plain ASCII; an HTML checker
// finds nothing wrong but the document frame the format leaves out.
TEST_P(SampleLayout, HtmlTableIsAsciiAndAnHtmlCheckerFindsNoFault)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed (scripts/install-deps installs it)";
    const QByteArray bytes = Export(QStringLiteral("HTM"));
    ASSERT_FALSE(bytes.isEmpty());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ASSERT_LT(static_cast<unsigned char>(bytes[i]), 0x80) << "byte " << i << " is not ASCII";

    QProcess check;
    check.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e")});
    check.write(bytes);
    check.closeWriteChannel();
    ASSERT_TRUE(check.waitForFinished(30000));
    // What the format leaves out on purpose: no document frame, FONT tags.
    const QStringList expected{
        QStringLiteral("missing <!DOCTYPE> declaration"), QStringLiteral("inserting implicit <body>"),
        QStringLiteral("inserting missing 'title' element"), QStringLiteral("<font> element removed from HTML5")};
    for (const QString& line :
         QString::fromLocal8Bit(check.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool known = false;
        for (const QString& e : expected)
            known = known || line.endsWith(e);
        EXPECT_TRUE(known) << line.toStdString();
    }
}

std::string SampleName(const ::testing::TestParamInfo<std::string>& testInfo)
{
    return test::CaseName(QFileInfo(QString::fromStdString(testInfo.param)).completeBaseName());
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLayout, ::testing::ValuesIn(SampleReports()), SampleName);
INSTANTIATE_TEST_SUITE_P(Samples, ListSampleLayout, ::testing::ValuesIn(ListSamples()), SampleName);

}  // namespace
}  // namespace lum
