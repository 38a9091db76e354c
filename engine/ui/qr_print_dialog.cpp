/*
 * Registers the print dialog components' stored properties and implements the dialogs.
 * TQRPrintDialog copies its fields into a TPrintDialogData and shows it through Ui().PrintDialog,
 * between the OnShow and OnClose events. On OK it writes the chosen printer, page range, collation
 * and copies back. Printers() gives the list being edited, which the copy count and the printer
 * index also read.
 */
#include "engine/ui/qr_print_dialog.h"

#include "framework/system/printers.h"

namespace lum {

// Registers the properties with their default values; Options and PrintRange are not among them.
LUM_REGISTER(TQRCommonDialog,
    Prop("Ctl3D", &Self::Ctl3D, &Self::SetCtl3D).Default(true),
    Prop("HelpContext", &Self::HelpContext, &Self::SetHelpContext).Default(0))

LUM_REGISTER(TQRBasePrintDialog)

LUM_REGISTER(TQRPrintDialog,
    Prop("Collate", &Self::Collate, &Self::SetCollate).Default(false),
    Prop("Copies", &Self::Copies, &Self::SetCopies).Default(0),
    Prop("FromPage", &Self::FromPage, &Self::SetFromPage).Default(0),
    Prop("MaxPage", &Self::MaxPage, &Self::SetMaxPage).Default(0),
    Prop("MinPage", &Self::MinPage, &Self::SetMinPage).Default(0),
    Prop("PrintToFile", &Self::PrintToFile, &Self::SetPrintToFile).Default(false),
    Prop("ToPage", &Self::ToPage, &Self::SetToPage).Default(0))

TQRCommonDialog::TQRCommonDialog(TComponent* owner) : TComponent(owner) {}

void TQRCommonDialog::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TQRCommonDialog::DoClose()
{
    if (OnClose)
        OnClose(this);
}

TQRBasePrintDialog::TQRBasePrintDialog(TComponent* owner) : TQRCommonDialog(owner) {}

TPrinters& TQRBasePrintDialog::Printers() const
{
    return printers_ ? *printers_ : TPrinters::Instance();
}

QString TQRBasePrintDialog::DeviceName() const
{
    TPrinters& printers = Printers();
    const QStringList names = printers.Printers();
    const int index = printers.PrinterIndex();
    // An index of -1, or one past the end of the list, gives an empty name.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

TQRPrintDialog::TQRPrintDialog(TComponent* owner) : TQRBasePrintDialog(owner) {}

void TQRPrintDialog::SetCopies(int v)
{
    copies_ = v;
    // Without any printer, only the field changes.
    if (Printers().Count() > 0)
        Printers().Printer().SetCopies(v);
}

TPrintDialogData TQRPrintDialog::DialogData() const
{
    TPrintDialogData data;
    const std::pair<TQRPrintDialogOption, int> flags[] = {
        {poPrintToFile, kPrintOptPrintToFile}, {poPageNums, kPrintOptPageNums}, {poSelection, kPrintOptSelection},
        {poWarning, kPrintOptWarning},         {poHelp, kPrintOptHelp},         {poDisablePrintToFile, kPrintOptDisablePrintToFile},
    };
    // Each option in the set adds its bit; for example, poPageNums and poWarning give
    // kPrintOptPageNums | kPrintOptWarning.
    for (const auto& [option, bit] : flags) {
        if (options_.Contains(option))
            data.options |= bit;
    }
    data.printRange = printRange_;
    data.fromPage = fromPage_;
    data.toPage = toPage_;
    data.minPage = minPage_;
    data.maxPage = maxPage_;
    data.copies = copies_;
    data.collate = collate_;
    data.printToFile = printToFile_;
    // The index is -1 when the list is empty.
    data.printerIndex = Printers().Count() > 0 ? Printers().PrinterIndex() : -1;
    return data;
}

bool TQRPrintDialog::Execute()
{
    TPrintDialogData data = DialogData();
    DoShow();
    bool confirmed = false;
    // OnClose fires whether the dialog returns or throws; an exception then goes on to the caller.
    try {
        confirmed = Ui().PrintDialog(data);
    } catch (...) {
        DoClose();
        throw;
    }
    DoClose();
    // On Cancel nothing is read back.
    if (!confirmed)
        return false;
    TPrinters& printers = Printers();
    // Selecting a printer makes it afresh; the one kept keeps its settings.
    if (data.printerIndex >= 0 && data.printerIndex < printers.Count() && data.printerIndex != printers.PrinterIndex())
        printers.SetPrinterIndex(data.printerIndex);
    collate_ = data.collate;
    printToFile_ = data.printToFile;
    printRange_ = data.printRange;
    fromPage_ = data.fromPage;
    toPage_ = data.toPage;
    // A driver that keeps copies itself answers 1; its own count holds.
    if (data.copies == 1 && printers.Count() > 0)
        copies_ = printers.Printer().Copies();
    else
        copies_ = data.copies;
    return true;
}

}  // namespace lum
