// Printers: the list the user chooses from, one printer's capabilities and
// settings, and its print job with a painter per page. Back ends supply the
// printers: the CUPS one (framework/system/ui) and PDF files in a folder.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/core/type_info.h"
#include "framework/system/paper_sizes.h"

#include <QMarginsF>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace lum {

LUM_EXCEPTION(EPrinter, Exception);

LUM_ENUM(TPrinterOrientation, poPortrait, poLandscape)

struct TPrinterBin {
    int code = kBinAuto;
    QString name;
};

// One printer. Settings keep a value only when the device supports it; the
// job draws through a QPainter whose origin is the printable area's top left
// and whose unit is a device pixel.
class TPrinterDevice {
public:
    virtual ~TPrinterDevice();

    virtual QString Name() const = 0;
    // Where the last finished job's pages went, as the user knows it: the
    // printer's name, or the file a printer that writes files wrote.
    virtual QString Destination() const { return Name(); }

    // Capabilities.
    virtual QSize Resolution() const = 0;  // pixels per inch, x and y
    virtual std::vector<int> SupportedPaperCodes() const = 0;
    virtual std::vector<TPrinterBin> Bins() const = 0;
    virtual int DefaultBin() const { return kBinAuto; }
    virtual bool SupportsDuplex() const = 0;
    virtual bool SupportsCopies() const = 0;
    virtual QStringList FontFamilies() const;
    bool SupportsPaper(int code) const;

    // Settings.
    int PaperCode() const { return paperCode_; }
    // True when taken; kPaperCodeUser takes the user size below.
    bool SetPaperCode(int code);
    QSizeF UserPaperSize() const { return userPaperMm_; }  // millimetres, portrait
    bool SetUserPaperSize(const QSizeF& millimetres);
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o) { orientation_ = o; }
    int Copies() const { return copies_; }
    bool SetCopies(int copies);
    bool Duplex() const { return duplex_; }
    bool SetDuplex(bool duplex);
    int Bin() const { return bin_; }
    bool SetBin(int code);

    // Geometry of the chosen paper, orientation applied.
    QSizeF PaperSizeMillimetres() const;
    QSize PhysicalSize() const;     // whole sheet, device pixels
    QPoint PhysicalOffset() const;  // printable area's top left on the sheet, device pixels
    QSize PageSize() const;         // printable area, device pixels

    // Job.
    void BeginDoc(const QString& title);  // EPrinter when a job runs or cannot start
    void NewPage();                       // EPrinter outside a job
    // Finishes the job and tells the print listeners where it went.
    void EndDoc();
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }
    const QString& Title() const { return title_; }
    // The current page's painter; null outside a job.
    QPainter* Canvas() const { return printing_ ? painter_ : nullptr; }

protected:
    TPrinterDevice();
    // The unprintable border of the chosen paper, millimetres.
    virtual QMarginsF UnprintableMargins() const { return {}; }
    // Hooks of the job: start it and return the first page's painter, start a
    // new sheet, finish, throw away.
    virtual QPainter* DoBeginDoc(const QString& title) = 0;
    virtual void DoNewPage() = 0;
    virtual void DoEndDoc() = 0;
    virtual void DoAbort() = 0;
    // The settings a back end applies when a job starts.
    QPageSize ChosenPageSize() const;

private:
    int paperCode_ = 9;  // A4
    QSizeF userPaperMm_{210, 297};
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
    bool duplex_ = false;
    int bin_ = kBinAuto;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
    QString title_;
    QPainter* painter_ = nullptr;
};

// What a finished job tells the user: "Printed to " and where it went.
QString PrintedNotice(const QString& destination);

// Hears of every print job that ends well while it lives, with the notice
// for the user: the preview shows it in its status bar, a run from the
// command line writes it out.
class TPrintListener {
public:
    using THeard = std::function<void(const QString& notice)>;
    explicit TPrintListener(THeard heard);
    ~TPrintListener();
    TPrintListener(const TPrintListener&) = delete;
    TPrintListener& operator=(const TPrintListener&) = delete;

    // Tells every listener, oldest first.
    static void Tell(const QString& notice);

private:
    THeard heard_;
};

// A source of printers.
class TPrinterBackend {
public:
    virtual ~TPrinterBackend();
    virtual QStringList PrinterNames() const = 0;
    virtual int DefaultIndex() const = 0;  // -1 when there is no default
    virtual std::unique_ptr<TPrinterDevice> CreateDevice(int index) const = 0;
};

// The program-wide list of printers and the one selected. When the back end
// lists no printer, the fallback's printers are offered instead, so printing
// still produces a file.
class TPrinters {
public:
    TPrinters();
    ~TPrinters();
    static TPrinters& Instance();

    // Installs the real printers; the fallback stays. EPrinter while the
    // selected printer prints: a job keeps its printer to the end.
    void SetBackend(std::unique_ptr<TPrinterBackend> backend);
    // The fallback (default: PDF files into UserDataDir()/printed); EPrinter
    // while printing, as SetBackend.
    void SetFallback(std::unique_ptr<TPrinterBackend> fallback);

    QStringList Printers() const;
    int Count() const { return static_cast<int>(Printers().size()); }
    bool UsingFallback() const;
    int DefaultIndex() const;
    // The selected printer's index; SetPrinterIndex(-1) selects the default.
    // ERangeError for an index outside the list.
    int PrinterIndex() const;
    void SetPrinterIndex(int index);
    // The selected printer, created with fresh settings when first used after
    // a selection. EPrinter when there is no printer at all.
    TPrinterDevice& Printer();

private:
    const TPrinterBackend* Active() const;

    std::unique_ptr<TPrinterBackend> backend_;
    std::unique_ptr<TPrinterBackend> fallback_;
    int index_ = -1;
    std::unique_ptr<TPrinterDevice> device_;
};

}  // namespace lum
