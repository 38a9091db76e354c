// TQRStandardPreview: the preview window around a TQRPreview, with its tool
// bar (zoom, paging, printer setup, print, save or export, load, close), the
// paging keys and a status bar that shows the progress, the page position
// and where the last print went. The preview-interface classes open it for a
// printer.
#pragma once

#include "engine/ui/qr_preview.h"
#include "framework/system/printers.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace lum {

class TQRStandardPreview : public QWidget {
    Q_OBJECT
public:
    // A window for printer's pages; it frees itself when closed.
    explicit TQRStandardPreview(TQRPrinter* printer, QWidget* parent = nullptr);
    ~TQRStandardPreview() override;

    TQRPrinter* QRPrinter() const { return preview_->QRPrinter(); }
    TQRPreview* QRPreview() const { return preview_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    // Panel 0 is the progress, panel 1 the page position, panel 2 where
    // the last print asked for here went ("Printed to <file>").
    QString StatusText(int panel) const;

    // The tool-bar commands; each is also the action of its button.
    void ZoomToFitClick();
    void Zoom100Click();
    void ZoomToWidthClick();
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintSetupClick();
    void PrintClick();
    void SaveReportClick();
    void LoadReportClick();

    // "Page 3 of 10" in panel 1.
    void UpdateInfo();

    QAction* ZoomFit() const { return zoomFit_; }
    QAction* Zoom100() const { return zoom100_; }
    QAction* ZoomToWidth() const { return zoomToWidth_; }
    QAction* FirstPage() const { return firstPage_; }
    QAction* PreviousPage() const { return previousPage_; }
    QAction* NextPage() const { return nextPage_; }
    QAction* LastPage() const { return lastPage_; }
    QAction* PrintSetup() const { return printSetup_; }
    QAction* Print() const { return print_; }
    QAction* SaveReport() const { return saveReport_; }
    QAction* LoadReport() const { return loadReport_; }
    QAction* Exit() const { return exit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(const QString& name, void (TQRStandardPreview::*command)());
    // The captions, hints and titles in the language in force.
    void SetTexts();
    void ShowPage(int n);
    void PageAvailable(TQRPreview* sender, int pageCount);
    void ProgressUpdate(TQRPreview* sender, int progress);
    // Save, export and load only once the pages are complete.
    void EnableStoredPageCommands(bool finished);
    void Printed(const QString& notice);

    TQRPreview* preview_;
    QToolBar* toolBar_;
    QStatusBar* statusBar_;
    QLabel* progressPanel_;
    QLabel* pagePanel_;
    QLabel* noticePanel_;
    QAction* zoomFit_ = nullptr;
    QAction* zoom100_ = nullptr;
    QAction* zoomToWidth_ = nullptr;
    QAction* firstPage_ = nullptr;
    QAction* previousPage_ = nullptr;
    QAction* nextPage_ = nullptr;
    QAction* lastPage_ = nullptr;
    QAction* printSetup_ = nullptr;
    QAction* print_ = nullptr;
    QAction* saveReport_ = nullptr;
    QAction* loadReport_ = nullptr;
    QAction* exit_ = nullptr;
    int lastProgress_ = 0;
    // Print was asked for here and its job has not finished yet.
    bool printAsked_ = false;
    TPrintListener printListener_;
    // Without a title of its own the window has the preview's.
    bool untitled_ = true;
    int textsListener_ = 0;
};

// The filter of the load dialog: "QReport file (*.QRP)|*.QRP".
QString QRLoadDialogFilter();

// What the printer asks for a preview. The base shows nothing.
class TQRPreviewInterfaceBase {
public:
    virtual ~TQRPreviewInterfaceBase();
    // The window shown; null when there is none (or, for ShowModal, when it
    // is gone again).
    virtual QWidget* Show(TQRPrinter& printer);
    virtual QWidget* ShowModal(TQRPrinter& printer);
};

class TQRStandardPreviewInterface : public TQRPreviewInterfaceBase {
public:
    // A maximised preview window, left open.
    QWidget* Show(TQRPrinter& printer) override;
    // A maximised, modal preview window; returns once it has closed.
    QWidget* ShowModal(TQRPrinter& printer) override;
};

// Shows the window maximised: over the free area of its screen, also where
// no window manager maximises it.
void ShowMaximizedOnScreen(QWidget* window);

// The preview-interface class in use: makes an instance.
using TQRPreviewInterfaceClass = std::function<std::unique_ptr<TQRPreviewInterfaceBase>()>;
TQRPreviewInterfaceClass& QRPreviewInterfaceClass();

// The start-up step: the standard preview is the class in use, and the
// printer's preview asks it for a window.
void InstallQRStandardPreview();

}  // namespace lum
