/*
 * Implements the Qt Widgets side of the UI services. Most methods build a modal Qt dialog or menu
 * parented to the active window, translate the program's flags, colours, filter strings and print
 * settings into Qt's, run it with exec() and translate the answer back. Message boxes reuse
 * MessageButtons and MessageEscapeResult, so the real box and the headless answer agree on button
 * order and on what Escape gives. The print dialog takes the printer list and the PDF fallback
 * state from TPrinters. The hint is one lazily created label kept between calls, and
 * InstallQtSystemServices puts these services and the Qt printer backend in place.
 */
#include "framework/system/ui/qt_services.h"

#include "framework/system/file_filter.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"
#include "framework/system/ui/qt_printers.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lum {

namespace {

// Maps a result ID to Qt's standard button; any other ID gives NoButton.
QMessageBox::StandardButton ButtonOf(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// Only the icon bits count: MB_YESNO | MB_ICONQUESTION is 0x24, masked with 0xF0 it is 0x20, so
// Question; no icon bits give NoIcon.
QMessageBox::Icon IconOf(int flags)
{
    switch (flags & kMbIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// TColor holds red in the low byte, then green, then blue: 0x0080FF gives red 0xFF, green 0x80 and
// blue 0.
QColor ToQColor(TColor c)
{
    if (c & kSystemColorBit)
        return QColor(Qt::black);  // system colours have no fixed value to start from
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The inverse packing; alpha is dropped and the system-colour bit is never set.
TColor FromQColor(const QColor& q)
{
    return static_cast<TColor>(q.red() | (q.green() << 8) | (q.blue() << 16));
}

}  // namespace

int TQtUiServices::MessageBox(const QString& text, const QString& caption, int flags)
{
    QMessageBox box(IconOf(flags), caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<int> ids = MessageButtons(flags);
    QList<QPushButton*> buttons;
    // Buttons are added in MessageButtons order, so buttons[i] answers ids[i]; the indexOf lookup
    // below depends on that pairing.
    for (int id : ids)
        buttons << box.addButton(ButtonOf(id));
    // DEFBUTTON3 wins over DEFBUTTON2. MB_YESNO | MB_DEFBUTTON3 gives index 2, which the size
    // check skips, so Qt keeps its own default.
    const int defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex]);
    // An escape result of 0 sets no escape button; otherwise the button added for that ID is
    // looked up.
    const int escape = MessageEscapeResult(flags);
    if (escape)
        box.setEscapeButton(box.button(ButtonOf(escape)));
    box.exec();
    // When the box closes without one of our buttons, clickedButton matches none of them and the
    // index is -1.
    const int index = static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    if (index >= 0)
        return ids[index];
    // Closing without a button answers as the headless box does: the escape result, else the last
    // button.
    return escape ? escape : ids.back();
}

void TQtUiServices::Beep() { QApplication::beep(); }

TFileDialogResult TQtUiServices::FileDialog(const TFileDialogOptions& options, bool save)
{
    QFileDialog dialog(QApplication::activeWindow(), options.title);
    // On the offscreen platform the Qt-drawn dialog is used instead of the native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // mustExist only matters when opening; saving always allows a new name.
    dialog.setFileMode(!save && options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
    const QStringList filters = QtNameFilters(options.filter);
    const int index = ClampFilterIndex(options.filterIndex, options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The clamped index is 1-based, hence index - 1.
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!options.initialDir.isEmpty())
        dialog.setDirectory(options.initialDir);
    if (!options.defaultExt.isEmpty())
        dialog.setDefaultSuffix(options.defaultExt);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    TFileDialogResult result;
    // The starting filter index is reported even when the dialog is cancelled.
    result.filterIndex = index;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    // The first selected file goes through ApplyDefaultExt with the default extension.
    result.fileName = ApplyDefaultExt(dialog.selectedFiles().front(), options.defaultExt);
    // The chosen filter goes back to a 1-based index; a filter text not in the list keeps the
    // starting index.
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (chosen >= 0)
        result.filterIndex = chosen + 1;
    return result;
}

TFileDialogResult TQtUiServices::OpenFileDialog(const TFileDialogOptions& options)
{
    return FileDialog(options, false);
}

TFileDialogResult TQtUiServices::SaveFileDialog(const TFileDialogOptions& options)
{
    return FileDialog(options, true);
}

bool TQtUiServices::ColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

bool TQtUiServices::FontDialog(TFontChoice& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font.font, QApplication::activeWindow());
    if (ok)
        font.font = chosen;
    return ok;
}

bool TQtUiServices::PrintDialog(TPrintDialogData& data)
{
    TPrinters& printers = TPrinters::Instance();
    QPrinter printer(QPrinter::HighResolution);
    const QStringList names = printers.Printers();
    // An out-of-range printerIndex, including -1, falls back to DefaultIndex; when that is
    // negative too, no printer name is set.
    const int index = data.printerIndex >= 0 && data.printerIndex < names.size() ? data.printerIndex
                                                                                  : printers.DefaultIndex();
    if (printers.UsingFallback()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // With the PDF fallback the output file name comes from the PDF printer device for the
        // document's title, when the current printer is one.
        if (auto* pdf = dynamic_cast<TPdfPrinterDevice*>(&printers.Printer()))
            printer.setOutputFileName(pdf->OutputFileFor(data.title));
    } else if (index >= 0) {
        printer.setPrinterName(names[index]);
    }
    // At least one copy: copies of 0 becomes 1.
    printer.setCopyCount(std::max(1, data.copies));
    printer.setCollateCopies(data.collate);
    printer.setPageOrientation(data.orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPrintDialog dialog(&printer, QApplication::activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize;
    // Print to file is offered only when asked for and not disabled.
    if ((data.options & kPrintOptPrintToFile) && !(data.options & kPrintOptDisablePrintToFile))
        options |= QAbstractPrintDialog::PrintToFile;
    if (data.options & kPrintOptPageNums)
        options |= QAbstractPrintDialog::PrintPageRange;
    if (data.options & kPrintOptSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    // Without a real printer the PDF printer is the one there is: the dialog
    // lists it as its file printer and shows the file it will write, which
    // the PDF printer names itself, so the name is not for editing.
    if (printers.UsingFallback()) {
        options |= QAbstractPrintDialog::PrintToFile;
        // A zero timer fires once exec() runs its event loop, after the dialog has built its
        // widgets; the children are looked up by name and left alone when absent, and the call is
        // dropped if the dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setEnabled(false);
            if (auto* browse = dialog.findChild<QToolButton*>(QStringLiteral("fileBrowser")))
                browse->hide();
        });
    }
    dialog.setOptions(options);
    // Page limits apply only with a positive maxPage; a minPage below 1 is raised to 1.
    if (data.maxPage > 0)
        dialog.setMinMax(std::max(1, data.minPage), data.maxPage);
    // The from/to range is preset only when it is a valid range.
    if (data.fromPage > 0 && data.toPage >= data.fromPage)
        dialog.setFromTo(data.fromPage, data.toPage);
    dialog.setPrintRange(data.printRange == TPrintRange::PageNums    ? QAbstractPrintDialog::PageRange
                         : data.printRange == TPrintRange::Selection ? QAbstractPrintDialog::Selection
                                                                     : QAbstractPrintDialog::AllPages);
    // On cancel, data is left as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange: data.printRange = TPrintRange::PageNums; break;
    case QAbstractPrintDialog::Selection: data.printRange = TPrintRange::Selection; break;
    default: data.printRange = TPrintRange::AllPages;
    }
    data.fromPage = dialog.fromPage();
    data.toPage = dialog.toPage();
    data.copies = printer.copyCount();
    data.collate = printer.collateCopies();
    data.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    // Under the fallback an output file is always set, so that is not reported as printing to
    // file.
    data.printToFile = !printer.outputFileName().isEmpty() && !printers.UsingFallback();
    const int chosen = static_cast<int>(names.indexOf(printer.printerName()));
    // A printer name not in the list keeps the index the dialog opened with.
    data.printerIndex = chosen >= 0 ? chosen : index;
    return true;
}

int TQtUiServices::PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint)
{
    QMenu menu(QApplication::activeWindow());
    QList<QAction*> actions;
    for (const TPopupItem& item : items) {
        // Each item, separators included, gets one action, so an action's position in actions is
        // its item's index.
        QAction* action = item.caption == QLatin1String("-") ? menu.addSeparator() : menu.addAction(item.caption);
        action->setEnabled(item.enabled);
        // Only checked items are made checkable; the rest show no check box.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        actions << action;
    }
    QAction* chosen = menu.exec(screenPoint);
    return chosen ? static_cast<int>(actions.indexOf(chosen)) : -1;
}

namespace {

// The one hint window: a frameless tool tip that never takes the focus, so a
// drag under way keeps its mouse and keys.
QPointer<QLabel>& HintLabel()
{
    // The QPointer turns null when the label is deleted, so the next ShowHintAt creates a new one.
    static QPointer<QLabel> label;
    return label;
}

}  // namespace

void TQtUiServices::ShowHintAt(const QString& text, const QPoint& screenPoint, int maxWidth)
{
    // Empty text hides the hint instead of showing an empty box.
    if (text.isEmpty()) {
        HideHint();
        return;
    }
    QPointer<QLabel>& label = HintLabel();
    if (!label) {
        // A top-level tool-tip window with no parent; the attributes below keep showing it from
        // activating it and let mouse events pass through.
        label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        label->setObjectName(QStringLiteral("lumHintWindow"));
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        label->setMargin(2);
    }
    // The width is at least 1 pixel, even for zero or negative maxWidth.
    label->setMaximumWidth(std::max(1, maxWidth));
    // Wrapped only when it does not fit: a wrapping label picks a narrower
    // shape of its own and would break a short hint in two.
    const int margins = 2 * (label->margin() + label->frameWidth());
    // With margin 2 and a frame width of 1, margins is 6; a text 150 pixels wide against maxWidth
    // 200 needs 156, so no wrapping.
    label->setWordWrap(label->fontMetrics().horizontalAdvance(text) + margins > maxWidth);
    label->setText(text);
    // Resized to the new text before moving, so the top-left lands on the point with the right
    // size.
    label->adjustSize();
    label->move(screenPoint);
    label->show();
}

void TQtUiServices::HideHint()
{
    // A hint never shown, or deleted, gives a null pointer and nothing happens.
    if (QLabel* label = HintLabel())
        label->hide();
}

std::optional<QString> TQtUiServices::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Room for a name or a value without scrolling (the dialog sizes itself
    // to its contents).
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMinimumWidth(320);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog gives its text even when empty; only cancel gives nothing.
    return dialog.textValue();
}

int TQtUiServices::RunQtDialog(QDialog& dialog) { return dialog.exec(); }

void InstallQtSystemServices()
{
    // The services SetUi returns as replaced are discarded here.
    SetUi(std::make_unique<TQtUiServices>());
    TPrinters::Instance().SetBackend(std::make_unique<TQtPrinterBackend>());
}

}  // namespace lum
