#include "tools/render_generate.h"

#include "engine/generate/generator.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "export/ks_export_filter.h"
#include "export/ks_image_filters.h"
#include "framework/core/atomic_file.h"
#include "framework/core/scoped_override.h"
#include "framework/system/pdf_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum {

namespace {

// Counts the prints of the report's own detail band while alive.
class TDetailCounter {
public:
    explicit TDetailCounter(TCustomQReport* report)
    {
        for (TQRCustomBand* band : report->BandList()) {
            if (band->BandType() != rbDetail)
                continue;
            const TQRBandAfterPrintEvent previous = band->AfterPrint;
            hooked_.emplace_back(band, band->AfterPrint,
                                 TQRBandAfterPrintEvent::FromFunction([this, previous](TObject* sender, bool printed) {
                                     if (printed)
                                         ++count_;
                                     if (previous)
                                         previous(sender, printed);
                                 }));
        }
    }
    TDetailCounter(const TDetailCounter&) = delete;
    TDetailCounter& operator=(const TDetailCounter&) = delete;

    int64_t Count() const { return count_; }

private:
    std::deque<TScopedOverride<TQRBandAfterPrintEvent>> hooked_;
    int64_t count_ = 0;
};

// The print folders beside an output: ".qrlumeno-print-" and six characters.
const QString kPrintFolderPrefix = QStringLiteral(".qrlumeno-print-");

// Holds a lock on a print folder while the run uses it.
class TFolderHold {
public:
    explicit TFolderHold(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    ~TFolderHold()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFolderHold(const TFolderHold&) = delete;
    TFolderHold& operator=(const TFolderHold&) = delete;

private:
    int fd_;
};

// Puts the finished file from under the name to by the atomic road: taken
// whole where the file system allows, else copied.
void PutInPlace(const QString& from, const QString& to)
{
    TAtomicFile out(to);
    if (!out.TakeFile(from)) {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            throw ERenderError(QStringLiteral("cannot read %1: %2").arg(from, in.errorString()));
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (qint64 got; (got = in.read(block.data(), block.size())) != 0;) {
            if (got < 0)
                throw ERenderError(QStringLiteral("cannot read %1: %2").arg(from, in.errorString()));
            out.Write(block.constData(), got);
        }
    }
    out.Commit();
}

}  // namespace

int ChooseExportFilter(const TRenderOptions& options)
{
    TQRExportFilterLibrary& library = QRExportFilterLibrary();
    QStringList offered;
    const QString ext = QFileInfo(options.outputFile).suffix();
    for (int i = 0; i < library.Count(); ++i) {
        const TQRExportFilterLibraryEntry& entry = library.Entry(i);
        offered << QStringLiteral("%1 (%2)").arg(entry.filterName, entry.extension);
    }
    // Names that differ only in case ("HTML Document", "HTML document")
    // are different filters: the exact name wins.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < library.Count(); ++i) {
            const TQRExportFilterLibraryEntry& entry = library.Entry(i);
            const bool match = options.filterName.isEmpty()
                ? entry.extension.compare(ext, Qt::CaseInsensitive) == 0
                : entry.filterName.compare(options.filterName, sensitivity) == 0;
            if (match)
                return i;
        }
    }
    const QString what = options.filterName.isEmpty()
        ? QStringLiteral("no export filter writes \"%1\" files").arg(ext)
        : QStringLiteral("no export filter is called \"%1\"").arg(options.filterName);
    throw ERenderError(QStringLiteral("%1; the filters are: %2").arg(what, offered.join(QStringLiteral(", "))));
}

void GenerateInto(TQReport* report, TQRPrinter& printer, TRenderStats& stats, const QString& what)
{
    TQRPrinter* previous = report->QRPrinter();
    report->SetQRPrinter(&printer);
    try {
        TDetailCounter counter(report);
        report->CreateReport(false);
        stats.detailRecords = counter.Count();
    } catch (...) {
        report->SetQRPrinter(previous);
        throw;
    }
    report->SetQRPrinter(previous);
    if (report->Generator().Cancelled() || printer.Status() != mpFinished)
        throw ERenderError(QStringLiteral("the run did not finish; %1").arg(what));
    stats.pages = printer.PageCount();
}

void GenerateQrp(TQReport* report, const QString& outputFile, TRenderStats& stats)
{
    TQRPrinter printer;
    printer.SetDestination(qrdMetafile);
    GenerateInto(report, printer, stats);
    printer.Save(outputFile);
    stats.files << outputFile;
}

void GeneratePrint(TQReport* report, const QString& outputFile, TRenderStats& stats)
{
    // The file printer names its file after the report's title, in a folder
    // of its own beside the output; the finished file then takes the name.
    const QString beside = QFileInfo(ResolveSymLinks(outputFile)).absolutePath();
    // Those a killed run left go first.
    RemoveLeftovers(beside, kPrintFolderPrefix, TLeftoverKind::Folder, IsTemporaryTag);
    QTemporaryDir folder(beside + u'/' + kPrintFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        throw ERenderError(QStringLiteral("cannot make a folder beside %1: %2").arg(outputFile, folder.errorString()));
    const TFolderHold hold(folder.path());
    TPrinters printers;
    printers.SetFallback(std::make_unique<TPdfPrinterBackend>(folder.path()));
    TQRPrinter printer(&printers);
    printer.SetDestination(qrdPrinter);
    GenerateInto(report, printer, stats, QStringLiteral("nothing was printed"));
    const auto* device = dynamic_cast<const TPdfPrinterDevice*>(&printers.Printer());
    const QString printed = device ? device->LastOutputFile() : QString();
    if (printed.isEmpty())
        throw ERenderError(QStringLiteral("the printer wrote no file"));
    PutInPlace(printed, outputFile);
    stats.files << outputFile;
}

void GenerateExport(TQReport* report, const TRenderOptions& options, TRenderStats& stats)
{
    const int index = ChooseExportFilter(options);
    // The filters write under a temporary name and remove only that on
    // failure: whatever is under the output name stays as it was.
    std::unique_ptr<TQRExportFilter> filter = QRExportFilterLibrary().CreateFilter(index, options.outputFile);
    // Page pictures are drawn from stored pages: the report runs into them
    // first and keeps that printer as its own for the export run.
    const bool drawsStoredPages = dynamic_cast<TKsQRPagePictureFilter*>(filter.get()) != nullptr;
    TQRPrinter stored;
    TQRPrinter* previous = report->QRPrinter();
    if (drawsStoredPages) {
        TRenderStats first;
        stored.SetDestination(qrdMetafile);
        GenerateInto(report, stored, first);
        report->SetQRPrinter(&stored);
    }
    TDetailCounter counter(report);
    try {
        report->ExportToFilter(filter.get());
    } catch (...) {
        if (drawsStoredPages)
            report->SetQRPrinter(previous);
        throw;
    }
    if (drawsStoredPages)
        report->SetQRPrinter(previous);
    stats.detailRecords = counter.Count();
    if (report->Generator().Cancelled())
        throw ERenderError(QStringLiteral("the run did not finish; nothing was written"));
    // The filter has said why in a message; nothing of it is left.
    if (filter->Failed())
        throw ERenderError(QStringLiteral("%1 could not be written; nothing was written").arg(options.outputFile));
    stats.pages = report->Generator().PageCount();
    if (drawsStoredPages && stats.pages != stored.PageCount()) {
        // The pages drawn are not the pages of this run: none of them stays.
        for (const QString& file : KsQRExportSettings()->PageFiles())
            QFile::remove(file);
        throw ERenderError(
            QStringLiteral("the export run gave %1 pages where the stored run gave %2; nothing was written")
                .arg(stats.pages)
                .arg(stored.PageCount()));
    }
    // The enhanced filters list what they wrote (page files too).
    if (dynamic_cast<TKsQRExportFilter*>(filter.get()))
        stats.files = KsQRExportSettings()->PageFiles();
    else
        stats.files << options.outputFile;
}

}  // namespace lum
