// The program's batch road and the render tool run a report by the same
// road: the sample whose detail band has a print condition prints the same
// rows through "qrlumeno FILE /PRINT" as into the tool's saved pages.
#include "e2e_support.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// The words of a text, in order.
QStringList Words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The words of a PDF's pages in drawing order, one entry per page.
std::vector<QStringList> PdfPageWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    std::vector<QStringList> pages;
    for (const QString& page : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f')))
        pages.push_back(Words(page));
    while (!pages.empty() && pages.back().isEmpty())
        pages.pop_back();
    return pages;
}

// The words of a saved report's pages, one entry per page.
std::vector<QStringList> SavedPageWords(const QString& qrp)
{
    std::vector<QStringList> pages;
    for (const QString& line : SavedReportText(qrp).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("page ")))
            pages.emplace_back();
        else if (!line.startsWith(QLatin1String("pages ")) && !pages.empty())
            pages.back() << Words(line);
    }
    return pages;
}

// Printed from a terminal without a printer: the PDF is written and the
// program says where, in one line on standard output and nothing else.
TEST(BatchPrint, SaysOnStandardOutputWhereThePdfWent)
{
    if (!QFileInfo(SampleDatabase()).isFile())
        GTEST_SKIP() << "the sample database is not built";
    const TToolRun program = RunProgram({SamplePath(QStringLiteral("customer_list.LMT")), QStringLiteral("/PRINT")});
    ASSERT_FALSE(program.crashed) << program.stdErr.toStdString();
    ASSERT_EQ(program.exitCode, 0) << program.stdErr.toStdString();
    EXPECT_TRUE(program.stdErr.isEmpty()) << program.stdErr.toStdString();

    const QRegularExpression line(
        QStringLiteral("^Printed to (/.*/qrlumeno/printed/Customer list( \\(\\d+\\))?\\.pdf)\n$"));
    const QRegularExpressionMatch said = line.match(program.stdOut);
    ASSERT_TRUE(said.hasMatch()) << program.stdOut.toStdString();
    const QString pdf = said.captured(1);
    EXPECT_TRUE(pdf.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << pdf.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_EQ(file.read(5), QByteArray("%PDF-"));
}

TEST(BatchPrint, APrintConditionPrintsTheSameThroughTheProgramAndTheTool)
{
    if (!QFileInfo(SampleDatabase()).isFile())
        GTEST_SKIP() << "the sample database is not built";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString report = SamplePath(QStringLiteral("products_to_reorder.LMT"));

    const QString qrp = dir.filePath(QStringLiteral("reorder.QRP"));
    const TToolRun tool = RunTool({report, QStringLiteral("--qrp"), qrp});
    ASSERT_EQ(tool.exitCode, 0) << tool.stdErr.toStdString();

    const TToolRun program = RunProgram({report, QStringLiteral("/PRINT")});
    ASSERT_FALSE(program.crashed) << program.stdErr.toStdString();
    ASSERT_EQ(program.exitCode, 0) << program.stdErr.toStdString();
    // "Printed to <file>", one line.
    const QString said = program.stdOut.trimmed();
    ASSERT_TRUE(said.startsWith(QLatin1String("Printed to "))) << program.stdOut.toStdString();
    const QString pdf = said.mid(QStringLiteral("Printed to ").size());
    ASSERT_TRUE(pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && QFileInfo(pdf).isFile())
        << "the program names the file it printed: " << program.stdOut.toStdString();

    const std::vector<QStringList> printed = PdfPageWords(pdf);
    const std::vector<QStringList> saved = SavedPageWords(qrp);
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(printed.size(), saved.size());
    for (size_t page = 0; page < saved.size(); ++page)
        EXPECT_EQ(printed[page], saved[page]) << "page " << page + 1;

    // The condition was applied: a product with enough stock is left out,
    // one below the mark is listed.
    const QStringList all = [&] {
        QStringList words;
        for (const QStringList& page : saved)
            words << page;
        return words;
    }();
    EXPECT_TRUE(all.join(QLatin1Char(' ')).contains(QStringLiteral("Kaffe Classic 30.25 13")));
    EXPECT_FALSE(all.join(QLatin1Char(' ')).contains(QStringLiteral("Kaffe Extra")));
}

}  // namespace
}  // namespace lum::e2e
