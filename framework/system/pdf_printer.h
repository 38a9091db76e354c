// A printer that writes each job as a PDF file into a folder: the printer
// offered when the machine has none, and the one tests print on.
#pragma once

#include "framework/system/printers.h"

namespace lum {

class TPdfPrinterBackend : public TPrinterBackend {
public:
    // The folder is created with the first job.
    explicit TPdfPrinterBackend(QString folder, QString printerName = QStringLiteral("PDF file"), int dpi = 600);

    QStringList PrinterNames() const override { return {name_}; }
    int DefaultIndex() const override { return 0; }
    std::unique_ptr<TPrinterDevice> CreateDevice(int index) const override;

    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    QString name_;
    int dpi_;
};

class TPdfPrinterDevice : public TPrinterDevice {
public:
    TPdfPrinterDevice(QString folder, QString name, int dpi);
    ~TPdfPrinterDevice() override;

    QString Name() const override { return name_; }
    // The file the last finished job wrote.
    QString Destination() const override { return lastOutput_; }
    QSize Resolution() const override { return {dpi_, dpi_}; }
    std::vector<int> SupportedPaperCodes() const override;
    std::vector<TPrinterBin> Bins() const override;
    bool SupportsDuplex() const override { return false; }
    bool SupportsCopies() const override { return false; }

    // The file the last finished job wrote; empty before the first one.
    const QString& LastOutputFile() const { return lastOutput_; }
    // The file the running job will become.
    const QString& CurrentOutputFile() const { return target_; }
    // The file a job of that title would write now: the title made a file
    // name in the folder, numbered when the name is taken.
    QString OutputFileFor(const QString& title) const;

protected:
    QPainter* DoBeginDoc(const QString& title) override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoAbort() override;

private:
    struct Job;

    QString folder_;
    QString name_;
    int dpi_;
    QString target_;
    QString lastOutput_;
    std::unique_ptr<Job> job_;
};

}  // namespace lum
