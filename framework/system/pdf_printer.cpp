/*
 * Implements the PDF printer, whose backend has a single printer at index 0 and makes a device for
 * it. The device turns each job into one PDF file. A Job bundles an atomic file, a QPdfWriter on
 * that file's device and a QPainter on the writer. DoBeginDoc builds the Job, DoNewPage adds
 * pages, DoEndDoc commits the file and records it as the last output, and DoAbort and the
 * destructor cancel it. target_ names the file while a job runs and is cleared however the job
 * ends.
 */
#include "framework/system/pdf_printer.h"

#include "framework/core/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace lum {

TPdfPrinterBackend::TPdfPrinterBackend(QString folder, QString printerName, int dpi)
    : folder_(std::move(folder)), name_(std::move(printerName)), dpi_(dpi)
{
}

std::unique_ptr<TPrinterDevice> TPdfPrinterBackend::CreateDevice(int index) const
{
    // Any index but 0 gives null, which TPrinters::Printer turns into an EPrinter.
    if (index != 0)
        return nullptr;
    return std::make_unique<TPdfPrinterDevice>(folder_, name_, dpi_);
}

// The file is written under a temporary name beside the target and renamed
// into place when the job ends, so an aborted job leaves nothing behind.
struct TPdfPrinterDevice::Job {
    // Members are built in declaration order, so the file exists before the writer takes its
    // device. They are destroyed in reverse, so the painter goes first and the file last.
    TAtomicFile file;
    QPdfWriter writer;
    QPainter painter;
    explicit Job(const QString& target) : file(target), writer(file.Device()) {}
};

// A resolution of zero or below becomes 600 dpi.
TPdfPrinterDevice::TPdfPrinterDevice(QString folder, QString name, int dpi)
    : folder_(std::move(folder)), name_(std::move(name)), dpi_(dpi > 0 ? dpi : 600)
{
}

TPdfPrinterDevice::~TPdfPrinterDevice()
{
    // A device destroyed mid-job ends the painter and cancels the file, so nothing reaches the
    // target name.
    if (job_) {
        job_->painter.end();
        job_->file.Cancel();
    }
}

std::vector<int> TPdfPrinterDevice::SupportedPaperCodes() const
{
    std::vector<int> codes;
    // Every code from 1 to 26 plus the user-defined code.
    for (int code = kPaperCodeFirst; code <= kPaperCodeLast; ++code)
        codes.push_back(code);
    codes.push_back(kPaperCodeUser);
    return codes;
}

std::vector<TPrinterBin> TPdfPrinterDevice::Bins() const
{
    return {{kBinAuto, QStringLiteral("Automatically Select")}};
}

QString TPdfPrinterDevice::OutputFileFor(const QString& title) const
{
    QString base;
    // Only the first 80 characters are used, and any other character becomes "_", so "Sales/Q3:
    // All" gives "Sales_Q3_ All".
    for (QChar c : title.left(80)) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.')
            base += c;
        else
            base += u'_';
    }
    base = base.trimmed();
    // Leading dots are stripped so the file is not hidden; a name left empty becomes "Report".
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("Report");
    const QDir dir(folder_);
    QString candidate = dir.filePath(base + QStringLiteral(".pdf"));
    // Numbering starts at 2: with "Report.pdf" taken the next name is "Report (2).pdf", then
    // "Report (3).pdf".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return candidate;
}

QPainter* TPdfPrinterDevice::DoBeginDoc(const QString& title)
{
    if (!QDir().mkpath(folder_))
        throw EPrinter(QStringLiteral("Cannot create the folder %1").arg(folder_));
    target_ = OutputFileFor(title);
    std::unique_ptr<Job> job;
    // Errors from building the file are rethrown as EPrinter, the kind the printing calls throw.
    try {
        job = std::make_unique<Job>(target_);
    } catch (const Exception& e) {
        throw EPrinter(e.Message());
    }
    job->writer.setTitle(title);
    job->writer.setCreator(QStringLiteral("QReport Lumeno"));
    job->writer.setResolution(dpi_);
    // The device's orientation picks the layout; zero margins let the painter address the whole
    // sheet.
    job->writer.setPageLayout(QPageLayout(ChosenPageSize(),
                                          Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
    // On failure the file is cancelled and the local Job is destroyed, leaving job_ null.
    if (!job->painter.begin(&job->writer)) {
        job->file.Cancel();
        throw EPrinter(QStringLiteral("Cannot start printing on %1").arg(name_));
    }
    // Stored only once every step succeeded, so job_ is set exactly while a job runs.
    job_ = std::move(job);
    return &job_->painter;
}

void TPdfPrinterDevice::DoNewPage()
{
    if (!job_->writer.newPage())
        throw EPrinter(QStringLiteral("Cannot start a new page on %1").arg(name_));
}

void TPdfPrinterDevice::DoEndDoc()
{
    // Moved out first so job_ is null even when Commit throws. The painter is ended before Commit,
    // so the writer has finished the PDF before the rename.
    const std::unique_ptr<Job> job = std::move(job_);
    job->painter.end();
    try {
        job->file.Commit();
    } catch (const Exception& e) {
        // A failed commit leaves lastOutput_ at the previous job's file.
        target_.clear();
        throw EPrinter(e.Message());
    }
    lastOutput_ = target_;
    target_.clear();
}

void TPdfPrinterDevice::DoAbort()
{
    const std::unique_ptr<Job> job = std::move(job_);
    job->painter.end();
    job->file.Cancel();
    target_.clear();
}

}  // namespace lum
