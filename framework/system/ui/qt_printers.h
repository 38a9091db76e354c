// The CUPS printers through QPrinterInfo and QPrinter.
#pragma once

#include "framework/system/printers.h"

#include <QPrinterInfo>

class QPrinter;

namespace lum {

class TQtPrinterBackend : public TPrinterBackend {
public:
    QStringList PrinterNames() const override;
    int DefaultIndex() const override;
    std::unique_ptr<TPrinterDevice> CreateDevice(int index) const override;
};

class TQtPrinterDevice : public TPrinterDevice {
public:
    explicit TQtPrinterDevice(const QPrinterInfo& info);
    ~TQtPrinterDevice() override;

    QString Name() const override { return info_.printerName(); }
    QSize Resolution() const override;
    std::vector<int> SupportedPaperCodes() const override;
    std::vector<TPrinterBin> Bins() const override;
    bool SupportsDuplex() const override;
    bool SupportsCopies() const override;

    // The QPrinter with the settings applied, e.g. for the print dialog.
    QPrinter& Printer();

protected:
    QMarginsF UnprintableMargins() const override;
    QPainter* DoBeginDoc(const QString& title) override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoAbort() override;

private:
    void Apply() const;

    QPrinterInfo info_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

// Bin codes and Qt paper sources.
int BinCodeOfPaperSource(int qtPaperSource);
int PaperSourceOfBinCode(int binCode);  // -1 when Qt has none

}  // namespace lum
