/*
 * Checks the printer canvas against a PDF printer at 600 dpi. The canvas must report that
 * resolution and scale font heights to it. A page recorded on a screen-sized metafile canvas is
 * played over the whole device rectangle, and NewPage starts a second sheet. The PDF is read back
 * with pdftotext when that tool is present, and a missing printer must throw.
 */
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/ui/printer_canvas.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(PrinterCanvas, MeasuresAtThePrinterResolutionAndPrintsPlayedPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);

    // A page recorded at screen resolution, played over the printer's page.
    TMetafileCanvas rec(794, 1123);
    rec.Font()->SetSize(12);
    rec.TextOut(96, 96, "First sheet");
    const QByteArray page = rec.Finish();
    {
        // The canvas lives only in this block, so it is destroyed before the PDF is looked for.
        TPrinterCanvas c(&printer);
        EXPECT_EQ(c.PixelsPerInchX(), 600);
        c.Font()->SetSize(10);
        // 10 points at 600 dpi is 10 × 600 / 72 ≈ 83.3 pixels, which the canvas reports as -83.
        EXPECT_EQ(c.Font()->Height(), -83);
        EXPECT_GT(c.DeviceRect().Width(), 4000);
        PlayEnhMetafile(page, c, c.DeviceRect());
        EXPECT_TRUE(c.NewPage());
        c.TextOut(600, 600, "Second sheet");
    }
    ASSERT_TRUE(QFile::exists(pdf));
    if (!QFile::exists("/usr/bin/pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start("/usr/bin/pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("First sheet")) << text.toStdString();
    EXPECT_TRUE(text.contains("Second sheet"));
    // pdftotext ends each page with a form feed, so two sheets give two.
    EXPECT_EQ(text.count(QChar('\f')), 2) << "two sheets";
}

TEST(PrinterCanvas, RefusesAMissingPrinter)
{
    EXPECT_THROW(TPrinterCanvas(nullptr), EInvalidOperation);
}

}  // namespace
}  // namespace lum
