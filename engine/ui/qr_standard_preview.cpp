/*
 * Builds the standard preview window: a toolbar of zoom, paging, print, save and load commands
 * above a TQRPreview and a three-panel status bar. The view forwards the printer's page-available
 * and progress notices to PageAvailable and ProgressUpdate. These update the page counter and the
 * progress panel and, once the printer has finished, enable the commands that need a complete
 * report. Captions come from QRText and are refreshed when the texts change. The preview
 * interfaces open the window for a printer, either non-modally or inside an event loop that ends
 * when the window is destroyed, and InstallQRStandardPreview makes them the program's preview.
 */
#include "engine/ui/qr_standard_preview.h"

#include "engine/model/engine_texts.h"
#include "engine/pages/page_list.h"
#include "engine/ui/preview_export.h"
#include "engine/ui/qr_ui_errors.h"
#include "framework/system/ui_services.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace lum {

namespace {

// Progress shown in the status bar moves in steps of at least this much.
constexpr int kProgressStep = 5;

}  // namespace

// Gives a filter of the form "description (*.ext)|*.ext", built from the page store's description
// and its default extension.
QString QRLoadDialogFilter()
{
    const QString ext = QString::fromLatin1(qrp::kDefaultExtension);
    return QString::fromLatin1(qrp::kFileDescription) + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
}

TQRStandardPreview::TQRStandardPreview(TQRPrinter* printer, QWidget* parent)
    : QWidget(parent), preview_(new TQRPreview(this)), toolBar_(new QToolBar(this)), statusBar_(new QStatusBar(this)),
      progressPanel_(new QLabel(statusBar_)), pagePanel_(new QLabel(statusBar_)), noticePanel_(new QLabel(statusBar_)),
      printListener_([this](const QString& notice) { Printed(notice); })
{
    // The window deletes itself on close, which the modal loop in ShowModal waits for.
    setAttribute(Qt::WA_DeleteOnClose);
    // The group makes the three zoom commands exclusive; the width command starts checked,
    // matching the zoom the first page gets.
    auto* zoomGroup = new QActionGroup(this);
    zoomFit_ = AddCommand(QStringLiteral("ZoomFit"), &TQRStandardPreview::ZoomToFitClick);
    zoom100_ = AddCommand(QStringLiteral("Zoom100"), &TQRStandardPreview::Zoom100Click);
    zoomToWidth_ = AddCommand(QStringLiteral("ZoomToWidth"), &TQRStandardPreview::ZoomToWidthClick);
    for (QAction* zoom : {zoomFit_, zoom100_, zoomToWidth_}) {
        zoom->setCheckable(true);
        zoomGroup->addAction(zoom);
    }
    zoomToWidth_->setChecked(true);
    toolBar_->addSeparator();
    firstPage_ = AddCommand(QStringLiteral("FirstPage"), &TQRStandardPreview::FirstPageClick);
    previousPage_ = AddCommand(QStringLiteral("PreviousPage"), &TQRStandardPreview::PreviousPageClick);
    nextPage_ = AddCommand(QStringLiteral("NextPage"), &TQRStandardPreview::NextPageClick);
    lastPage_ = AddCommand(QStringLiteral("LastPage"), &TQRStandardPreview::LastPageClick);
    toolBar_->addSeparator();
    printSetup_ = AddCommand(QStringLiteral("PrintSetup"), &TQRStandardPreview::PrintSetupClick);
    print_ = AddCommand(QStringLiteral("Print"), &TQRStandardPreview::PrintClick);
    toolBar_->addSeparator();
    saveReport_ = AddCommand(QStringLiteral("SaveReport"), &TQRStandardPreview::SaveReportClick);
    loadReport_ = AddCommand(QStringLiteral("LoadReport"), &TQRStandardPreview::LoadReportClick);
    toolBar_->addSeparator();
    exit_ = toolBar_->addAction(QString());
    exit_->setObjectName(QStringLiteral("Exit"));
    connect(exit_, &QAction::triggered, this, &QWidget::close);
    // A printer title, when there is one, stays the window title; otherwise SetTexts sets the
    // translated default each time it runs.
    untitled_ = !printer || printer->Title().isEmpty();
    if (!untitled_)
        setWindowTitle(printer->Title());
    SetTexts();
    // Texts replaced later reach both the captions and the page counter; the listener is removed
    // in the destructor.
    textsListener_ = AddQRTextsListener([this] {
        SetTexts();
        UpdateInfo();
    });

    // Stretch factors of 1, 1 and 3 share out the bar's width, so the notice gets three fifths of
    // it.
    statusBar_->addWidget(progressPanel_, 1);
    statusBar_->addWidget(pagePanel_, 1);
    // A file's path is long: the notice takes the room the others leave.
    statusBar_->addWidget(noticePanel_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(preview_, 1);
    layout->addWidget(statusBar_);

    // The handlers are in place before SetQRPrinter makes the view the printer's client.
    preview_->OnPageAvailable = TQRPageAvailableEvent(this, &TQRStandardPreview::PageAvailable);
    preview_->OnProgressUpdate = TQRProgressUpdateEvent(this, &TQRStandardPreview::ProgressUpdate);
    preview_->SetQRPrinter(printer);
    preview_->setFocus();
    // Pages that are there already open as a page arriving later would:
    // zoomed to the width, as the button that is down says.
    if (preview_->PreviewImage()->ImageOK())
        preview_->ZoomToWidth();

    // Until the run has finished, print, save and load stay off; PageAvailable enables them later.
    const bool finished = printer && printer->Status() == mpFinished;
    printSetup_->setEnabled(false);
    print_->setEnabled(finished);
    EnableStoredPageCommands(finished);
    UpdateInfo();
}

TQRStandardPreview::~TQRStandardPreview() { RemoveQRTextsListener(textsListener_); }

void TQRStandardPreview::SetTexts()
{
    // A command's caption is text n, its hint text n + 1.
    const std::pair<QAction*, int> commands[] = {
        {zoomFit_, kTextZoomFit},       {zoom100_, kTextZoom100},       {zoomToWidth_, kTextZoomToWidth},
        {firstPage_, kTextFirstPage},   {previousPage_, kTextPreviousPage}, {nextPage_, kTextNextPage},
        {lastPage_, kTextLastPage},     {printSetup_, kTextPrintSetup}, {print_, kTextPrint},
        {saveReport_, kTextSaveReport}, {loadReport_, kTextLoadReport},
    };
    for (const auto& [action, id] : commands) {
        action->setText(QRText(id));
        action->setToolTip(QRText(id + 1));
        action->setStatusTip(QRText(id + 1));
    }
    exit_->setText(QRText(kTextPreviewClose));
    // Only an untitled window has its title replaced; a printer's or a file's title stays.
    if (untitled_)
        setWindowTitle(QRText(kTextPreviewTitle));
}

QAction* TQRStandardPreview::AddCommand(const QString& name, void (TQRStandardPreview::*command)())
{
    QAction* action = toolBar_->addAction(QString());
    action->setObjectName(name);
    // The command is called through its member pointer inside GuardQRUi, as every toolbar command
    // added here is.
    connect(action, &QAction::triggered, this, [this, command] { GuardQRUi([&] { (this->*command)(); }); });
    return action;
}

// Panels 0, 1 and 2 are progress, page and notice; any other number gives an empty string.
QString TQRStandardPreview::StatusText(int panel) const
{
    switch (panel) {
    case 0: return progressPanel_->text();
    case 1: return pagePanel_->text();
    case 2: return noticePanel_->text();
    default: return QString();
    }
}

// Save and load are always enabled together.
void TQRStandardPreview::EnableStoredPageCommands(bool finished)
{
    saveReport_->setEnabled(finished);
    loadReport_->setEnabled(finished);
}

void TQRStandardPreview::UpdateInfo()
{
    // For page 3 of 12 the text is the kTextPage text, 3, the kTextPageOf text, then 12; without a
    // printer the count is 0.
    const int count = QRPrinter() ? QRPrinter()->PageCount() : 0;
    pagePanel_->setText(QRText(kTextPage) + QLatin1Char(' ') + QString::number(preview_->PageNumber()) + QLatin1Char(' ') +
                        QRText(kTextPageOf) + QLatin1Char(' ') + QString::number(count));
}

// ---------------------------------------------------------------- zoom and paging

void TQRStandardPreview::ZoomToFitClick()
{
    // Pending events are handled before the zoom is worked out from the view's size; the other
    // zoom commands do the same.
    QCoreApplication::processEvents();
    preview_->ZoomToFit();
}

void TQRStandardPreview::Zoom100Click()
{
    QCoreApplication::processEvents();
    preview_->SetZoom(100);
}

void TQRStandardPreview::ZoomToWidthClick()
{
    QCoreApplication::processEvents();
    preview_->ZoomToWidth();
}

void TQRStandardPreview::ShowPage(int n)
{
    // The view ignores numbers outside the pages, so Previous on page 1 (n = 0) or Next on the
    // last page stays put; the counter is refreshed either way.
    preview_->SetPageNumber(n);
    UpdateInfo();
}

void TQRStandardPreview::FirstPageClick()
{
    ShowPage(1);
}

void TQRStandardPreview::PreviousPageClick()
{
    ShowPage(preview_->PageNumber() - 1);
}

void TQRStandardPreview::NextPageClick()
{
    ShowPage(preview_->PageNumber() + 1);
}

void TQRStandardPreview::LastPageClick()
{
    if (QRPrinter())
        ShowPage(QRPrinter()->PageCount());
}

void TQRStandardPreview::keyPressEvent(QKeyEvent* event)
{
    // The view passes these keys up (see IsQRPagingKey), so they arrive here. Ctrl turns PageUp
    // and PageDown into first page and last page.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape: close(); break;
    case Qt::Key_PageUp: GuardQRUi([&] { ctrl ? FirstPageClick() : PreviousPageClick(); }); break;
    case Qt::Key_Home: GuardQRUi([&] { FirstPageClick(); }); break;
    case Qt::Key_PageDown: GuardQRUi([&] { ctrl ? LastPageClick() : NextPageClick(); }); break;
    case Qt::Key_End: GuardQRUi([&] { LastPageClick(); }); break;
    default: QWidget::keyPressEvent(event); return;
    }
    // Handled keys stop here; any other key has already gone to QWidget and returned.
    event->accept();
}

// ---------------------------------------------------------------- printer commands

void TQRStandardPreview::PrintSetupClick()
{
    if (TQRPrinter* printer = QRPrinter())
        printer->PrinterSetup();
}

void TQRStandardPreview::PrintClick()
{
    TQRPrinter* printer = QRPrinter();
    // A run in progress is not started over by another print.
    if (!printer || printer->Status() == mpBusy)
        return;
    // A report prints by running again, after this returns; the job says
    // where it went when it ends.
    noticePanel_->clear();
    // Marks the print as asked for here, so Printed shows only the notice of this window's own
    // print.
    printAsked_ = true;
    printer->Print();
}

void TQRStandardPreview::Printed(const QString& notice)
{
    // Notices of prints this window did not start are ignored; the flag is cleared, so one print
    // gives one notice.
    if (!printAsked_)
        return;
    printAsked_ = false;
    noticePanel_->setText(notice);
    noticePanel_->setToolTip(notice);
}

void TQRStandardPreview::SaveReportClick()
{
    TQRPrinter* printer = QRPrinter();
    if (!printer || printer->Status() != mpFinished)
        return;
    TFileDialogOptions options;
    options.title = QRText(kTextSaveReportTitle);
    // A loaded report has only its pages: no run to export from.
    options.filter = printer->ReportLoaded() ? QRSavedReportDialogFilter() : QRPreviewExporter().SaveDialogFilter();
    options.defaultExt = QString::fromLatin1(qrp::kDefaultExtension);
    options.overwritePrompt = true;
    const TFileDialogResult chosen = Ui().SaveFileDialog(options);
    // A cancelled dialog or an empty name writes nothing.
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return;
    // Never over what the run reads, neither the pages nor an export.
    if (const QString refusal = printer->CheckOutput(chosen.fileName); !refusal.isEmpty()) {
        Ui().ShowMessage(refusal);
        return;
    }
    noticePanel_->clear();
    // Filter 1, or any filter for loaded pages, saves the pages. Higher filters go to the exporter
    // counted from 0, so filter 3 is exporter format 1.
    if (chosen.filterIndex <= 1 || printer->ReportLoaded())
        printer->Save(chosen.fileName);
    else
        QRPreviewExporter().Export(chosen.filterIndex - 2, chosen.fileName, *printer);
    // Reached only when it was written: the user learns where it went.
    const QString notice = QRText(kTextSavedTo) + QLatin1Char(' ') + chosen.fileName;
    noticePanel_->setText(notice);
    noticePanel_->setToolTip(notice);
}

void TQRStandardPreview::LoadReportClick()
{
    TQRPrinter* printer = QRPrinter();
    if (!printer || printer->Status() != mpFinished)
        return;
    TFileDialogOptions options;
    options.title = QRText(kTextLoadReportTitle);
    options.filter = QRLoadDialogFilter();
    const TFileDialogResult chosen = Ui().OpenFileDialog(options);
    if (!chosen.accepted)
        return;
    // A name that is not an existing file is refused before Load is tried.
    if (!QFileInfo(chosen.fileName).isFile()) {
        Ui().ShowMessage(QRText(kTextFileDoesNotExist));
        return;
    }
    printer->Load(chosen.fileName);
    // The pages are the file's now: its name is their title, also for a print.
    printer->SetTitle(QFileInfo(chosen.fileName).completeBaseName());
    // For example, a file named "a.b.x" gives the title "a.b"; a name with no base part leaves the
    // window untitled.
    untitled_ = printer->Title().isEmpty();
    setWindowTitle(untitled_ ? QRText(kTextPreviewTitle) : printer->Title());
    // ReloadPage is used because page 1 may be the number already shown, which SetPageNumber would
    // ignore.
    preview_->ReloadPage(1);
    UpdateInfo();
    // Loaded pages have no run to set up, but they can be printed, saved and loaded again.
    printSetup_->setEnabled(false);
    print_->setEnabled(true);
    EnableStoredPageCommands(true);
}

// ---------------------------------------------------------------- notices

void TQRStandardPreview::PageAvailable(TQRPreview*, int)
{
    // Each new page updates the counter; the commands change only once the run has finished.
    UpdateInfo();
    TQRPrinter* printer = QRPrinter();
    if (printer && printer->Status() == mpFinished) {
        // Print setup is offered only for a report that ran, not for loaded pages.
        printSetup_->setEnabled(!printer->ReportLoaded());
        print_->setEnabled(true);
        EnableStoredPageCommands(true);
    }
}

void TQRStandardPreview::ProgressUpdate(TQRPreview*, int progress)
{
    // A value of 0, or 100 and above, means no run is in progress: the panel empties and the step
    // starts over. Otherwise, after 7 % has shown, 11 is skipped and 12 shows.
    if (progress <= 0 || progress >= 100) {
        progressPanel_->clear();
        lastProgress_ = 0;
    } else if (progress - lastProgress_ >= kProgressStep) {
        progressPanel_->setText(QString::number(progress) + QLatin1Char('%'));
        lastProgress_ = progress;
    }
}

void TQRStandardPreview::closeEvent(QCloseEvent* event)
{
    // The report hears of it before the window goes; it may free the printer.
    if (TQRPrinter* printer = QRPrinter())
        GuardQRUi([&] { printer->ClosePreview(); });
    event->accept();
}

// ---------------------------------------------------------------- preview interfaces

TQRPreviewInterfaceBase::~TQRPreviewInterfaceBase() = default;

// The base shows nothing and returns null.
QWidget* TQRPreviewInterfaceBase::Show(TQRPrinter&)
{
    return nullptr;
}

QWidget* TQRPreviewInterfaceBase::ShowModal(TQRPrinter&)
{
    return nullptr;
}

void ShowMaximizedOnScreen(QWidget* window)
{
    // A window manager maximises the window; without one it keeps the size
    // it has, so it is given the screen's free area first.
    if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

QWidget* TQRStandardPreviewInterface::Show(TQRPrinter& printer)
{
    // The window deletes itself on close, so the pointer returned can dangle once the user closes
    // it.
    auto* window = new TQRStandardPreview(&printer);
    ShowMaximizedOnScreen(window);
    window->UpdateInfo();
    return window;
}

QWidget* TQRStandardPreviewInterface::ShowModal(TQRPrinter& printer)
{
    // The QPointer follows the window, which deletes itself on close; once the loop has ended, it
    // holds null.
    QPointer<TQRStandardPreview> window = new TQRStandardPreview(&printer);
    window->setWindowModality(Qt::ApplicationModal);
    window->UpdateInfo();
    QEventLoop loop;
    // Connected before the window shows, so the loop ends whenever the window is destroyed.
    QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    ShowMaximizedOnScreen(window.data());
    loop.exec();
    return window.data();
}

TQRPreviewInterfaceClass& QRPreviewInterfaceClass()
{
    // The default factory makes the standard interface; InstallQRStandardPreview sets the same one
    // again.
    static TQRPreviewInterfaceClass previewClass = [] { return std::make_unique<TQRStandardPreviewInterface>(); };
    return previewClass;
}

void InstallQRStandardPreview()
{
    QRPreviewInterfaceClass() = [] { return std::make_unique<TQRStandardPreviewInterface>(); };
    // The factory is read again for each preview, so one set later is used. An empty factory, or
    // one that returns null, shows nothing.
    QRPreviewInterface() = [](TQRPrinter& printer) {
        if (!QRPreviewInterfaceClass())
            return;
        std::unique_ptr<TQRPreviewInterfaceBase> previewInterface = QRPreviewInterfaceClass()();
        if (previewInterface)
            previewInterface->Show(printer);
    };
}

}  // namespace lum
