// A run, finished or broken off, leaves nothing of itself in what Save
// writes: captions, lines, fonts, bounds and sizes are as before.
#include "tests/engine/printables/text_printables_test_support.h"

namespace lum::texttest {
namespace {

enum class TEnd { Finished, Failed, Exported };

struct SaveCase {
    const char* name;
    TEnd end;
};

class SavedBytesTest : public TextRunTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    // Every text printable, each set up so that printing would change it
    // if the run left anything behind.
    void BuildReport()
    {
        // Amounts 1234.5, 7 and 2 sum to 1243.5, the total checked after a finished run. The long
        // region is stored whole despite its declared length of 10, so it must print in full. The
        // multi-line notes give the stretching field something to grow with.
        SalesTable({{1, "N", 1234.5, "2024-02-29", "one\ntwo\nthree"},
                    {2, "Northwestern territories", 7, "2024-03-01", "four"},
                    {3, "S", 2, "2024-03-02", "five\nsix"}});
        TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 50, false);
        auto* heading = Put<TQRLabel>(title, QStringLiteral("Heading"), 0, 0);
        heading->SetCaption(QStringLiteral("Sales"));
        heading->SetAutoSize(true);
        heading->SetAlignment(taCenter);
        // The handler changes the live font to size 9 and appends to the printed value. The saved
        // text must still say FontSize = 10, and a second run must print "Sales and more" rather
        // than that text appended twice.
        heading->OnPrint = TQRLabelOnPrintEvent::FromFunction([heading](TObject*, QString& value) {
            heading->Font()->SetSize(9);  // the handler may change the font
            value += QStringLiteral(" and more");
        });
        auto* sys = Put<TQRSysData>(title, QStringLiteral("Today"), 400, 0);
        sys->SetData(qrsDateTime);
        sys->SetAutoSize(true);
        sys->SetAlignment(taRightJustify);

        detail_ = AddBand(QStringLiteral("Detail"), rbDetail, 60, false);
        TQRDBText* region = Field(detail_, QStringLiteral("Region"), 0);
        region->SetAutoSize(true);
        region->SetAlignment(taRightJustify);
        Field(detail_, QStringLiteral("Amount"), 300, QStringLiteral("#,##0.00"));
        TQRDBText* notes = Field(detail_, QStringLiteral("Notes"), 500);
        notes->SetAutoStretch(true);
        // The middle line names no field of Sales, and the memo removes blank lines and stretches.
        // The band's layout can therefore change while printing.
        auto* letter = Put<TQRExprMemo>(detail_, QStringLiteral("Letter"), 700, 0, 200);
        letter->Lines()->SetStringList({"To {Sales.Region}", "{NOSUCH}", "due {Sales.Amount}"});
        letter->SetRemoveBlankLines(true);
        letter->SetAutoStretch(true);
        auto* memo = Put<TQRMemo>(detail_, QStringLiteral("Memo"), 0, 45, 100);
        memo->Lines()->SetStringList({"a long memo line that wraps", "and more", "and more still"});
        memo->SetAutoStretch(true);

        TQRBand* summary = AddBand(QStringLiteral("Summary"), rbSummary, 50, false);
        auto* total = Put<TQRExpr>(summary, QStringLiteral("Total"), 0, 0);
        total->SetExpression(QStringLiteral("SUM(Sales.Amount)"));
        total->SetAutoSize(true);
        total->SetAlignment(taRightJustify);
    }

    // Kept so the failing case can hook the detail band's AfterPrint.
    TQRBand* detail_ = nullptr;
};

TEST_P(SavedBytesTest, SavingAfterTheRunGivesTheBytesOfBefore)
{
    BuildReport();
    // Both forms are taken before any run and compared after it. The assert confirms the baseline
    // really records the size the print handler later changes.
    const QByteArray text = SaveAsText(form_.Get());
    const QByteArray binary = SaveAsBinary(form_.Get());
    ASSERT_TRUE(text.contains("FontSize = 10"));

    int prints = 0;
    switch (GetParam().end) {
    case TEnd::Finished: {
        const QStringList printed = Texts(Run());
        EXPECT_TRUE(printed.contains(QStringLiteral("Sales and more")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Northwestern territories")));
        EXPECT_TRUE(printed.contains(QStringLiteral("1243.5")));
        break;
    }
    case TEnd::Failed:
        // The run breaks off on the second detail print, after one row has printed and with the
        // band in mid-stretch.
        detail_->AfterPrint = TQRBandAfterPrintEvent::FromFunction([&](TObject*, bool) {
            if (++prints == 2)
                throw EQRError(QStringLiteral("broken row"));
        });
        // A fresh printer is wired in by hand, since CreateReport is called directly here rather
        // than through Run().
        printer_ = std::make_unique<TQRPrinter>();
        report_->SetQRPrinter(printer_.get());
        EXPECT_THROW(report_->CreateReport(false), EQRError);
        // The printer and the throwing handler are detached before saving, so the second run below
        // is not broken off again.
        report_->SetQRPrinter(nullptr);
        detail_->AfterPrint.Clear();
        break;
    case TEnd::Exported: {
        TTextOutFilter filter;
        report_->ExportToFilter(&filter);
        EXPECT_NE(filter.Find(QStringLiteral("Northwestern territories")), nullptr);
        break;
    }
    }
    // The text form is compared as QString so a mismatch is shown as readable text.
    EXPECT_EQ(QString::fromUtf8(SaveAsText(form_.Get())), QString::fromUtf8(text));
    EXPECT_EQ(SaveAsBinary(form_.Get()), binary);

    // And a second run prints as the first would have.
    const QStringList again = Texts(Run());
    EXPECT_EQ(again.first(), QStringLiteral("Sales and more"));
    EXPECT_EQ(QString::fromUtf8(SaveAsText(form_.Get())), QString::fromUtf8(text));
}

// The name generator makes the test names finished, failed and exported.
INSTANTIATE_TEST_SUITE_P(TextPrintables, SavedBytesTest,
                         ::testing::Values(SaveCase{"finished", TEnd::Finished}, SaveCase{"failed", TEnd::Failed},
                                           SaveCase{"exported", TEnd::Exported}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });


// A control that takes its parent's font gets that font only when loading
// ends; its stored bounds must already be in place then.
TEST_F(TextRunTest, LoadingKeepsTheBoundsOfControlsThatFollowTheParentFont)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 60, false);
    auto* label = Put<TQRLabel>(detail, QStringLiteral("Fixed"), 120, 5, 220);
    label->SetCaption(QStringLiteral("right"));
    label->SetAlignment(taRightJustify);
    auto* sized = Put<TQRLabel>(detail, QStringLiteral("Sized"), 400, 5, 50);
    sized->SetCaption(QStringLiteral("grows to its text"));
    sized->SetAutoSize(true);
    // This precondition must hold, or the test would not cover a control that takes its font from
    // its parent.
    ASSERT_TRUE(label->ParentFont());
    const QByteArray saved = SaveAsText(form_.Get());

    TOwned<TForm> again(new TForm(nullptr));
    LoadFromText(saved, again.Get());
    auto* loaded = dynamic_cast<TQRLabel*>(again->FindComponent(QStringLiteral("Fixed")));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::tuple(loaded->Left(), loaded->Top(), loaded->Width()), std::tuple(120, 5, 220));
    // Compares the stored native width, not only the pixel width, with what the first form held.
    EXPECT_DOUBLE_EQ(loaded->Size()->Native(TQRPrintableSize::kWidth), label->Size()->Native(TQRPrintableSize::kWidth))
        << "what a save writes keeps the stored width";
}

}  // namespace
}  // namespace lum::texttest
