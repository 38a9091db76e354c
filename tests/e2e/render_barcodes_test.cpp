// The barcode sample read back as a scanner would: the render tool's page
// images at 300 dpi decoded by zbarimg give every fixed text and each
// product's code with the check digit the database computes; POSTNET and
// the facing identification marks, which zbarimg does not read, come back
// from the bars the stored pages record.
#include "e2e_support.h"

#include "engine/pages/page_list.h"
#include "framework/graphics/metafile.h"
#include "tests/engine/printables/bar_decoder.h"
#include "tests/engine/printables/drawing_capture.h"
#include "tests/support/barcode_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lum::e2e {
namespace {

QStringList SampleArguments()
{
    return {SamplePath(QStringLiteral("barcodes.LMT")), QStringLiteral("--db"),
            QStringLiteral("LumenoDemo=") + SampleDatabase()};
}

// The products' codes with their EAN-13 check digit, as the database
// computes it: weights 1 and 3 from the left, 10 minus the sum modulo 10.
QStringList DatabaseCodes(QString* error)
{
    QString weighted;
    for (int i = 1; i <= 12; ++i)
        weighted += QStringLiteral("%1substr(ean13, %2, 1) * %3")
                        .arg(i > 1 ? QStringLiteral(" + ") : QString())
                        .arg(i)
                        .arg(i % 2 ? 1 : 3);
    const QString sql = QStringLiteral("SELECT 'EAN-13:' || ean13 || ((10 - (%1) % 10) % 10) FROM products "
                                       "WHERE id <= 6 ORDER BY id")
                            .arg(weighted);
    QProcess shell;
    shell.start(QStringLiteral(LUM_SQLITE3),
                {QStringLiteral("-readonly"), QStringLiteral("-bail"), SampleDatabase(), sql});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
        *error = QString::fromUtf8(shell.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(RenderBarcodes, PageImagesDecodeToEveryFixedTextAndEachProductsCode)
{
    if (!test::BarcodeReaderAvailable())
        GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed: the sample's barcodes are not read back";
    if (!QFileInfo(QStringLiteral(LUM_SQLITE3)).isExecutable())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QString error;
    QStringList expected = DatabaseCodes(&error);
    ASSERT_EQ(expected.size(), 6) << error.toStdString();
    expected << QStringLiteral("CODE-39:LUMENO-39") << QStringLiteral("I2/5:01234567")
             << QStringLiteral("I2/5:01234567890128") << QStringLiteral("EAN-8:96385074")
             << QStringLiteral("EAN-8:73513537") << QStringLiteral("EAN-13:4006381333931");
    expected.sort();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TToolRun run = RunTool(SampleArguments() << QStringLiteral("--png") << dir.filePath(QStringLiteral("out.png"))
                                                   << QStringLiteral("--dpi") << QStringLiteral("300"));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    QStringList read;
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("out*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        const std::optional<QStringList> found = test::ReadBarcodes(dir.filePath(page));
        ASSERT_TRUE(found) << page.toStdString();
        read << *found;
    }
    read.sort();
    EXPECT_EQ(read, expected);
}

TEST(RenderBarcodes, PostnetAndMarksReadBackFromTheStoredBars)
{
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qrp = dir.filePath(QStringLiteral("out.QRP"));
    const TToolRun run = RunTool(SampleArguments() << QStringLiteral("--qrp") << qrp);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    TQRPageList stored;
    stored.LoadFromFile(qrp);
    ASSERT_GE(stored.PageCount(), 1);
    TMetafile first;
    first.SetData(stored.GetPage(1).value());
    std::vector<drawtest::TDrawing> drawings;
    drawtest::TDrawingCapture capture(1, first.ReferencePixelsPerInch(), drawings);
    first.Draw(capture, TRect{0, 0, first.Width(), first.Height()});

    // The bars of one symbol stand on one line: POSTNET's at the bottom, the
    // marks' at the top.
    std::map<int, std::vector<TRect>> byBottom;
    std::map<int, std::vector<TRect>> byTop;
    for (const drawtest::TDrawing& d : drawtest::OfKind(drawings, QStringLiteral("fill"))) {
        if (d.color != clBlack)
            continue;
        byBottom[d.rect.Bottom].push_back(d.rect);
        byTop[d.rect.Top].push_back(d.rect);
    }
    std::set<QString> postnet;
    for (const auto& [bottom, bars] : byBottom)
        if (const std::optional<QString> digits = bartest::DecodePostnet(bars))
            postnet.insert(*digits);
    std::set<char> marks;
    for (const auto& [top, bars] : byTop)
        if (const std::optional<char> mark = bartest::DecodeFim(bars))
            marks.insert(*mark);
    // The check digits: 15 -> 5, 15 -> 5, 38 -> 2, 46 -> 4.
    EXPECT_EQ(postnet,
              (std::set<QString>{QStringLiteral("123455"), QStringLiteral("543215"), QStringLiteral("5555512372"),
                                 QStringLiteral("123456789014")}));
    EXPECT_EQ(marks, (std::set<char>{'A', 'B', 'C'}));
}

}  // namespace
}  // namespace lum::e2e
