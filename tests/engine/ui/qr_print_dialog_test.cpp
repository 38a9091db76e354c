// The print dialog: what it asks the dialog service for, and what it reads
// back (the printer chosen, the range, and copies kept by the driver).
#include "engine/ui/qr_print_dialog.h"
#include "framework/system/printers.h"
#include "framework/system/scripted_services.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

namespace lum {
namespace {

// A printer that keeps copies itself, as some drivers do.
class TCopyingPrinter : public TPrinterDevice {
public:
    // A device that reports copy support at 300 dpi with one paper code. Pages are painted into a
    // QPicture in memory.
    explicit TCopyingPrinter(QString name) : name_(std::move(name)) {}
    QString Name() const override { return name_; }
    QSize Resolution() const override { return {300, 300}; }
    std::vector<int> SupportedPaperCodes() const override { return {9}; }
    std::vector<TPrinterBin> Bins() const override { return {}; }
    bool SupportsDuplex() const override { return false; }
    bool SupportsCopies() const override { return true; }

protected:
    // The painter begins on the picture when the document starts and ends on either EndDoc or
    // Abort.
    QPainter* DoBeginDoc(const QString&) override
    {
        painter_.begin(&sheet_);
        return &painter_;
    }
    void DoNewPage() override {}
    void DoEndDoc() override { painter_.end(); }
    void DoAbort() override { painter_.end(); }

private:
    QString name_;
    QPicture sheet_;
    QPainter painter_;
};

// A backend with two named printers, the first as default. Each device takes its name from the
// list at its index.
class TTwoPrinters : public TPrinterBackend {
public:
    QStringList PrinterNames() const override { return {"Front desk", "Back office"}; }
    int DefaultIndex() const override { return 0; }
    std::unique_ptr<TPrinterDevice> CreateDevice(int index) const override
    {
        return std::make_unique<TCopyingPrinter>(PrinterNames().value(index));
    }
};

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scope owns the services for the fixture's lifetime, and ui_ keeps a raw pointer for
        // queuing answers.
        auto services = std::make_unique<TScriptedUiServices>();
        ui_ = services.get();
        scope_ = std::make_unique<TUiScope>(std::move(services));
        printers_.SetBackend(std::make_unique<TTwoPrinters>());
        // The dialog gets pages 1 to 9 and only the page-number and warning options.
        dialog_.SetPrinters(&printers_);
        // What the report's printer setup asks for.
        dialog_.SetOptions({poPageNums, poWarning});
        dialog_.SetMinPage(1);
        dialog_.SetMaxPage(9);
        dialog_.SetFromPage(1);
        dialog_.SetToPage(9);
    }
    // Every answer a test queued must have been consumed by a dialog call.
    void TearDown() override { EXPECT_TRUE(ui_->AllAnswersUsed()); }

    // Builds a reply as the dialog service would return it, with collate always on.
    TPrintDialogData Answer(int copies, TPrintRange range = TPrintRange::AllPages, int from = 1, int to = 9,
                            int printer = 0) const
    {
        TPrintDialogData a;
        a.copies = copies;
        a.printRange = range;
        a.fromPage = from;
        a.toPage = to;
        a.printerIndex = printer;
        a.collate = true;
        return a;
    }

    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    TPrinters printers_;
    TQRPrintDialog dialog_;
};

TEST_F(PrintDialog, AsksForPageNumbersAndWarningOnlyWithTheCurrentValues)
{
    dialog_.SetCopies(2);
    // An empty answer stands for the user cancelling.
    ui_->QueuePrint(std::nullopt);
    EXPECT_FALSE(dialog_.Execute());
    ASSERT_EQ(ui_->PrintDialogs().size(), 1);
    const TPrintDialogData& asked = ui_->PrintDialogs()[0];
    // No selection button and no print-to-file box.
    EXPECT_EQ(asked.options, kPrintOptPageNums | kPrintOptWarning);
    EXPECT_EQ(asked.minPage, 1);
    EXPECT_EQ(asked.maxPage, 9);
    EXPECT_EQ(asked.copies, 2);
    EXPECT_EQ(asked.printerIndex, 0);
    // SetCopies also set the bound printer's count, before and independent of the answer.
    EXPECT_EQ(printers_.Printer().Copies(), 2) << "setting Copies sets the printer's count";
}

struct CopiesCase {
    const char* sentence;
    // SetCopies puts this count on the printer before the dialog runs.
    int printerCopies;  // what the printer keeps before the dialog
    int answered;       // what the dialog returns
    int expected;
};

const CopiesCase kCopiesCases[] = {
    {"a driver that keeps copies itself answers 1, and its count holds", 3, 1, 3},
    {"a count the dialog returns is taken", 3, 4, 4},
    {"one copy everywhere stays one", 1, 1, 1},
};

// Reuses the fixture's printers and dialog setup for each copies row.
class PrintDialogCopies : public PrintDialog, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(PrintDialogCopies, CopiesComeFromTheDialogOrTheDriver)
{
    const CopiesCase& c = GetParam();
    dialog_.SetCopies(c.printerCopies);
    ui_->QueuePrint(Answer(c.answered));
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_EQ(dialog_.Copies(), c.expected) << c.sentence;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogCopies, ::testing::ValuesIn(kCopiesCases),
                         test::NamedBy(&CopiesCase::sentence));

TEST_F(PrintDialog, ReadsBackTheRangeAndSwitchesToTheChosenPrinter)
{
    // Answers with pages 3 to 5, two copies and printer index 1.
    ui_->QueuePrint(Answer(2, TPrintRange::PageNums, 3, 5, 1));
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_EQ(dialog_.PrintRange(), TPrintRange::PageNums);
    EXPECT_EQ(dialog_.FromPage(), 3);
    EXPECT_EQ(dialog_.ToPage(), 5);
    EXPECT_TRUE(dialog_.Collate());
    EXPECT_EQ(dialog_.Copies(), 2);
    EXPECT_EQ(printers_.PrinterIndex(), 1);
    // The device name follows the index switch to the second printer.
    EXPECT_EQ(dialog_.DeviceName(), "Back office");
}

TEST_F(PrintDialog, CancelKeepsEverythingAndStillCloses)
{
    int shown = 0;
    int closed = 0;
    // Each handler counts its event, so a cancel can be shown to still fire OnShow and OnClose
    // once each.
    dialog_.OnShow = TNotifyEvent::FromFunction([&](TObject*) { ++shown; });
    dialog_.OnClose = TNotifyEvent::FromFunction([&](TObject*) { ++closed; });
    dialog_.SetCopies(2);
    ui_->QueuePrint(std::nullopt);
    EXPECT_FALSE(dialog_.Execute());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    // Copies, range, pages and printer index all keep their values from before the dialog.
    EXPECT_EQ(dialog_.Copies(), 2);
    EXPECT_EQ(dialog_.FromPage(), 1);
    EXPECT_EQ(dialog_.ToPage(), 9);
    EXPECT_EQ(dialog_.PrintRange(), TPrintRange::AllPages);
    EXPECT_EQ(printers_.PrinterIndex(), 0);
}

}  // namespace
}  // namespace lum
