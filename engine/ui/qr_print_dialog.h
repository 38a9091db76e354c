// The print dialog the report's printer setup shows: TQRCommonDialog (the
// dialog component's help context and show/close events),
// TQRBasePrintDialog (the printer it edits) and TQRPrintDialog (printer,
// copies, collation and page range), shown through the program's print
// dialog service so it runs headless under test.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/system/ui_services.h"

namespace lum {

class TPrinters;

class TQRCommonDialog : public TComponent {
    LUM_OBJECT(TQRCommonDialog, TComponent)
public:
    explicit TQRCommonDialog(TComponent* owner = nullptr);

    // Kept for the stored form; the desktop draws its own dialogs.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v) { ctl3D_ = v; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    // True when the user confirmed.
    virtual bool Execute() = 0;

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    // Around the dialog: OnShow before, OnClose after.
    void DoShow();
    void DoClose();

private:
    bool ctl3D_ = true;
    int helpContext_ = 0;
};

class TQRBasePrintDialog : public TQRCommonDialog {
    LUM_OBJECT(TQRBasePrintDialog, TQRCommonDialog)
public:
    explicit TQRBasePrintDialog(TComponent* owner = nullptr);

    // The printers edited: the program-wide list unless set.
    TPrinters& Printers() const;
    void SetPrinters(TPrinters* printers) { printers_ = printers; }
    // The selected printer's name; empty when there is none.
    QString DeviceName() const;

private:
    TPrinters* printers_ = nullptr;
};

LUM_ENUM(TQRPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile)
using TQRPrintDialogOptions = TSet<TQRPrintDialogOption>;

class TQRPrintDialog : public TQRBasePrintDialog {
    LUM_OBJECT(TQRPrintDialog, TQRBasePrintDialog)
public:
    explicit TQRPrintDialog(TComponent* owner = nullptr);

    bool Collate() const { return collate_; }
    void SetCollate(bool v) { collate_ = v; }
    int Copies() const { return copies_; }
    // Also the selected printer's copy count.
    void SetCopies(int v);
    int FromPage() const { return fromPage_; }
    void SetFromPage(int v) { fromPage_ = v; }
    int ToPage() const { return toPage_; }
    void SetToPage(int v) { toPage_ = v; }
    int MinPage() const { return minPage_; }
    void SetMinPage(int v) { minPage_ = v; }
    int MaxPage() const { return maxPage_; }
    void SetMaxPage(int v) { maxPage_ = v; }
    TQRPrintDialogOptions Options() const { return options_; }
    void SetOptions(TQRPrintDialogOptions v) { options_ = v; }
    TPrintRange PrintRange() const { return printRange_; }
    void SetPrintRange(TPrintRange v) { printRange_ = v; }
    bool PrintToFile() const { return printToFile_; }
    void SetPrintToFile(bool v) { printToFile_ = v; }

    // Shows the dialog on the selected printer. On OK the chosen printer is
    // selected and the range, collation and copies are read back; a copy
    // count of 1 leaves the count the printer keeps itself.
    bool Execute() override;

    // The dialog service's exchange for the current values.
    TPrintDialogData DialogData() const;

private:
    bool collate_ = false;
    int copies_ = 0;
    int fromPage_ = 0;
    int toPage_ = 0;
    int minPage_ = 0;
    int maxPage_ = 0;
    TQRPrintDialogOptions options_;
    TPrintRange printRange_ = TPrintRange::AllPages;
    bool printToFile_ = false;
};

}  // namespace lum
