// The report's printer setup hands the page orientation to the print dialog
// and takes the chosen one back, turning the page with it.
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/controls/form.h"
#include "framework/system/scripted_services.h"

#include <gtest/gtest.h>

#include <optional>

namespace lum {
namespace {

TEST(PrinterSetupOrientation, TheDialogShowsAndReturnsThePageOrientation)
{
    // Each case names a starting orientation, the dialog's answer (none when the user cancels) and
    // the orientation the page must have afterwards; the sentence labels any failure through
    // SCOPED_TRACE.
    const struct Case {
        const char* sentence;
        TPrinterOrientation start;
        std::optional<TPrinterOrientation> chosen;  // nullopt: cancelled
        TPrinterOrientation after;
    } cases[] = {
        {"portrait turned to landscape", poPortrait, poLandscape, poLandscape},
        {"landscape turned to portrait", poLandscape, poPortrait, poPortrait},
        {"portrait kept", poPortrait, poPortrait, poPortrait},
        {"a cancel keeps landscape", poLandscape, std::nullopt, poLandscape},
        {"a cancel keeps portrait", poPortrait, std::nullopt, poPortrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // A fresh form and report per case, so no orientation carries over from the case before.
        TForm form(nullptr);
        auto* report = new TQReport(&form);
        report->SetParent(&form);
        TQRPage& page = *report->Page();
        page.SetPaperSize(TQRPaperSize::A4);
        page.SetOrientation(c.start);
        // The page's native width and length are read before the dialog, so they can be compared
        // once the orientation may have changed.
        const double width = page.Native(TQRPage::kWidth);
        const double length = page.Native(TQRPage::kLength);

        auto ui = std::make_unique<TScriptedUiServices>();
        TScriptedUiServices& scripted = *ui;
        TUiScope scope(std::move(ui));
        std::optional<TPrintDialogData> answer;
        // A cancelled dialog is scripted by queueing an empty answer; otherwise the answer carries
        // the chosen orientation and one copy.
        if (c.chosen) {
            answer.emplace();
            answer->orientation = *c.chosen;
            answer->copies = 1;
        }
        scripted.QueuePrint(answer);

        // PrinterSetup reports true only when the dialog returned an answer, even when the chosen
        // orientation equals the old one.
        EXPECT_EQ(report->PrinterSetup(), c.chosen.has_value());
        ASSERT_EQ(scripted.PrintDialogs().size(), 1);
        // The dialog must have been opened once, showing the page's orientation from before the
        // call.
        EXPECT_EQ(scripted.PrintDialogs()[0].orientation, c.start);
        EXPECT_EQ(page.Orientation(), c.after);
        EXPECT_EQ(page.PaperSize(), TQRPaperSize::A4);
        // A paper from the table lies the other way round once turned.
        if (c.after == c.start) {
            // An unchanged orientation, as in "portrait kept", leaves both dimensions as they
            // were.
            EXPECT_DOUBLE_EQ(page.Native(TQRPage::kWidth), width);
            EXPECT_DOUBLE_EQ(page.Native(TQRPage::kLength), length);
        } else {
            // A turned A4 page swaps them: the former length is now the width, and the former
            // width the length.
            EXPECT_DOUBLE_EQ(page.Native(TQRPage::kWidth), length);
            EXPECT_DOUBLE_EQ(page.Native(TQRPage::kLength), width);
        }
    }
}

}  // namespace
}  // namespace lum
