// The progress window: it follows its printer in steps of 5 and cancels it.
#include "engine/ui/qr_progress_form.h"
#include "tests/engine/ui/preview_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(ProgressForm, ShowsWholeStepsOfFive)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    auto form = std::make_unique<TQRProgressForm>();
    form->SetQRPrinter(&printer);
    EXPECT_EQ(printer.Client(), form.get());
    EXPECT_EQ(form->windowTitle(), "Printing progress");

    // Each step gives the printer's progress and what the label and bar then show: the values move
    // in whole steps of five, so 3 shows 0 and 47 keeps the 45 shown before.
    const struct {
        int progress;
        const char* label;
        int bar;
    } steps[] = {
        {3, "0%  Completed", 0},    {45, "45%  Completed", 45},    {47, "45%  Completed", 45},
        {50, "50%  Completed", 50}, {100, "100%  Completed", 100},
    };
    for (const auto& s : steps) {
        printer.SetProgress(s.progress);
        // Pump lets the form handle the printer's progress notice before it is read.
        test::Pump();
        EXPECT_EQ(form->Info()->text(), s.label) << "progress " << s.progress;
        EXPECT_EQ(form->ProgressBar()->value(), s.bar) << "progress " << s.progress;
    }

    // Cancel on the form cancels the printer it follows.
    form->CancelButton()->click();
    EXPECT_TRUE(printer.Cancelled());
    // Destroying the form detaches it from the printer.
    form.reset();
    EXPECT_EQ(printer.Client(), nullptr);
}

}  // namespace
}  // namespace lum
