// Printer settings: the paper sizes and bins the engine names, the live
// settings of one platform printer (TPrinterSettings), and the report's
// persistent copy of them (TQRPrinterSettings, published by
// TQReportPrinterSettings).
#pragma once

#include "framework/core/persistent.h"
#include "framework/system/printers.h"

#include <QString>

#include <array>

namespace lum {

// Stored in report files by position.
LUM_ENUM_CLASS(TQRPaperSize, Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4,
               A4Small, A5, B4, B5, Folio, Quarto, qr10X14, qr11X17, Note, Env9, Env10, Env11, Env12, Env14, CSheet,
               DSheet, ESheet, Custom)
constexpr int kQRPaperSizeCount = 28;

// Stored by position; each names a printer paper-source code (QRBinCode).
LUM_ENUM_CLASS(TQRBin, First, Upper, Lower, Middle, Manual, Envelope, EnvManual, Auto, Tractor, SmallFormat,
               LargeFormat, LargeCapacity, Cassette, Last)
constexpr int kQRBinCount = 14;

// The printer paper code of a size: the value itself for 0-26, 256 for Custom.
int QRPaperCode(TQRPaperSize size);
int QRBinCode(TQRBin bin);
// Whether the size has a row in the paper table (everything but Default and Custom).
bool IsTablePaperSize(TQRPaperSize size);
// Portrait width and length in millimetres from the paper table; 0 for Default and Custom.
double QRPaperWidthMM(TQRPaperSize size);
double QRPaperLengthMM(TQRPaperSize size);

// The settings of one platform printer, read from it and applied to it.
// Without a printer every value is kept as set.
class TPrinterSettings {
public:
    TPrinterSettings();

    // Binds to a printer (not owned; null unbinds) and reads its settings.
    void SetPrinter(TPrinterDevice* printer);
    TPrinterDevice* Printer() const { return printer_; }
    // Reads every value back from the bound printer.
    void ReadFromPrinter();
    // Writes the settings into the bound printer.
    void ApplySettings();

    const QString& Device() const { return device_; }
    const QString& Driver() const { return driver_; }
    const QString& Port() const { return port_; }

    int Copies() const { return copies_; }
    void SetCopies(int copies);
    bool Duplex() const { return duplex_; }
    void SetDuplex(bool duplex);
    TQRBin OutputBin() const { return outputBin_; }
    void SetOutputBin(TQRBin bin);
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation orientation);
    TQRPaperSize PaperSize() const { return paperSize_; }
    // Kept when the printer has that paper; Default always.
    void SetPaperSize(TQRPaperSize size);
    // Tenths of a millimetre, portrait; set only while PaperSize is Custom.
    int PaperWidth() const { return paperWidth_; }
    void SetPaperWidth(int width);
    int PaperLength() const { return paperLength_; }
    void SetPaperLength(int length);
    int PixelsPerInchX() const { return pixelsPerInchX_; }
    int PixelsPerInchY() const { return pixelsPerInchY_; }
    // The unprintable border at the top and left, tenths of a millimetre.
    int TopOffset() const { return topOffset_; }
    int LeftOffset() const { return leftOffset_; }
    bool Supported(TQRPaperSize size) const { return supported_[static_cast<int>(size)]; }

private:
    TPrinterDevice* printer_ = nullptr;
    QString device_;
    QString driver_;
    QString port_;
    int copies_ = 1;
    bool duplex_ = false;
    TQRBin outputBin_ = TQRBin::First;
    TPrinterOrientation orientation_ = poPortrait;
    TQRPaperSize paperSize_ = TQRPaperSize::A4;
    int paperWidth_ = 0;
    int paperLength_ = 0;
    int pixelsPerInchX_ = 0;
    int pixelsPerInchY_ = 0;
    int topOffset_ = 0;
    int leftOffset_ = 0;
    std::array<bool, kQRPaperSizeCount> supported_{};
};

// The report's own record of how it wants to be printed.
class TQRPrinterSettings : public TPersistent {
    LUM_OBJECT(TQRPrinterSettings, TPersistent)
public:
    TQRPrinterSettings() = default;

    TQRPaperSize PaperSize() const { return paperSize_; }
    void SetPaperSize(TQRPaperSize value) { paperSize_ = value; }
    int Copies() const { return copies_; }
    void SetCopies(int value) { copies_ = value; }
    bool Duplex() const { return duplex_; }
    void SetDuplex(bool value) { duplex_ = value; }
    const QString& Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    int FirstPage() const { return firstPage_; }
    void SetFirstPage(int value) { firstPage_ = value; }
    int LastPage() const { return lastPage_; }
    void SetLastPage(int value) { lastPage_ = value; }
    int PrinterIndex() const { return printerIndex_; }
    void SetPrinterIndex(int value) { printerIndex_ = value; }
    TQRBin OutputBin() const { return outputBin_; }
    void SetOutputBin(TQRBin value) { outputBin_ = value; }

private:
    TQRPaperSize paperSize_ = TQRPaperSize::Letter;
    int copies_ = 1;
    bool duplex_ = false;
    QString title_;
    int firstPage_ = 0;
    int lastPage_ = 0;
    int printerIndex_ = -1;
    TQRBin outputBin_ = TQRBin::Auto;
};

// The report's printer settings as they appear in the inspector and report files.
class TQReportPrinterSettings : public TQRPrinterSettings {
    LUM_OBJECT(TQReportPrinterSettings, TQRPrinterSettings)
public:
    TQReportPrinterSettings() = default;
};

}  // namespace lum
