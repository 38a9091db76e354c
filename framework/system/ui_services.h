// Every blocking user interaction and every question the program asks the
// desktop goes through one injectable service, so that the program runs and
// is tested without a window: message boxes, beep, file, colour, font and
// print dialogs, popup menus, input boxes, the program's own dialog forms
// and Qt dialogs,
// screen, keyboard, GUIDs, OS and memory.
// framework/system/ui installs the real dialogs; tests install the scripted
// variant (scripted_services.h).
#pragma once

#include "framework/core/colors.h"
#include "framework/core/scoped_override.h"
#include "framework/system/printers.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class QDialog;

namespace lum {

class TCustomForm;

// Message box buttons and icons, combined as in MB_YESNO | MB_ICONQUESTION.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ABORTRETRYIGNORE = 0x02;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_RETRYCANCEL = 0x05;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int kMbButtonsMask = 0x0F;
constexpr int kMbIconMask = 0xF0;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The results a button set can give, first button first.
QList<int> MessageButtons(int flags);
// The result of closing the box without a button (Escape): Cancel when there
// is one, OK for a lone OK, else none (0: the box cannot be escaped).
int MessageEscapeResult(int flags);

struct TFileDialogOptions {
    QString title;
    QString filter;       // "Description|*.a;*.b|Other|*.c"
    int filterIndex = 1;  // 1-based
    QString defaultExt;   // without the dot
    QString initialDir;
    QString fileName;
    bool mustExist = false;        // open: only an existing file
    bool overwritePrompt = false;  // save: ask before replacing a file
};

struct TFileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
    bool readOnly = false;  // the open dialog's read-only box
};

struct TFontChoice {
    QFont font;
    TColor color = clBlack;
};

// The print dialog's exchange, as the report's setup passes it.
constexpr int kPrintOptPrintToFile = 0x01;
constexpr int kPrintOptPageNums = 0x02;
constexpr int kPrintOptSelection = 0x04;
constexpr int kPrintOptWarning = 0x08;
constexpr int kPrintOptHelp = 0x10;
constexpr int kPrintOptDisablePrintToFile = 0x20;

enum class TPrintRange { AllPages = 0, Selection = 1, PageNums = 2 };

struct TPrintDialogData {
    int options = 0;  // kPrintOpt... bits
    TPrintRange printRange = TPrintRange::AllPages;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int copies = 1;
    bool collate = false;
    bool printToFile = false;
    int printerIndex = -1;  // in TPrinters; -1 the default
    TPrinterOrientation orientation = poPortrait;
    QString title;  // the document's, which a printer writing files names them by
};

struct TPopupItem {
    QString caption;  // "-" is a separator
    bool enabled = true;
    bool checked = false;  // shown with a check mark
};

struct TSystemInfo {
    QString platform;  // kernel type ("linux")
    QString productName;
    int majorVersion = 0;
    int minorVersion = 0;
    int build = 0;
    QString servicePack;
    uint64_t totalPhysicalKB = 0;
    int memoryLoadPercent = 0;
};

class TUiServices {
public:
    virtual ~TUiServices();

    // A message box; returns IDOK ... IDNO.
    virtual int MessageBox(const QString& text, const QString& caption, int flags) = 0;
    int ShowMessage(const QString& text) { return MessageBox(text, QString(), MB_OK); }
    virtual void Beep() = 0;

    virtual TFileDialogResult OpenFileDialog(const TFileDialogOptions& options) = 0;
    virtual TFileDialogResult SaveFileDialog(const TFileDialogOptions& options) = 0;
    // True with the choice stored back when the user confirmed.
    virtual bool ColorDialog(TColor& color) = 0;
    virtual bool FontDialog(TFontChoice& font) = 0;
    virtual bool PrintDialog(TPrintDialogData& data) = 0;
    // The index of the chosen item, -1 when the menu was dismissed.
    virtual int PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint) = 0;
    // A line of text the user types after the prompt, starting from
    // `defaultText`; nothing when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Runs one of the program's dialog forms modally and gives its modal
    // result (mrOk, mrCancel, ... which equal IDOK, IDCANCEL, ...). Without
    // a user to answer, the dialog is cancelled.
    virtual int RunDialog(TCustomForm& form);
    // Runs one of the program's Qt dialogs modally (no window calls exec()
    // itself) and gives its result: QDialog::Accepted, QDialog::Rejected
    // or the code done() was given. Without a user to answer, the dialog
    // is rejected (0).
    virtual int RunQtDialog(QDialog& dialog);

    virtual QSize ScreenSize() = 0;
    virtual int PixelsPerInch() = 0;
    virtual bool ShiftDown() = 0;
    virtual bool CtrlDown() = 0;
    virtual bool AltDown() = 0;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
    virtual QString CreateGuid() = 0;
    virtual TSystemInfo SystemInfo() = 0;
    // Pixels the mouse moves with a button down before a drag starts, and
    // lines one wheel notch scrolls; the desktop's settings by default.
    virtual int DragDistance();
    virtual int WheelScrollLines();
    // A hint window showing text with its top-left at a screen point, at
    // most maxWidth pixels wide (longer text wraps). It stays, without
    // taking the focus, until replaced or hidden. Headless: nothing shows.
    virtual void ShowHintAt(const QString& text, const QPoint& screenPoint, int maxWidth) {}
    virtual void HideHint() {}
};

// The services in force. Without an installed one, a headless set answers:
// dialogs are cancelled (a message box gives its escape result, else its
// last button), the desktop facts are real.
TUiServices& Ui();
// Installs services and returns the ones replaced (null for the headless set).
std::unique_ptr<TUiServices> SetUi(std::unique_ptr<TUiServices> services);

// Installs services for a scope and puts the previous ones back.
class TUiScope : public TScopedOverride<std::unique_ptr<TUiServices>> {
public:
    explicit TUiScope(std::unique_ptr<TUiServices> services) : TScopedOverride(&SetUi, std::move(services)) {}
};

// The headless answers, for use by other implementations.
class THeadlessUiServices : public TUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    void Beep() override;
    TFileDialogResult OpenFileDialog(const TFileDialogOptions& options) override;
    TFileDialogResult SaveFileDialog(const TFileDialogOptions& options) override;
    bool ColorDialog(TColor& color) override;
    bool FontDialog(TFontChoice& font) override;
    bool PrintDialog(TPrintDialogData& data) override;
    int PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QSize ScreenSize() override;
    int PixelsPerInch() override;
    bool ShiftDown() override;
    bool CtrlDown() override;
    bool AltDown() override;
    QString CreateGuid() override;
    TSystemInfo SystemInfo() override;
};

// The application's display of an error nobody raised further: a message
// box with the error icon and the error's message.
void ShowException(const QString& message);
void ShowException(const std::exception& error);
// Inside a catch block: shows the error being handled, of whatever kind.
void ShowCurrentException();

// What a Help button or command says: there are no help files here.
void ShowHelpNotInstalled(const QString& caption);

// The desktop facts, shared by the real and headless services.
QString NewGuidString();
TSystemInfo ReadSystemInfo();
// "/proc/meminfo" text to total kilobytes and load percent.
void ParseMemInfo(const QByteArray& text, uint64_t& totalKB, int& loadPercent);

}  // namespace lum
