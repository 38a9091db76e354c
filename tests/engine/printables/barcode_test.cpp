// TQRBarcode as a user sees it: each kind's design look painted offscreen
// and read back (by zbarimg, or by the bar decoder for POSTNET and the
// marks), the outline of a text that codes nothing, the canvas left as it
// was, and printing into stored pages: a data-bound EAN-13 padded and
// checked, nothing on paper for a text that codes nothing, and Text and the
// bounds untouched by a run.
#include "engine/printables/barcode.h"
#include "engine/printables/barcode_layout.h"
#include "framework/graphics/painter_canvas.h"

#include "tests/engine/generate/generator_test_support.h"
#include "tests/engine/printables/bar_decoder.h"
#include "tests/engine/printables/drawing_capture.h"
#include "tests/support/barcode_reader.h"

#include <gtest/gtest.h>

#include <QImage>

namespace lum {
namespace {

// The control painted with a white margin of 30 pixels around it, the
// quiet space a reader wants.
QImage DesignLook(TQRBarcode& barcode)
{
    // The canvas is exactly the control's size and is filled white before Paint, so every pixel
    // the control leaves alone matches the white margin added below.
    TImageCanvas canvas(barcode.Width(), barcode.Height());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, barcode.Width(), barcode.Height()));
    barcode.Paint(canvas);
    const QImage look = canvas.Image();
    // The output is 60 pixels wider and taller, and each pixel is copied shifted by (30, 30),
    // which leaves a 30-pixel white band on all four sides; a 420 x 80 control gives a 480 x 140
    // image.
    QImage out(barcode.Width() + 60, barcode.Height() + 60, QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < look.height(); ++y)
        for (int x = 0; x < look.width(); ++x)
            out.setPixel(x + 30, y + 30, look.pixel(x, y));
    return out;
}

// Runs of columns holding a pixel of colour, each as the box of its pixels.
std::vector<TRect> BarsIn(const QImage& image, QRgb colour)
{
    // Each column is scanned for its first and last pixel of the colour. A column with none ends
    // the current run, and a column with some either opens a new box or widens the last one.
    std::vector<TRect> bars;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == colour) {
                if (top < 0)
                    top = y;
                bottom = y + 1;
            }
        }
        // A column without the colour closes the run, so two bars with even one empty column
        // between them come out as two boxes.
        if (top < 0) {
            inBar = false;
            continue;
        }
        // Inside a run the right edge moves to x + 1, and top and bottom take the extremes over
        // all the run's columns. Columns 5 and 6 holding rows 10..19 and 12..29 give Rect(5, 10,
        // 7, 30).
        if (!inBar)
            bars.push_back(Rect(x, top, x + 1, bottom));
        else
            bars.back() =
                Rect(bars.back().Left, std::min(bars.back().Top, top), x + 1, std::max(bars.back().Bottom, bottom));
        inBar = true;
    }
    return bars;
}

// One row of the zbarimg table: the kind and text set on the control, the size it is painted at,
// and the single line the reader must answer.
struct TDecodeCase {
    TBarCodeType type;
    const char* text;
    int width;
    int height;
    const char* read;  // what zbarimg answers
};

// The rows show what the reader reports: Code 39 comes back in upper case, and an odd-length
// Interleaved 2 of 5 gains a leading zero. ITF-14, EAN-13 and EAN-8 given short input come back
// longer, and EAN reads as EAN-13 or EAN-8 by its text's length.
const TDecodeCase kDecodeCases[] = {
    {Code39, "Lumeno-7", 420, 80, "CODE-39:LUMENO-7"},
    {Code39, "12", 100, 60, "CODE-39:12"},
    {Interleaved2Of5, "123", 200, 60, "I2/5:0123"},
    {ITF14, "123456789012", 420, 80, "I2/5:01234567890128"},
    {EAN13, "400638133393", 339, 120, "EAN-13:4006381333931"},
    {EAN, "9780306406157", 339, 120, "EAN-13:9780306406157"},
    {EAN8, "9638507", 243, 100, "EAN-8:96385074"},
    {EAN, "73513537", 243, 100, "EAN-8:73513537"},
};

TEST(Barcode, EachKindsDesignLookReadsBackAsItsText)
{
    // Without the reader the test is skipped, not failed, so a machine lacking the tool passes it
    // silently.
    if (!test::BarcodeReaderAvailable())
        GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed: the design looks are not read back";
    for (const TDecodeCase& c : kDecodeCases) {
        // Each case builds a fresh control with no owner, so nothing set for one kind carries over
        // to the next.
        TQRBarcode barcode(nullptr);
        barcode.SetBounds(0, 0, c.width, c.height);
        barcode.SetBarCodeType(c.type);
        barcode.SetText(QString::fromLatin1(c.text));
        // A missing answer stops the whole test through ASSERT_TRUE. A wrong symbol, or more than
        // one symbol, fails only that case and names its text.
        const std::optional<QStringList> read = test::ReadBarcodes(DesignLook(barcode));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, QStringList{QString::fromLatin1(c.read)}) << c.text;
    }
}

TEST(Barcode, PostnetAndMarksDesignLooksReadBackFromTheirBars)
{
    struct TCase {
        TBarCodeType type;
        const char* text;
        const char* digits;  // POSTNET digits with the check digit
        char mark;
    };
    // The FIM rows pass an empty or an arbitrary text and expect the mark from the kind alone; a
    // mark of 0 marks the POSTNET rows, which are checked by their digits instead.
    const TCase cases[] = {
        {PostNet, "12345", "123455", 0},
        {PostNetZipPlus4, "55555-1237", "5555512372", 0},
        {Postnet11, "12345678901", "123456789014", 0},
        {FIMA, "", nullptr, 'A'},
        {FIMB, "ignored", nullptr, 'B'},
        {FIMC, "", nullptr, 'C'},
    };
    for (const TCase& c : cases) {
        TQRBarcode barcode(nullptr);
        barcode.SetBounds(0, 0, 300, 70);
        barcode.SetBarCodeType(c.type);
        barcode.SetText(QString::fromLatin1(c.text));
        // Navy bars let BarsIn pick the code out by exact colour; the white margin and background
        // never match it.
        barcode.SetBarColor(clNavy);
        const std::vector<TRect> bars = BarsIn(DesignLook(barcode), ToQColor(clNavy).rgb());
        // A null digits pointer sends the case to the FIM decoder, and the failure message then
        // names the kind rather than the empty text.
        if (c.digits) {
            EXPECT_EQ(bartest::DecodePostnet(bars), QString::fromLatin1(c.digits)) << c.text;
        } else {
            EXPECT_EQ(bartest::DecodeFim(bars), c.mark) << c.type;
        }
    }
}

TEST(Barcode, ATextThatCodesNothingShowsTheOutlineInBarColor)
{
    // No kind is set, so the control's default kind applies to this text.
    TQRBarcode barcode(nullptr);
    barcode.SetBounds(0, 0, 100, 30);
    barcode.SetText(QStringLiteral("123456"));  // 13 * 6 + 44 > 100
    barcode.SetBarColor(clRed);
    TImageCanvas canvas(100, 30);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 100, 30));
    barcode.Paint(canvas);
    const QImage image = canvas.Image();
    // Three probes on the left, right and top edges must be red, and the centre must stay white:
    // an outline, not a filled box.
    EXPECT_EQ(image.pixelColor(0, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::white));
    barcode.SetText(QStringLiteral("12"));
    // A second, fresh canvas is used, so the red outline from the first paint cannot be what is
    // read back.
    TImageCanvas coded(100, 30);
    barcode.Paint(coded);
    EXPECT_NE(coded.Image().pixelColor(0, 15), QColor(Qt::red));  // the leading margin
}

TEST(Barcode, DrawingLeavesTheCanvasPenBrushAndFontAsTheyWere)
{
    // The same text is drawn under three kinds, and the failure message names the kind whose
    // drawing left the canvas changed.
    for (TBarCodeType type : {Code39, EAN13, PostNet}) {
        TQRBarcode barcode(nullptr);
        barcode.SetBounds(0, 0, 339, 100);
        barcode.SetBarCodeType(type);
        barcode.SetText(QStringLiteral("400638133393"));
        TImageCanvas canvas(339, 100);
        // Pen, brush, font and text alignment are each set to values unlikely to be what a barcode
        // paints with, so any change that is not undone shows as a mismatch afterwards.
        canvas.Pen()->SetColor(clLime);
        canvas.Pen()->SetWidth(3);
        canvas.Brush()->SetColor(clAqua);
        canvas.Brush()->SetStyle(bsDiagCross);
        canvas.Font()->SetName(QStringLiteral("Courier New"));
        canvas.Font()->SetHeight(31);
        canvas.Font()->SetColor(clPurple);
        canvas.SetTextAlign(textalign::kRight);
        barcode.Paint(canvas);
        EXPECT_EQ(canvas.Pen()->Color(), clLime) << type;
        EXPECT_EQ(canvas.Pen()->Width(), 3);
        EXPECT_EQ(canvas.Brush()->Color(), clAqua);
        EXPECT_EQ(canvas.Brush()->Style(), bsDiagCross);
        EXPECT_EQ(canvas.Font()->Name(), QStringLiteral("Courier New"));
        EXPECT_EQ(canvas.Font()->Height(), 31);
        EXPECT_EQ(canvas.Font()->Color(), clPurple);
        EXPECT_EQ(canvas.TextAlign(), textalign::kRight);
    }
}

// ---------------------------------------------------------------- printing

class BarcodePrinting : public gentest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // The detail band is 300 high, enough for the 120-high control placed at (100, 20) in it.
        band_ = AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
        barcode_ = new TQRBarcode(form_.Get());
        barcode_->SetName(QStringLiteral("Barcode1"));
        barcode_->SetParent(band_);
        barcode_->SetBounds(100, 20, 339, 120);
    }
    std::vector<drawtest::TDrawing> Run()
    {
        // Generate prints the report into printer_'s stored pages, and PageDrawings lists what was
        // drawn there in order.
        Generate();
        return drawtest::PageDrawings(*printer_);
    }
    // The fills inside the control's box on the page (the band has its own).
    static std::vector<drawtest::TDrawing> FillsIn(const std::vector<drawtest::TDrawing>& drawings, const TRect& box)
    {
        // Only fills wholly inside the box are kept, so the band's larger fill is left out while
        // the control's background and bars stay.
        std::vector<drawtest::TDrawing> out;
        for (const drawtest::TDrawing& d : drawtest::OfKind(drawings, QStringLiteral("fill")))
            if (d.rect.Left >= box.Left && d.rect.Top >= box.Top && d.rect.Right <= box.Right &&
                d.rect.Bottom <= box.Bottom)
                out.push_back(d);
        return out;
    }
    static QString Texts(const std::vector<drawtest::TDrawing>& drawings)
    {
        // Every text drawing is joined in drawing order, so the digits printed under all records
        // compare as one string.
        QString out;
        for (const drawtest::TDrawing& d : drawtest::OfKind(drawings, QStringLiteral("text")))
            out += d.text;
        return out;
    }
    TQRBand* band_ = nullptr;
    TQRBarcode* barcode_ = nullptr;
};

TEST_F(BarcodePrinting, ADataBoundEan13IsPaddedWithZerosAndGetsItsCheckDigit)
{
    TTable* people = PeopleTable({{123, QStringLiteral("N"), QStringLiteral("Oslo"), QStringLiteral("Ann")},
                                  {393, QStringLiteral("S"), QStringLiteral("Rome"), QStringLiteral("Bo")}});
    report_->SetDataSet(people);
    barcode_->SetBarCodeType(EAN13);
    // Binding the control to Id makes each record print its own value, and the values 123 and 393
    // are shorter than the twelve digits EAN-13 takes.
    barcode_->SetDataSet(people);
    barcode_->SetDataField(QStringLiteral("Id"));
    const std::vector<drawtest::TDrawing> drawings = Run();
    // 000000000123 gets 6; 000000000393 gets 3.
    EXPECT_EQ(Texts(drawings), QStringLiteral("0000000001236") + QStringLiteral("0000000003933"));
    EXPECT_EQ(barcode_->Text(), QStringLiteral("12"));  // printing never writes Text
}

TEST_F(BarcodePrinting, PrintsIntoTheDeviceRectangleWithoutMovingTheControl)
{
    barcode_->SetBarCodeType(Code39);
    barcode_->SetText(QStringLiteral("12"));
    const TRect before = barcode_->BoundsRect();
    const std::vector<drawtest::TDrawing> drawings = Run();
    const std::vector<drawtest::TDrawing> fills = FillsIn(drawings, Rect(150, 120, 489, 240));
    // The band at (50, 100), the control at (100, 20): the page's pixels
    // are tenths of a millimetre and the screen is 254 dpi here.
    ASSERT_FALSE(fills.empty());
    // The first fill is the white background over the whole device box, and each later fill is a
    // black bar.
    EXPECT_EQ(fills.front().rect, Rect(150, 120, 489, 240));
    EXPECT_EQ(fills.front().color, clWhite);
    // The expected bars come from the same layout function fed the same kind, text and device box
    // at 254 pixels per inch on both axes. The fills must be exactly these bars, in this order,
    // after the background.
    const TBarcodeLayout expected =
        QRBarcodeLayout(Code39, QStringLiteral("12"), Rect(150, 120, 489, 240), 254, 254, true);
    ASSERT_EQ(fills.size(), expected.bars.size() + 1);
    for (size_t i = 0; i < expected.bars.size(); ++i) {
        EXPECT_EQ(fills[i + 1].rect, expected.bars[i]);
        EXPECT_EQ(fills[i + 1].color, clBlack);
    }
    // Printing works in page coordinates, so the control's own bounds are the same after the run.
    EXPECT_EQ(barcode_->BoundsRect(), before);
    EXPECT_TRUE(drawtest::OfKind(drawings, QStringLiteral("rectangle")).empty());  // no frame
}

TEST_F(BarcodePrinting, ATextThatCodesNothingPrintsNothing)
{
    // These three texts are expected to code nothing: one with a comma, an empty one, and one of
    // forty digits.
    const char* texts[] = {"12,3", "", "1234567890123456789012345678901234567890"};
    for (const char* text : texts) {
        barcode_->SetText(QString::fromLatin1(text));
        // The non-empty texts are tried as Code 39 and the empty one as EAN-13.
        barcode_->SetBarCodeType(text[0] ? Code39 : EAN13);
        // Each pass gets a new printer, so its drawings are read from pages of its own and not
        // added to the previous text's.
        printer_ = std::make_unique<TQRPrinter>();
        const std::vector<drawtest::TDrawing> drawings = Run();
        EXPECT_TRUE(FillsIn(drawings, Rect(150, 120, 489, 240)).empty()) << text;
        EXPECT_TRUE(drawtest::OfKind(drawings, QStringLiteral("rectangle")).empty()) << text;
    }
}

}  // namespace
}  // namespace lum
