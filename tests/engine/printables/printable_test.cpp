// The printable control base: alignment to the band, bounds while loading
// and otherwise, and the frame of the print contract.
#include "engine/printables/printable_editor.h"
#include "engine/printables/printable.h"
#include "engine/pages/printer.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

class PrintableTest : public ModelTest {
protected:
    // Creates the printable owned by form_ and parented to parent; parent may be nullptr, as in
    // NewPrintableDefaults.
    TQRPrintable* AddPrintable(TWinControl* parent, const QString& name = QStringLiteral("Printable1"))
    {
        auto* p = new TQRPrintable(form_.Get());
        p->SetName(name);
        p->SetParent(parent);
        return p;
    }
};

// One row of the alignment table: a 100-pixel-wide control on a band of bandWidth pixels, and the
// Left it must take.
struct AlignCase {
    const char* sentence;
    int bandWidth;
    TAlignment alignment;
    int expectedLeft;
};

// Right gives bandWidth - 100 (300 → 200, 301 → 201, 60 → -40). Centre gives (bandWidth - 100) / 2
// in integer division, which cuts toward zero: 201 / 2 = 100, 1 / 2 = 0, -39 / 2 = -19 rather than
// -20.
const AlignCase kAligns[] = {
    {"left on an even band", 300, taLeftJustify, 0},
    {"right on an even band", 300, taRightJustify, 200},
    {"centre on an even band", 300, taCenter, 100},
    {"left on an odd band", 301, taLeftJustify, 0},
    {"right on an odd band", 301, taRightJustify, 201},
    {"centre on an odd band cuts toward zero", 301, taCenter, 100},
    {"centre with one pixel to spare", 101, taCenter, 0},
    {"right on a band narrower than the control", 60, taRightJustify, -40},
    {"centre on a band narrower than the control cuts toward zero", 61, taCenter, -19},
};

TEST_F(PrintableTest, AlignToBandOnBandsOfEvenAndOddWidths)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    p->SetBounds(37, 5, 100, 20);
    // Each case turns AlignToBand off and puts Left back to 37 first. The check that follows then
    // shows that a new band width and alignment move nothing until AlignToBand is set.
    for (const AlignCase& c : kAligns) {
        p->SetAlignToBand(false);
        p->SetLeft(37);
        band->SetBounds(band->Left(), band->Top(), c.bandWidth, band->Height());
        p->SetAlignment(c.alignment);
        EXPECT_EQ(p->Left(), 37) << c.sentence << ": nothing moves without AlignToBand";
        p->SetAlignToBand(true);
        // The native Left is in tenths of a millimetre from 96-dpi pixels, for example 200 px →
        // 200 * 254 / 96 ≈ 529.17.
        EXPECT_EQ(p->Left(), c.expectedLeft) << c.sentence;
        // The size follows the pixels.
        EXPECT_NEAR(p->Size()->Native(TQRPrintableSize::kLeft), c.expectedLeft * 254 / 96.0, 1e-9) << c.sentence;
    }
}

TEST_F(PrintableTest, AlignToBandFollowsTheBandAndTheControl)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    band->SetBounds(band->Left(), band->Top(), 300, band->Height());
    TQRPrintable* p = AddPrintable(band);
    p->SetBounds(0, 0, 100, 20);
    p->SetAlignment(taRightJustify);
    p->SetAlignToBand(true);
    EXPECT_EQ(p->Left(), 200);
    // 300 - 50 = 250.
    p->SetWidth(50);  // a resize re-aligns
    EXPECT_EQ(p->Left(), 250);
    // The move to 10 is undone at once, because alignment keeps winning while AlignToBand is on.
    p->SetLeft(10);  // so does a move
    EXPECT_EQ(p->Left(), 250);
    band->SetBounds(band->Left(), band->Top(), 400, band->Height());
    // A notification other than kQRBandSizeChanged leaves the control alone even though the band
    // is now 400 wide. Only the size-changed code re-aligns it, to 400 - 50 = 350.
    p->BandNotify(band, 1);  // not a size change
    EXPECT_EQ(p->Left(), 250);
    p->BandNotify(band, kQRBandSizeChanged);
    EXPECT_EQ(p->Left(), 350);
}

// A printable whose parent is the report, not a band, keeps Left 40 under right or centre
// alignment; left alignment still moves it to 0.
TEST_F(PrintableTest, OnTheReportOnlyLeftAlignmentMoves)
{
    TQRPrintable* p = AddPrintable(report_);
    EXPECT_EQ(p->ParentReport(), report_);
    p->SetBounds(40, 50, 100, 20);
    for (TAlignment a : {taRightJustify, taCenter}) {
        p->SetAlignment(a);
        p->SetAlignToBand(true);
        EXPECT_EQ(p->Left(), 40) << a;
        p->SetAlignToBand(false);
    }
    p->SetAlignment(taLeftJustify);
    p->SetAlignToBand(true);
    EXPECT_EQ(p->Left(), 0);
}

// While csLoading is set, SetBounds only updates RememberedBounds, and a zero part never
// overwrites a stored one. 10,20,50,60 stays through 0,0,0,0, then 0,25,0,0 changes only the top,
// giving 10,25,50,60. Neither the real bounds nor Size change.
TEST_F(PrintableTest, BoundsWhileLoadingAreRememberedAndZerosDoNotOverwrite)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    p->SetBounds(1, 2, 30, 40);
    const double heightBefore = p->Size()->Native(TQRPrintableSize::kHeight);
    p->IncludeState(csLoading);
    p->SetBounds(10, 20, 50, 60);
    p->SetBounds(0, 0, 0, 0);
    p->SetBounds(0, 25, 0, 0);
    EXPECT_EQ(p->BoundsRect(), Bounds(1, 2, 30, 40));  // nothing applied yet
    EXPECT_EQ(p->RememberedBounds(), Bounds(10, 25, 50, 60));
    EXPECT_DOUBLE_EQ(p->Size()->Native(TQRPrintableSize::kHeight), heightBefore);
}

// Loaded takes a remembered value only where the current bound is still zero. Left 0 → 11 and
// width 0 → 33 are applied, while top 7 and height 9 stay. The new width is also written into
// Size: 33 * 254 / 96.
TEST_F(PrintableTest, LoadedAppliesRememberedBoundsOnlyWhereStillZero)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    p->SetBounds(0, 7, 0, 9);
    p->IncludeState(csLoading);
    p->SetBounds(11, 22, 33, 44);
    // The native values are set to match the current pixels (7 px → 7 * 254 / 96), so the size
    // Loaded applies first leaves top 7 and height 9 as they are.
    p->Size()->SetNative(TQRPrintableSize::kLeft, 0);  // no stored values: Loaded applies the size first
    p->Size()->SetNative(TQRPrintableSize::kTop, 7 * 254 / 96.0);
    p->Size()->SetNative(TQRPrintableSize::kWidth, 0);
    p->Size()->SetNative(TQRPrintableSize::kHeight, 9 * 254 / 96.0);
    p->Loaded();
    p->ExcludeState(csLoading);
    EXPECT_EQ(p->BoundsRect(), Bounds(11, 7, 33, 9));
    EXPECT_NEAR(p->Size()->Native(TQRPrintableSize::kWidth), 33 * 254 / 96.0, 1e-9);
}

// 25.4 mm is 254 native tenths, and 254 * 96 / 254 gives 96 pixels. The native value stays exactly
// 254 instead of being recomputed from the rounded pixels, and the report is marked modified.
TEST_F(PrintableTest, BoundsPushedBySizeApplyAndMarkTheReport)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    report_->SetModified(false);
    report_->SetUnits(TQRUnit::MM);
    p->Size()->SetLeft(25.4);
    EXPECT_EQ(p->Left(), 96);
    EXPECT_DOUBLE_EQ(p->Size()->Native(TQRPrintableSize::kLeft), 254);  // not written back from pixels
    EXPECT_TRUE(report_->Modified());
}

// Pixels become inches at 96 dpi: 48 / 96 = 0.5, 96 / 96 = 1, 192 / 96 = 2, 24 / 96 = 0.25.
TEST_F(PrintableTest, BoundsOtherwiseGoIntoSizeThroughPixels)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    report_->SetUnits(TQRUnit::Inches);
    p->SetBounds(48, 96, 192, 24);
    EXPECT_DOUBLE_EQ(p->Size()->Left(), 0.5);
    EXPECT_DOUBLE_EQ(p->Size()->Top(), 1);
    EXPECT_DOUBLE_EQ(p->Size()->Width(), 2);
    EXPECT_DOUBLE_EQ(p->Size()->Height(), 0.25);
    EXPECT_EQ(p->Size()->Units(), TQRUnit::Inches);  // the unit is put back
    // While the report prepares at design time, bounds are only remembered.
    report_->SetDesigning(true, false);
    report_->SetPreparing(true);
    p->SetBounds(1, 1, 1, 1);
    EXPECT_EQ(p->Left(), 48);
    // Ends preparing so the rest of the test's teardown sees an idle report.
    report_->SetPreparing(false);
}

// A new printable is 10 x 10 pixels, yet each of its four native entries starts at 20. That is not
// 10 px converted, which would be about 26.5.
TEST_F(PrintableTest, NewPrintableDefaults)
{
    TQRPrintable* p = AddPrintable(nullptr);
    EXPECT_EQ(p->Width(), 10);
    EXPECT_EQ(p->Height(), 10);
    EXPECT_EQ(p->Color(), clWhite);
    EXPECT_EQ(p->Alignment(), taLeftJustify);
    EXPECT_FALSE(p->AlignToBand());
    EXPECT_TRUE(p->Finished());
    EXPECT_FALSE(p->IsPrinting());
    EXPECT_EQ(p->GetEditorClass(), TQRPrintableEditor::StaticClass());
    EXPECT_TRUE(p->IsEnabled());
    p->SetEnabled(false);
    EXPECT_FALSE(p->IsEnabled());
    p->SetVisible(false);
    // SetEnabled(false) is overridden once the control is hidden: IsEnabled reports true again.
    EXPECT_TRUE(p->IsEnabled());  // a hidden control counts as enabled
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(p->Size()->Native(i), 20);
}

// Runs one page with the printable printed at (100, 200) and returns the page.
class PrintableFrameTest : public PrintableTest {
protected:
    // The native box is 100,50 with size 400 x 200, printed at offset (100, 200), so the frame
    // covers (200, 250) to (600, 450) tenths of a millimetre. Prepare comes before BeginDoc and
    // Print, and Unprepare after EndDoc. The printer is detached at the end because it is a local
    // that dies on return.
    QImage PrintPage(bool finalPass)
    {
        TQRBand* band = AddBand(QStringLiteral("Detail1"));
        TQRPrintable* p = AddPrintable(band);
        p->Size()->SetNative(TQRPrintableSize::kLeft, 100);
        p->Size()->SetNative(TQRPrintableSize::kTop, 50);
        p->Size()->SetNative(TQRPrintableSize::kWidth, 400);
        p->Size()->SetNative(TQRPrintableSize::kHeight, 200);
        p->Frame()->SetColor(clRed);
        p->Frame()->SetDrawTop(true);
        p->Frame()->SetDrawLeft(true);
        p->Frame()->SetDrawRight(true);
        p->Frame()->SetDrawBottom(true);

        TQRPrinter printer;
        report_->SetQRPrinter(&printer);
        report_->SetFinalPass(finalPass);
        p->Prepare();
        EXPECT_TRUE(p->IsPrinting());
        EXPECT_EQ(p->QRPrinter(), &printer);
        printer.BeginDoc();
        printer.NewPage();
        p->Print(100, 200);
        printer.EndDoc();
        p->Unprepare();
        EXPECT_FALSE(p->IsPrinting());
        report_->SetQRPrinter(nullptr);
        // A missing page gives a null image, which the callers assert against.
        std::unique_ptr<TMetafile> page = printer.GetPage(1);
        if (!page)
            return {};
        TImageCanvas canvas(page->Width(), page->Height());
        page->Draw(canvas, Rect(0, 0, page->Width(), page->Height()));
        return canvas.Image();
    }
    // Counts only pixels exactly equal to Qt::red.
    static int RedPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        return n;
    }
};

TEST_F(PrintableFrameTest, TheFrameIsDrawnOnTheFinalPass)
{
    const QImage image = PrintPage(true);
    ASSERT_FALSE(image.isNull());
    // The rectangle (200, 250) to (600, 450) tenths of a millimetre at 96 dpi.
    auto px = [](double native) { return RoundClamped(native * 96 / 254); };
    // px(400) = round(151.18) = 151 and px(250) = round(94.49) = 94, a point on the top edge.
    EXPECT_EQ(image.pixelColor(px(400), px(250)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(px(200), px(350)), QColor(Qt::red));
    // px(600) = round(226.77) = 227, so the right edge's last pixel column is 226.
    EXPECT_EQ(image.pixelColor(px(600) - 1, px(350)), QColor(Qt::red));
    // The middle of the box (151, 132) is not red, so only the outline is drawn, not a red fill.
    EXPECT_NE(image.pixelColor(px(400), px(350)), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(px(400), px(250) - 2), QColor(Qt::red));
}

TEST_F(PrintableFrameTest, APassThatIsNotFinalDrawsNoFrame)
{
    const QImage image = PrintPage(false);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(RedPixels(image), 0);
}

// clear() fills the canvas gray before each Paint, so any pixel Paint skips stays gray. The black
// pixels at (0,0), (3,0) and (39,3) are the corner marks.
TEST_F(PrintableTest, DesignPaintShowsCornerMarksAndTheFrame)
{
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    TQRPrintable* p = AddPrintable(band);
    p->SetBounds(0, 0, 40, 30);
    p->Frame()->SetDrawBottom(true);
    p->Frame()->SetColor(clBlue);
    TImageCanvas canvas(40, 30);
    auto clear = [&canvas] {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clGray);
        canvas.FillRect(Rect(0, 0, 40, 30));
    };
    clear();
    p->SetTransparent(false);
    p->Paint(canvas);
    QImage image = canvas.Image();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(39, 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));  // opaque: white fill
    EXPECT_EQ(image.pixelColor(20, 29), QColor(Qt::blue));   // frame at screen scale
    // Transparent: the fill is left out; while printing nothing is painted.
    p->SetTransparent(true);
    clear();
    p->Paint(canvas);
    EXPECT_EQ(canvas.Image().pixelColor(20, 10), ToQColor(clGray));
    // Prepare puts the control into printing, and Paint then draws nothing, not even the corner
    // marks. Unprepare ends that state again.
    p->Prepare();
    clear();
    p->Paint(canvas);
    EXPECT_EQ(canvas.Image().pixelColor(0, 0), ToQColor(clGray));
    p->Unprepare();
}

}  // namespace
}  // namespace lum
