/*
 * Runs a report into stored pages and saves each page as a PNG file. GenerateInto fills a metafile
 * printer with every page first. Each page is then drawn onto an image at options.dpi, tagged with
 * that resolution, encoded to PNG in memory and handed to a TAtomicFileSet under its
 * PageImageFileName. Once Commit has run, the page files and their count go into stats.
 */
#include "tools/render_png.h"

#include "engine/generate/generator.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/atomic_file_set.h"
#include "framework/format/rounding.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "tools/render_generate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cmath>

namespace lum {

// Worked example: "out/report.png" with page 3 gives folder "out/", base "report" and suffix
// "png", so "out/report0003.png". "out/report" without an extension gives the same name. Page
// 12345 keeps all five digits, because the field width is only a minimum.
QString PageImageFileName(const QString& outputFile, int page)
{
    const QFileInfo info(outputFile);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    // The folder as given: a bare name stays a bare name.
    const QString folder = outputFile.left(outputFile.size() - info.fileName().size());
    return folder + QStringLiteral("%1%2.%3").arg(base).arg(page, 4, 10, QLatin1Char('0')).arg(suffix);
}

namespace {

// A page's pixels at dpi: its frame (hundredths of a millimetre) at that resolution.
QImage DrawPage(const TMetafile& page, int dpi)
{
    // The frame is in hundredths of a millimetre and an inch is 2540 of them; a 21000-wide frame
    // at 96 dpi gives 793.7, so 794 pixels. The floor of 1 keeps a frame of zero size from giving
    // an empty image.
    const int width = std::max(1, RoundClamped(page.MMWidth() / 2540.0 * dpi));
    const int height = std::max(1, RoundClamped(page.MMHeight() / 2540.0 * dpi));
    TImageCanvas canvas(width, height, dpi);
    page.Draw(canvas, Rect(0, 0, width, height));
    return canvas.Image();
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw ERenderError(QStringLiteral("a page image could not be encoded: %1").arg(writer.errorString()));
    return bytes;
}

}  // namespace

void GeneratePng(TQReport* report, const TRenderOptions& options, TRenderStats& stats)
{
    TQRPrinter printer;
    printer.SetDestination(qrdMetafile);
    GenerateInto(report, printer, stats);
    // The pages take their names together, once all are drawn and safe.
    TAtomicFileSet files(options.outputFile);
    for (int n = 1; n <= printer.PageCount(); ++n) {
        const std::unique_ptr<TMetafile> page = printer.GetPage(n);
        if (!page)
            throw ERenderError(QStringLiteral("page %1 of the run is missing").arg(n));
        QImage image = DrawPage(*page, options.dpi);
        // The PNG stores its resolution per metre: 96 / 0.0254 is about 3779.5, rounded to 3780.
        const int dotsPerMeter = RoundClamped(options.dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QString file = PageImageFileName(options.outputFile, n);
        files.Write(file, PngBytes(image));
        stats.files << file;
    }
    // Commit is reached only when every page was drawn and encoded; an exception from the
    // missing-page check or from PngBytes leaves it unreached.
    files.Commit();
    stats.pages = printer.PageCount();
}

}  // namespace lum
