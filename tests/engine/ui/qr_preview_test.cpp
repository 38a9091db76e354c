// The preview control: zoom arithmetic for fit and width, layout of the page
// picture, printer binding, and pages appearing while generation runs.
#include "engine/ui/qr_preview.h"
#include "tests/engine/ui/preview_test_support.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::GeneratePages;
using test::Pump;

// A view whose client area is exactly its size.
std::unique_ptr<TQRPreview> MakePreview(int width, int height)
{
    // Without a frame, the client area equals the widget size, which the zoom test asserts before
    // relying on it.
    auto preview = std::make_unique<TQRPreview>();
    preview->setFrameShape(QFrame::NoFrame);
    preview->resize(width, height);
    return preview;
}

// One row per window and printer setting. fitZoom and widthZoom are the values ZoomToFit and
// ZoomToWidth must produce for it.
struct ZoomCase {
    const char* sentence;
    bool withPrinter;
    TPrinterOrientation orientation;
    int clientWidth;
    int clientHeight;
    int fitZoom;
    int widthZoom;
};

// An A4 page is 794 x 1123 screen pixels.
const ZoomCase kZoomCases[] = {
    {"a wide window fits an upright page by its height", true, poPortrait, 800, 600, 51, 91},
    {"a tall window fits an upright page by its height still", true, poPortrait, 1000, 1400, 118, 113},
    {"a turned page in a wide window fits by its width", true, poLandscape, 800, 600, 68, 64},
    {"without a printer the letter-sized stand-in and the factor 95 are used", false, poPortrait, 400, 300, 102, 176},
};

// Each row of kZoomCases runs as its own test.
class PreviewZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(PreviewZoom, FitAndWidthFollowTheClientArea)
{
    const ZoomCase& c = GetParam();
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    // The orientation is set before the printer is bound, so the page the preview measures is
    // already turned.
    printer.SetOrientation(c.orientation);
    auto preview = MakePreview(c.clientWidth, c.clientHeight);
    // Rows without a printer leave the preview unbound, so it measures its own letter-sized page.
    if (c.withPrinter)
        preview->SetQRPrinter(&printer);
    ASSERT_EQ(preview->ClientWidth(), c.clientWidth);

    preview->ZoomToFit();
    EXPECT_EQ(preview->Zoom(), c.fitZoom) << c.sentence;
    EXPECT_EQ(preview->ZoomState(), qrZoomToFit);
    // The picture carries the same zoom as the view, so the two stay in step.
    EXPECT_EQ(preview->PreviewImage()->Zoom(), c.fitZoom);
    preview->ZoomToWidth();
    EXPECT_EQ(preview->Zoom(), c.widthZoom) << c.sentence;
    EXPECT_EQ(preview->ZoomState(), qrZoomToWidth);
}

// NamedBy turns each row's sentence into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewZoom, ::testing::ValuesIn(kZoomCases), test::NamedBy(&ZoomCase::sentence));

TEST(Preview, ZoomAcceptsTwoToTwoThousandAndLeavesTheFitModes)
{
    auto preview = MakePreview(800, 600);
    preview->ZoomToWidth();
    const int widthZoom = preview->Zoom();
    // 1, 0 and -5 lie below the lower bound of 2, and 2001 lies above 2000. Each is ignored and
    // leaves both the value and the width mode.
    for (int refused : {1, 0, -5, 2001}) {
        preview->SetZoom(refused);
        EXPECT_EQ(preview->Zoom(), widthZoom) << "zoom " << refused;
        EXPECT_EQ(preview->ZoomState(), qrZoomToWidth) << "a refused zoom keeps the mode";
    }
    // Both bounds are accepted, and any accepted value switches the mode to qrZoomOther.
    for (int accepted : {2, 2000, 150}) {
        preview->SetZoom(accepted);
        EXPECT_EQ(preview->Zoom(), accepted);
        EXPECT_EQ(preview->ZoomState(), qrZoomOther);
    }
}

TEST(Preview, PictureSizeAndPlaceFollowTheZoom)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    auto preview = MakePreview(800, 600);
    preview->SetQRPrinter(&printer);
    // Shown so that layout runs and the picture gets real geometry.
    preview->show();
    const struct {
        int zoom;
        QRect geometry;  // in the view
    } cases[] = {
        {50, QRect(200, 18, 401, 565)},  // smaller than the view: centred
        {200, QRect(0, 0, 1591, 2249)},  // larger: at the top left
    };
    for (const auto& c : cases) {
        preview->SetZoom(c.zoom);
        Pump();
        EXPECT_EQ(preview->PreviewImage()->geometry(), c.geometry) << "zoom " << c.zoom;
    }
    // The view is scrolled down before the zoom changes, to see the scroll position reset.
    preview->verticalScrollBar()->setValue(300);
    preview->SetZoom(190);
    EXPECT_EQ(preview->verticalScrollBar()->value(), 0) << "a new zoom starts at the top";
}

TEST(Preview, PictureWithoutPrinterUsesTheStandInPage)
{
    auto preview = MakePreview(1000, 1000);
    preview->SetZoom(100);
    // Without a printer, zoom 100 gives the letter page plus a 4-pixel border.
    EXPECT_EQ(preview->PreviewImage()->size(), QSize(220, 283));  // 215.9 + 4, 279.4 + 4
}

TEST(Preview, ResizingReappliesTheZoomMode)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    auto preview = MakePreview(800, 600);
    preview->SetQRPrinter(&printer);
    preview->show();

    // Width mode is re-applied on resize. At 1000 x 1400 it gives 113, the same as the second
    // kZoomCases row.
    preview->ZoomToWidth();
    preview->resize(1000, 1400);
    Pump();
    EXPECT_EQ(preview->Zoom(), 113);
    preview->ZoomToFit();
    preview->resize(800, 600);
    Pump();
    // Fit mode at 800 x 600 gives 51, matching the first kZoomCases row.
    EXPECT_EQ(preview->Zoom(), 51);
    preview->SetZoom(77);
    preview->resize(1000, 1400);
    Pump();
    EXPECT_EQ(preview->Zoom(), 77) << "an explicit zoom stays";
}

TEST(Preview, BindingMakesThePreviewThePrintersClientAndLetsTheOldOneGo)
{
    test::TPdfPrinters printers;
    TQRPrinter first(&printers.printers);
    TQRPrinter second(&printers.printers);
    // Passing false leaves the run open, so the first printer is still generating when it gets
    // bound.
    GeneratePages(first, 2, false);  // still generating
    int afterPreview = 0;
    first.OnAfterPreview = TNotifyEvent::FromFunction([&](TObject*) { ++afterPreview; });

    auto preview = MakePreview(400, 400);
    preview->SetQRPrinter(&first);
    EXPECT_EQ(first.Client(), preview.get());
    EXPECT_TRUE(first.ShowingPreview());

    // Rebinding releases the first printer: it loses its client and preview flag, its run is
    // cancelled, and OnAfterPreview fires once.
    preview->SetQRPrinter(&second);
    EXPECT_EQ(first.Client(), nullptr);
    EXPECT_FALSE(first.ShowingPreview());
    EXPECT_TRUE(first.Cancelled()) << "a run nobody watches any more stops";
    EXPECT_EQ(afterPreview, 1);
    EXPECT_EQ(second.Client(), preview.get());
    EXPECT_TRUE(second.ShowingPreview());

    // Destroying the preview unbinds the second printer in the same way.
    preview.reset();
    EXPECT_EQ(second.Client(), nullptr);
    EXPECT_FALSE(second.ShowingPreview());
}

TEST(Preview, APrinterFreedFirstIsForgotten)
{
    auto preview = MakePreview(400, 400);
    {
        test::TPdfPrinters printers;
        TQRPrinter printer(&printers.printers);
        GeneratePages(printer, 1);
        preview->SetQRPrinter(&printer);
    }
    EXPECT_EQ(preview->QRPrinter(), nullptr);
    preview->SetPageNumber(1);
    preview->ZoomToWidth();
    // 176 is the width zoom of the unbound preview in a 400-wide view, as in the fourth kZoomCases
    // row.
    EXPECT_EQ(preview->Zoom(), 176) << "the stand-in page once the printer is gone";
}

TEST(Preview, PageNumberIgnoresPagesThatAreNotThere)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    GeneratePages(printer, 3);
    auto preview = MakePreview(400, 400);
    preview->SetQRPrinter(&printer);
    ASSERT_TRUE(preview->PreviewImage()->ImageOK());

    const struct {
        int request;
        int shown;
    } steps[] = {{2, 2}, {0, 2}, {4, 2}, {-1, 2}, {3, 3}, {1, 1}};
    for (const auto& s : steps) {
        preview->SetPageNumber(s.request);
        EXPECT_EQ(preview->PageNumber(), s.shown) << "request " << s.request;
        EXPECT_EQ(preview->PreviewImage()->PageImage()->Data(), printer.GetPage(s.shown)->Data());
    }
}

TEST(Preview, FirstPageAppearsZoomedToWidthWhileGenerationContinues)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    auto preview = MakePreview(800, 600);
    preview->SetQRPrinter(&printer);
    // An explicit zoom is set before any page exists. The first page still replaces it with width
    // mode.
    preview->SetZoom(100);
    std::vector<int> announced;
    preview->OnPageAvailable = TQRPageAvailableEvent::FromFunction([&](TQRPreview*, int n) { announced.push_back(n); });

    GeneratePages(printer, 2, false);  // page 1 is stored, page 2 is being drawn
    // The page arrives as a queued notice, so nothing changes until Pump delivers it.
    EXPECT_FALSE(preview->PreviewImage()->ImageOK()) << "nothing before the notice is handled";
    Pump();
    EXPECT_EQ(printer.Status(), mpBusy);
    ASSERT_TRUE(preview->PreviewImage()->ImageOK());
    EXPECT_EQ(preview->PreviewImage()->PageImage()->Data(), printer.GetPage(1)->Data());
    EXPECT_EQ(preview->ZoomState(), qrZoomToWidth);
    // 91 is the width zoom for 800 x 600 with a bound portrait page, as in the first kZoomCases
    // row.
    EXPECT_EQ(preview->Zoom(), 91);
    EXPECT_EQ(announced, std::vector<int>{1});

    // Later pages leave the zoom the user chose.
    preview->SetZoom(60);
    // EndDoc completes page 2, whose notice keeps the user's zoom of 60.
    printer.EndDoc();
    Pump();
    EXPECT_EQ(preview->Zoom(), 60);
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
}

TEST(Preview, ProgressNoticesReachTheHandler)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    auto preview = MakePreview(400, 400);
    preview->SetQRPrinter(&printer);
    std::vector<int> seen;
    preview->OnProgressUpdate = TQRProgressUpdateEvent::FromFunction([&](TQRPreview*, int p) { seen.push_back(p); });
    // Progress values are queued and reach the handler in the order set, after Pump.
    for (int p : {3, 40, 100})
        printer.SetProgress(p);
    Pump();
    EXPECT_EQ(seen, (std::vector<int>{3, 40, 100}));
}

TEST(PreviewImage, PaintsThePageInsideAFrameWithAShadow)
{
    test::TPdfPrinters printers;
    TQRPrinter printer(&printers.printers);
    // GeneratePages draws the pages that the green probe expects in the middle.
    GeneratePages(printer, 2);
    auto preview = MakePreview(800, 600);
    preview->SetQRPrinter(&printer);
    preview->SetPageNumber(2);
    preview->SetZoom(50);
    TQRPreviewImage* image = preview->PreviewImage();
    const QImage shot = image->grab().toImage();
    const int w = shot.width();
    const int h = shot.height();
    // At zoom 50 the picture is 401 x 565, the same size the layout test expects.
    ASSERT_EQ(QSize(w, h), QSize(401, 565));

    const struct {
        const char* what;
        QPoint at;
        QColor color;
    } probes[] = {
        {"the page's own drawing in the middle", {w / 2, h / 2}, QColor(0, 255, 0)},
        {"white paper around it", {20, 20}, Qt::white},
        {"the outline's top-left corner", {1, 1}, Qt::black},
        {"the outline's left edge", {1, h / 2}, Qt::black},
        {"the shadow on the right", {w - 2, h / 2}, Qt::black},
        {"the shadow at the bottom", {w / 2, h - 2}, Qt::black},
    };
    // rgb() drops alpha, so only the colour channels are compared.
    for (const auto& p : probes)
        EXPECT_EQ(shot.pixelColor(p.at).rgb(), p.color.rgb()) << p.what;
}

}  // namespace
}  // namespace lum
