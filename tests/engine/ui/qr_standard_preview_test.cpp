// The preview window: paging by buttons and keys, the status texts and the
// progress steps, which commands are offered when, save and export by the
// dialog's choice, loading a saved report, printing, and closing.
#include "engine/errors.h"
#include "engine/model/engine_texts.h"
#include "engine/pages/page_list.h"
#include "engine/ui/preview_export.h"
#include "engine/ui/qr_standard_preview.h"
#include "framework/core/scoped_override.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/scripted_services.h"
#include "tests/engine/ui/preview_test_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace lum {
namespace {

using test::GeneratePages;
using test::Pump;

// The report's side of the notices: records what it was sent.
class TMaster : public QObject {
public:
    // The user event types received, in the order they came.
    std::vector<int> messages;
    bool event(QEvent* e) override
    {
        // Only event types in the user range are recorded; every event still passes to the base
        // handling.
        if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser)
            messages.push_back(static_cast<int>(e->type()));
        return QObject::event(e);
    }
};

// The filter library as the preview sees it: two filters, and a record of
// every export asked for.
class TRecordingExporter : public TQRPreviewExporter {
public:
    struct Call {
        int index;
        QString fileName;
        TQRPrinter* printer;
    };
    // Not owned: it points at the fixture's exports_ vector.
    std::vector<Call>* calls;
    explicit TRecordingExporter(std::vector<Call>* c) : calls(c) {}
    QString SaveDialogFilter() const override
    {
        // The saved-report filter comes first, so dialog index 1 saves the pages, and indexes 2
        // and 3 reach this exporter as filters 0 and 1.
        return QRSavedReportDialogFilter() + "|Text (*.TXT)|*.TXT|Comma separated (*.CSV)|*.CSV";
    }
    void Export(int index, const QString& fileName, TQRPrinter& printer) override
    {
        // Records the call instead of writing a file, which is why an export here leaves no file
        // behind.
        calls->push_back({index, fileName, &printer});
    }
};

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only a key press is sent, with no release; the press alone is what drives paging and closing
    // in these tests.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

int PdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Counts page objects by their "/Type /Page" marker, the negative lookahead skipping "/Pages"
    // tree nodes; -1 means the file could not be opened. A two-page print gives 2.
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

class StandardPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted services stay installed for the whole test through scope_; ui_ keeps a raw
        // pointer to them so the test can queue answers and read what was asked.
        auto services = std::make_unique<TScriptedUiServices>();
        ui_ = services.get();
        scope_ = std::make_unique<TUiScope>(std::move(services));
        // The recording exporter replaces the program's own, which is kept in previousExporter_
        // and restored in TearDown.
        previousExporter_ = SetQRPreviewExporter(std::make_unique<TRecordingExporter>(&exports_));
        printer_ = std::make_unique<TQRPrinter>(&printers_.printers);
    }
    void TearDown() override
    {
        // QPointer turns null when the window has already freed itself, and deleting null does
        // nothing.
        delete window_.data();
        SetQRPreviewExporter(std::move(previousExporter_));
        // Every queued dialog or message answer must have been used, so a test cannot pass while a
        // dialog it expected never opened.
        EXPECT_TRUE(ui_->AllAnswersUsed());
    }

    TQRStandardPreview* Open()
    {
        // The window is shown at a fixed 800 by 600, and events are pumped so the layout and the
        // first page are in place before the test looks.
        window_ = new TQRStandardPreview(printer_.get());
        window_->resize(800, 600);
        window_->show();
        Pump();
        return window_.data();
    }
    // Every file a test names lives in the printers' own folder.
    QString Temp(const QString& name) const { return printers_.folder.path() + "/" + name; }
    // A saved report of count pages, made by another printer.
    QString SavedReport(int count)
    {
        // A separate printer, so saving leaves printer_ untouched; the file name carries the
        // count, e.g. saved2.QRP.
        TQRPrinter other(&printers_.printers);
        GeneratePages(other, count);
        const QString file = Temp(QStringLiteral("saved%1.QRP").arg(count));
        other.Save(file);
        return file;
    }
    QStringList PrintedFiles() const
    {
        // Prints land in the "printed" subfolder of the test folder; only the .pdf files there are
        // listed.
        QDir dir(printers_.folder.path() + "/printed");
        QStringList files;
        for (const QString& name : dir.entryList({"*.pdf"}, QDir::Files))
            files << dir.filePath(name);
        return files;
    }

    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    std::vector<TRecordingExporter::Call> exports_;
    std::unique_ptr<TQRPreviewExporter> previousExporter_;
    test::TPdfPrinters printers_;
    std::unique_ptr<TQRPrinter> printer_;
    QPointer<TQRStandardPreview> window_;
};

// One paging action with the page number expected after it; the sentence labels any failure.
struct PagingStep {
    const char* sentence;
    std::function<void(TQRStandardPreview&)> act;
    int page;
};

TEST_F(StandardPreview, PagesByButtonsAndKeys)
{
    GeneratePages(*printer_, 4);
    TQRStandardPreview* w = Open();
    EXPECT_EQ(w->StatusText(1), "Page 1 of 4");

    // Wraps a window accessor that returns an action into a step that triggers that action.
    auto button = [](QAction* (TQRStandardPreview::*which)() const) {
        return [which](TQRStandardPreview& p) { (p.*which)()->trigger(); };
    };
    // Keys go to the page view, which has the focus, and reach the window.
    auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](TQRStandardPreview& p) { SendKey(p.QRPreview(), k, m); };
    };
    // The steps run in order on one window, so each starts on the page the one before left: Next
    // from page 4 stays on 4, then Previous reaches 3.
    const PagingStep steps[] = {
        {"Previous on the first page stays", button(&TQRStandardPreview::PreviousPage), 1},
        {"Next goes on", button(&TQRStandardPreview::NextPage), 2},
        {"Last goes to the end", button(&TQRStandardPreview::LastPage), 4},
        {"Next on the last page stays", button(&TQRStandardPreview::NextPage), 4},
        {"Previous goes back", button(&TQRStandardPreview::PreviousPage), 3},
        {"First goes to the start", button(&TQRStandardPreview::FirstPage), 1},
        {"Page Down is the next page", key(Qt::Key_PageDown), 2},
        {"Page Up is the previous page", key(Qt::Key_PageUp), 1},
        {"Ctrl+Page Down is the last page", key(Qt::Key_PageDown, Qt::ControlModifier), 4},
        {"Page Down on the last page stays", key(Qt::Key_PageDown), 4},
        {"Ctrl+Page Up is the first page", key(Qt::Key_PageUp, Qt::ControlModifier), 1},
        {"End is the last page", key(Qt::Key_End), 4},
        {"Home is the first page", key(Qt::Key_Home), 1},
    };
    for (const PagingStep& s : steps) {
        s.act(*w);
        EXPECT_EQ(w->QRPreview()->PageNumber(), s.page) << s.sentence;
        EXPECT_EQ(w->StatusText(1), QStringLiteral("Page %1 of 4").arg(s.page)) << s.sentence;
        // The image shown must be the printer's very page, not just a matching status text.
        EXPECT_EQ(w->QRPreview()->PreviewImage()->PageImage()->Data(), printer_->GetPage(s.page)->Data())
            << s.sentence;
    }
}

TEST_F(StandardPreview, ZoomButtonsSetTheModes)
{
    GeneratePages(*printer_, 1);
    TQRStandardPreview* w = Open();
    // Zoom to width is the checked mode when the window opens.
    EXPECT_TRUE(w->ZoomToWidth()->isChecked()) << "zoom to width is down at the start";
    // 100% sets a fixed zoom, reported as the "other" state rather than as a fit mode.
    w->Zoom100()->trigger();
    EXPECT_EQ(w->QRPreview()->Zoom(), 100);
    EXPECT_EQ(w->QRPreview()->ZoomState(), qrZoomOther);
    w->ZoomFit()->trigger();
    EXPECT_EQ(w->QRPreview()->ZoomState(), qrZoomToFit);
    w->ZoomToWidth()->trigger();
    EXPECT_EQ(w->QRPreview()->ZoomState(), qrZoomToWidth);
    EXPECT_EQ(w->ZoomToWidth()->toolTip(), "Zoom to width");
}

TEST_F(StandardPreview, ProgressMovesInStepsOfFiveAndClearsAtTheEnds)
{
    // The run is left open (false); EndDoc ends it at the end of the test.
    GeneratePages(*printer_, 1, false);
    TQRStandardPreview* w = Open();
    // The shown text moves only at 5 or more and when it differs from the shown value by at least
    // 5: 7 keeps 5%, 14 keeps 10%, 16 shows 16%; 100 and values below 5 clear it.
    const struct {
        int progress;
        const char* shown;
    } steps[] = {
        {3, ""}, {5, "5%"}, {7, "5%"}, {10, "10%"}, {14, "10%"}, {16, "16%"},
        {100, ""}, {4, ""}, {5, "5%"}, {0, ""},
    };
    for (const auto& s : steps) {
        printer_->SetProgress(s.progress);
        Pump();
        EXPECT_EQ(w->StatusText(0), s.shown) << "progress " << s.progress;
    }
    // The open run is ended, so the printer finishes its document before the fixture tears down.
    printer_->EndDoc();
    Pump();
}

TEST_F(StandardPreview, CommandsOfStoredPagesWaitForTheEndOfTheRun)
{
    int setups = 0;
    // The report's printer-setup handler only counts its calls, which shows that the window's
    // command goes through it.
    printer_->OnPrintSetup = TEvent<bool(TObject*)>::FromFunction([&](TObject*) { ++setups; return true; });
    GeneratePages(*printer_, 2, false);
    TQRStandardPreview* w = Open();
    // With the run still open, the page in progress already counts toward the total.
    EXPECT_EQ(w->StatusText(1), "Page 1 of 2") << "the page being drawn counts";
    // Print, setup, save and load act on stored pages, so they stay disabled until the run ends.
    for (QAction* a : {w->Print(), w->PrintSetup(), w->SaveReport(), w->LoadReport()})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    printer_->EndDoc();
    Pump();
    for (QAction* a : {w->Print(), w->PrintSetup(), w->SaveReport(), w->LoadReport()})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    w->PrintSetup()->trigger();
    EXPECT_EQ(setups, 1) << "printer setup is the report's";
}

TEST_F(StandardPreview, OpenedOnFinishedPagesOffersPrintAtOnce)
{
    GeneratePages(*printer_, 2);
    TQRStandardPreview* w = Open();
    EXPECT_TRUE(w->Print()->isEnabled());
    EXPECT_TRUE(w->SaveReport()->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Print Preview");
    EXPECT_EQ(w->QRPreview()->ZoomState(), qrZoomToWidth) << "as the button that is down says";
    // Zoom to width leaves the page image narrower than the view's client area.
    EXPECT_LT(w->QRPreview()->PreviewImage()->width(), w->QRPreview()->ClientWidth());
}

TEST_F(StandardPreview, PrintWaitsWhileTheReportIsStillGenerating)
{
    GeneratePages(*printer_, 2, false);
    TQRStandardPreview* w = Open();
    // A print asked for during generation produces no file yet.
    w->PrintClick();
    EXPECT_TRUE(PrintedFiles().isEmpty());
    printer_->EndDoc();
    Pump();
    // Once the run has ended, one print writes a single PDF with both pages.
    w->Print()->trigger();
    ASSERT_EQ(PrintedFiles().size(), 1);
    EXPECT_EQ(PdfPageCount(PrintedFiles()[0]), 2);
}

// Without a printer the pages go into a PDF file: the status bar says which.
TEST_F(StandardPreview, TextsFollowTheLanguageInForceAtOnce)
{
    GeneratePages(*printer_, 2);
    TQRStandardPreview* w = Open();
    // The default English texts come first.
    EXPECT_EQ(w->windowTitle(), "Print Preview");
    EXPECT_EQ(w->NextPage()->text(), ">");
    EXPECT_EQ(w->NextPage()->toolTip(), "Next page");
    EXPECT_EQ(w->SaveReport()->text(), "Save");
    EXPECT_EQ(w->Exit()->text(), "&Close");
    EXPECT_EQ(w->StatusText(1), "Page 1 of 2");
    {
        // Another language: each text is its number.
        TScopedOverride<TQRTextLookup> language(QRTextLookup(), [](int id) { return QString::number(id); });
        // Open windows re-read every text at once when they are told the texts changed.
        QRTextsChanged();
        EXPECT_EQ(w->windowTitle(), "33900");
        EXPECT_EQ(w->NextPage()->text(), "33911");
        EXPECT_EQ(w->NextPage()->toolTip(), "33912");
        EXPECT_EQ(w->NextPage()->statusTip(), "33912");
        EXPECT_EQ(w->SaveReport()->text(), "33919");
        EXPECT_EQ(w->Exit()->text(), "33923");
        // The status text is built from two looked-up words placed around the two page numbers.
        EXPECT_EQ(w->StatusText(1), "33924 1 33925 2");
    }
    // The override has ended, so this notice brings back the default texts.
    QRTextsChanged();
    EXPECT_EQ(w->ZoomFit()->toolTip(), "Zoom to fit");
    EXPECT_EQ(w->StatusText(1), "Page 1 of 2");
    // A closed window hears of no change any more.
    delete window_.data();
    QRTextsChanged();
}

TEST_F(StandardPreview, PrintSaysWhereThePagesWent)
{
    GeneratePages(*printer_, 2);
    TQRStandardPreview* w = Open();
    // Status field 2 stays empty until this window prints or saves.
    EXPECT_EQ(w->StatusText(2), QString());

    // Another job ending is not this window's print.
    TPdfPrinterDevice other(Temp(QStringLiteral("other")), QStringLiteral("PDF file"), 72);
    other.BeginDoc(QStringLiteral("Elsewhere"));
    other.EndDoc();
    EXPECT_EQ(w->StatusText(2), QString());

    w->Print()->trigger();
    ASSERT_EQ(PrintedFiles().size(), 1);
    // After printing, field 2 names the PDF file the pages went to.
    EXPECT_EQ(w->StatusText(2), QStringLiteral("Printed to ") + PrintedFiles()[0]);
    EXPECT_EQ(w->StatusText(1), "Page 1 of 2") << "the page position stays";
}

// One save choice: the 1-based filter index picked in the dialog, and what the window should then
// do with the pages.
struct SaveCase {
    const char* sentence;
    int filterIndex;
    int exportIndex;  // -1: saved as a saved report
};

const SaveCase kSaveCases[] = {
    {"the first type saves the pages", 1, -1},
    {"the second type is the library's first filter", 2, 0},
    {"the third type is the library's second filter", 3, 1},
};

// Shares the preview fixture and runs once for each SaveCase.
class StandardPreviewSave : public StandardPreview, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(StandardPreviewSave, DialogIndexChoosesSaveOrFilter)
{
    const SaveCase& c = GetParam();
    GeneratePages(*printer_, 3);
    TQRStandardPreview* w = Open();
    const QString file = Temp("out.any");
    // The scripted dialog accepts, naming the file and the chosen filter index.
    ui_->QueueSaveFile({true, file, c.filterIndex});
    w->SaveReport()->trigger();

    ASSERT_EQ(ui_->SaveDialogs().size(), 1);
    const TFileDialogOptions& asked = ui_->SaveDialogs()[0];
    EXPECT_EQ(asked.title, "Save report");
    EXPECT_EQ(asked.defaultExt, "QRP");
    // The dialog's filter is the exporter's own, with the saved-report type in front.
    EXPECT_EQ(asked.filter, "QReport file(*.QRP)|*.QRP|Text (*.TXT)|*.TXT|Comma separated (*.CSV)|*.CSV");
    if (c.exportIndex < 0) {
        EXPECT_TRUE(exports_.empty()) << c.sentence;
        // The file is read back to show that all three pages were stored.
        TQRPageList saved;
        saved.LoadFromFile(file);
        EXPECT_EQ(saved.PageCount(), 3) << c.sentence;
    } else {
        ASSERT_EQ(exports_.size(), 1u) << c.sentence;
        EXPECT_EQ(exports_[0].index, c.exportIndex) << c.sentence;
        EXPECT_EQ(exports_[0].fileName, file);
        // The export gets the preview's own printer, so it sees the same pages.
        EXPECT_EQ(exports_[0].printer, printer_.get());
        EXPECT_FALSE(QFile::exists(file)) << "an export does not save pages";
    }
    // Both roads report the chosen file name in status field 2.
    EXPECT_EQ(w->StatusText(2), QStringLiteral("Saved to ") + file) << "the user learns where it went";
}

// An export that fails says nothing of a place: the error is shown instead.
TEST_F(StandardPreview, AFailedExportClaimsNoPlace)
{
    class TFailingExporter : public TQRPreviewExporter {
    public:
        QString SaveDialogFilter() const override { return QRSavedReportDialogFilter() + "|Text (*.TXT)|*.TXT"; }
        // Throws instead of writing, as a full disk would.
        void Export(int, const QString&, TQRPrinter&) override { throw EQRError(QStringLiteral("disk full")); }
    };
    // The fixture puts the program's exporter back at its end.
    const auto recording = SetQRPreviewExporter(std::make_unique<TFailingExporter>());
    GeneratePages(*printer_, 1);
    TQRStandardPreview* w = Open();
    // Index 2 picks the failing filter, and the error box gets an OK answer.
    ui_->QueueSaveFile({true, Temp("out.TXT"), 2});
    ui_->QueueMessageResult(IDOK);
    w->SaveReport()->trigger();
    EXPECT_EQ(w->StatusText(2), QString());
    ASSERT_EQ(ui_->Messages().size(), 1);
    // The error message carries the exporter's own text.
    EXPECT_TRUE(ui_->Messages()[0].text.contains(QStringLiteral("disk full")));
}

// Each case is named by its sentence.
INSTANTIATE_TEST_SUITE_P(Cases, StandardPreviewSave, ::testing::ValuesIn(kSaveCases), test::NamedBy(&SaveCase::sentence));

// An output the report's run reads is refused on both roads of Save: the
// pages and every filter; nothing is written and the user is told why.
TEST_P(StandardPreviewSave, AnOutputTheRunReadsIsRefused)
{
    const SaveCase& c = GetParam();
    GeneratePages(*printer_, 3);
    const QString file = Temp("report.LMT");
    std::vector<QString> asked;
    // The check refuses only the report's own file and gives the reason as text; an empty string
    // accepts the file.
    printer_->OnCheckOutput = [&asked, file](const QString& fileName) {
        asked.push_back(fileName);
        return fileName == file ? fileName + QStringLiteral(" is the report") : QString();
    };
    TQRStandardPreview* w = Open();
    ui_->QueueSaveFile({true, file, c.filterIndex});
    ui_->QueueMessageResult(IDOK);
    w->SaveReport()->trigger();

    // The check is asked exactly once, with the chosen file, whatever filter was picked.
    EXPECT_EQ(asked, std::vector<QString>{file}) << c.sentence;
    ASSERT_EQ(ui_->Messages().size(), 1) << c.sentence;
    EXPECT_EQ(ui_->Messages()[0].text, file + " is the report");
    EXPECT_TRUE(exports_.empty()) << c.sentence;
    EXPECT_FALSE(QFile::exists(file)) << c.sentence;
}

TEST_F(StandardPreview, LoadingASavedReportShowsItsPagesAndDisablesPrinterSetup)
{
    // Gives the report a printer-setup handler that accepts without doing anything.
    printer_->OnPrintSetup = TEvent<bool(TObject*)>::FromFunction([](TObject*) { return true; });
    const QString saved = SavedReport(2);
    TQRStandardPreview* w = Open();
    // The pages are generated after the window opened, and the pump lets the window catch up.
    GeneratePages(*printer_, 4);
    Pump();
    // Moving to page 2 shows that a loaded report starts again on page 1.
    w->NextPage()->trigger();
    ASSERT_TRUE(w->PrintSetup()->isEnabled()) << "a finished run offers printer setup";

    // The open dialog accepts with the two-page file saved by another printer.
    ui_->QueueOpenFile({true, saved, 1});
    w->LoadReport()->trigger();
    ASSERT_EQ(ui_->OpenDialogs().size(), 1);
    EXPECT_EQ(ui_->OpenDialogs()[0].title, "Load report");
    EXPECT_EQ(ui_->OpenDialogs()[0].filter, "QReport file (*.QRP)|*.QRP");
    EXPECT_EQ(w->StatusText(1), "Page 1 of 2");
    // printer_ now holds the loaded pages, and the view shows the first of them.
    EXPECT_EQ(w->QRPreview()->PreviewImage()->PageImage()->Data(), printer_->GetPage(1)->Data());
    EXPECT_EQ(test::PageColor(1), clRed);
    // Printer setup is off for a loaded report, while print stays available.
    EXPECT_FALSE(w->PrintSetup()->isEnabled());
    EXPECT_TRUE(w->Print()->isEnabled());

    // Only its own pages can be saved again.
    const QString again = Temp("again.QRP");
    ui_->QueueSaveFile({true, again, 1});
    w->SaveReport()->trigger();
    // A loaded report offers only the saved-report type when it is saved again.
    EXPECT_EQ(ui_->SaveDialogs().back().filter, "QReport file(*.QRP)|*.QRP");
    TQRPageList copy;
    copy.LoadFromFile(again);
    EXPECT_EQ(copy.PageCount(), 2);

    // The window and the print are named for the loaded file.
    EXPECT_EQ(w->windowTitle(), "saved2");

    // And printing prints them straight away.
    w->Print()->trigger();
    // The print goes straight out, as saved2.pdf, with the two loaded pages.
    ASSERT_EQ(PrintedFiles().size(), 1);
    EXPECT_EQ(PdfPageCount(PrintedFiles()[0]), 2);
    EXPECT_EQ(QFileInfo(PrintedFiles()[0]).fileName(), "saved2.pdf");
}

TEST_F(StandardPreview, LoadingAMissingFileSaysSoAndKeepsThePages)
{
    GeneratePages(*printer_, 3);
    TQRStandardPreview* w = Open();
    // A file that does not exist; the error message that follows is answered with OK.
    ui_->QueueOpenFile({true, Temp("nowhere.QRP"), 1});
    ui_->QueueMessageResult(IDOK);
    w->LoadReport()->trigger();
    ASSERT_EQ(ui_->Messages().size(), 1);
    EXPECT_EQ(ui_->Messages()[0].text, "File does not exist");
    // The failed load leaves the generated pages, their count and the status text as they were.
    EXPECT_EQ(printer_->PageCount(), 3);
    EXPECT_FALSE(printer_->ReportLoaded());
    EXPECT_EQ(w->StatusText(1), "Page 1 of 3");
}

TEST_F(StandardPreview, LoadingACorruptFileShowsTheErrorAndKeepsThePages)
{
    GeneratePages(*printer_, 3);
    const QString broken = Temp("broken.QRP");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file of filler bytes that is not a saved report.
    f.write(QByteArray(300, '\x07'));
    f.close();
    TQRStandardPreview* w = Open();
    ui_->QueueOpenFile({true, broken, 1});
    ui_->QueueMessageResult(IDOK);
    w->LoadReport()->trigger();
    ASSERT_EQ(ui_->Messages().size(), 1);
    // Only that some error text is shown is checked, not its wording.
    EXPECT_FALSE(ui_->Messages()[0].text.isEmpty());
    EXPECT_EQ(printer_->PageCount(), 3);
    EXPECT_EQ(w->StatusText(1), "Page 1 of 3");
}

TEST_F(StandardPreview, ClosingTellsTheReportAndFreesTheWindow)
{
    TMaster master;
    // TMaster receives the printer's notices, here the closing notice.
    printer_->SetMaster(&master);
    printer_->SetTitle("Customers");
    GeneratePages(*printer_, 1);
    TQRStandardPreview* w = Open();
    // The report's title becomes the window title.
    EXPECT_EQ(w->windowTitle(), "Customers");
    EXPECT_TRUE(printer_->ShowingPreview());
    // Escape pressed in the page view closes the window.
    SendKey(w->QRPreview(), Qt::Key_Escape);
    // The window frees itself by a deferred delete, and the flush makes that happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    // Exactly one notice reaches the report: the preview-closed message.
    EXPECT_EQ(master.messages, std::vector<int>{kQRPreviewClosedMessage});
    EXPECT_FALSE(printer_->ShowingPreview());
    EXPECT_EQ(printer_->Client(), nullptr);
}

TEST_F(StandardPreview, ThePrintersPreviewOpensTheStandardWindow)
{
    // After the install, the printer's Preview opens a standard preview window.
    InstallQRStandardPreview();
    GeneratePages(*printer_, 2);
    printer_->Preview();
    TQRStandardPreview* shown = nullptr;
    // The shown window is found among the top-level widgets by the printer it follows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<TQRStandardPreview*>(top); p && p->QRPrinter() == printer_.get())
            shown = p;
    }
    ASSERT_NE(shown, nullptr);
    // Handed to window_ so that TearDown deletes it.
    window_ = shown;
    EXPECT_TRUE(shown->isVisible());
    // The window opens maximised, and the printer reports to its page view.
    EXPECT_TRUE(shown->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(shown->StatusText(1), "Page 1 of 2");
    EXPECT_EQ(printer_->Client(), shown->QRPreview());

    // The base class shows nothing.
    TQRPreviewInterfaceBase none;
    // The base interface returns null instead of a window.
    EXPECT_EQ(none.Show(*printer_), nullptr);
}

// The window of the test below, opened in a process whose screen is larger
// than the window used to be: it prints its size with its frame and the
// screen's free area.
int OpenPreviewAndTellItsSize()
{
    // The four numbers go to stdout on one line for the parent to split, and the window is deleted
    // before returning 0.
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    GeneratePages(printer, 1);
    QWidget* window = TQRStandardPreviewInterface().Show(printer);
    Pump();
    const QRect shown = window->frameGeometry();
    const QRect free = window->screen()->availableGeometry();
    std::printf("%d %d %d %d\n", shown.width(), shown.height(), free.width(), free.height());
    delete window;
    return 0;
}
// Registered at static initialisation, so the parent can start this program again under the name
// "open-preview".
const bool kPreviewChild = test::RegisterChild("open-preview", &OpenPreviewAndTellItsSize);

// On an X server without a window manager nobody maximises the window: it
// still opens over the whole screen, which is larger than it used to be.
TEST(StandardPreviewWindow, OpensOverTheFreeAreaOfItsScreen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // Skipped, not failed, when xvfb-run is missing.
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run (package xvfb) is not installed";
    // The child must have been registered before it can be started.
    ASSERT_TRUE(kPreviewChild);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must use the X11 platform to draw on the virtual X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X11 platform's own libraries keep memory for the whole process.
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LUM_SOURCE_DIR "/tests/lsan.supp"));
    child.setProcessEnvironment(env);
    // xvfb-run -a picks a free display number, and -s passes the server one 1600 by 1000 screen at
    // 24-bit depth; the child runs this same test binary with the arguments that select
    // open-preview.
    child.start(xvfb, QStringList{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                                  QCoreApplication::applicationFilePath()}
                          + test::ChildArguments("open-preview"));
    // Up to 60 seconds for the server, the window and the child's exit.
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // simplified() removes the trailing newline and repeated spaces, so the line splits into
    // exactly four numbers.
    const QStringList sizes = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    ASSERT_EQ(sizes.size(), 4) << sizes.join(' ').toStdString();
    // 1600 confirms the child saw the screen it was given.
    EXPECT_EQ(sizes[2].toInt(), 1600) << "the screen the child was given";
    // The frame must fill the free area both ways.
    EXPECT_EQ(sizes[0].toInt(), sizes[2].toInt()) << "width";
    EXPECT_EQ(sizes[1].toInt(), sizes[3].toInt()) << "height";
}

}  // namespace
}  // namespace lum
