// The document filters' common part: where the texts and boxes that the
// printables report go (their block, their band, the page), how tall a text
// block is, how shapes become boxes and lines, and the image-file helpers.
#include "engine/model/bands.h"
#include "engine/model/frame.h"
#include "export/ks_document_filter.h"
#include "framework/controls/form.h"
#include "framework/core/atomic_file_set.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/jpeg_image.h"
#include "tests/export/ks_pdf_test_support.h"
#include "tests/export/shape_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {

// Writes each text and box as a line of its own, so a test reads where
// they went and in which order.
class TRecordingDocumentFilter : public TKsQRDocumentFilter {
    LUM_OBJECT(TRecordingDocumentFilter, TKsQRDocumentFilter)
public:
    using TKsQRDocumentFilter::TKsQRDocumentFilter;
    QString GetExtension() const override { return QStringLiteral("rec"); }
    // Each text becomes a line "text <original text>", so a test can read the order in which texts
    // were output.
    void TextOutput(const TKsQrTextRec& rec) override { Put("text " + rec.OriginalText.toUtf8() + '\n'); }
    // Each box becomes "box left top width height fill|nofill sides". The colour is ColorToRGB
    // printed as six hex digits, so yellow reads 00ffff and red 0000ff.
    void WriteBox(const TKsRect& r, TColor color, bool filled, const TQRFrame* frame) override
    {
        // Sides are the drawn frame sides in the order T, R, B, L, followed by " w" and the frame
        // width. With a frame but no sides drawn, this leaves two spaces before w, as in
        // "fill00ffff  w1".
        QString sides;
        if (frame) {
            sides += frame->DrawTop() ? QStringLiteral("T") : QString();
            sides += frame->DrawRight() ? QStringLiteral("R") : QString();
            sides += frame->DrawBottom() ? QStringLiteral("B") : QString();
            sides += frame->DrawLeft() ? QStringLiteral("L") : QString();
            sides += QStringLiteral(" w") + QString::number(frame->Width());
        }
        Put(QStringLiteral("box %1 %2 %3 %4 %5 %6\n")
                .arg(r.Left)
                .arg(r.Top)
                .arg(r.Width)
                .arg(r.Height)
                .arg(filled ? QStringLiteral("fill%1").arg(ColorToRGB(color), 6, 16, QLatin1Char('0'))
                            : QStringLiteral("nofill"))
                .arg(sides)
                .toUtf8());
    }
    // Page content goes into a byte array instead of a stream, so tests compare or clear it
    // directly.
    void WritePageContent(const QByteArray& piece) override { page += piece; }

    QByteArray page;
};

LUM_REGISTER(TRecordingDocumentFilter)
LUM_REGISTER(TTestShapePrintable, Prop("Shape", &Self::Shape, &Self::SetShape), Prop("Pen", &Self::Pen, &Self::SetPen),
             Prop("Brush", &Self::Brush, &Self::SetBrush))

namespace {

// Without a report the filter's units are the page's own (tenths of a
// millimetre), so boxes read as the printables were placed.
class DocumentFilter : public ::testing::Test {
protected:
    // Each test starts the filter with the Arial 10 font, and TearDown finishes it.
    void SetUp() override
    {
        font_.SetName(QStringLiteral("Arial"));
        font_.SetSize(10);
        form_.Reset(new TForm(nullptr));
        filter_.Start(2100, 2970, &font_);
    }
    void TearDown() override { filter_.Finish(); }

    TQRBand* AddBand(TColor color)
    {
        auto* band = new TQRBand(form_.Get());
        band->SetColor(color);
        // Bands are 1900 wide and 200 long. This is the "1900 200" seen in the band boxes below.
        band->Size()->SetNativeWidth(1900);
        band->Size()->SetNativeLength(200);
        return band;
    }
    template <class T = TQRPrintable>
    T* AddPrintable(TWinControl* parent, double left, double top, double width, double height)
    {
        auto* p = new T(form_.Get());
        if (parent)
            p->SetParent(parent);
        // Printables start out transparent, so a plain one writes no box of its own. The
        // block-height test turns this off.
        p->SetTransparent(true);
        p->Size()->SetNative(TQRPrintableSize::kLeft, left);
        p->Size()->SetNative(TQRPrintableSize::kTop, top);
        p->Size()->SetNative(TQRPrintableSize::kWidth, width);
        p->Size()->SetNative(TQRPrintableSize::kHeight, height);
        return p;
    }
    // One text printable's report: before, its lines, after.
    void PrintText(TQRPrintable* p, double ofsX, double ofsY, const QStringList& lines)
    {
        // This mirrors a printable's report: BeforePrintable, one TextOut per line at ofsX plus
        // the printable's left, then AfterTextPrintable.
        filter_.BeforePrintable(p, ofsX, ofsY);
        for (const QString& line : lines)
            filter_.TextOut(ofsX + p->Size()->Native(TQRPrintableSize::kLeft), ofsY, &font_, clWhite, taLeftJustify,
                            line);
        filter_.AfterTextPrintable(p, ofsX, ofsY, false);
    }

    TFont font_;
    TOwned<TForm> form_;
    TRecordingDocumentFilter filter_{QStringLiteral("/tmp/unused.rec")};
};

TEST_F(DocumentFilter, ABandsBlocksWaitForItsLastEnabledPrintableAndFollowItsBox)
{
    // The band has three printables, but the third is disabled. Output is held until the second,
    // the last enabled one, has printed.
    TQRBand* band = AddBand(clYellow);
    TQRPrintable* first = AddPrintable(band, 100, 10, 400, 40);
    TQRPrintable* second = AddPrintable(band, 600, 10, 400, 40);
    second->Frame()->SetDrawTop(true);
    second->Frame()->SetDrawBottom(true);
    TQRPrintable* off = AddPrintable(band, 1200, 10, 400, 40);
    off->SetEnabled(false);

    PrintText(first, 0, 1000, {QStringLiteral("Alfreds")});
    EXPECT_TRUE(filter_.InsideBand());
    EXPECT_EQ(filter_.page, "");
    PrintText(second, 0, 1000, {QStringLiteral("Berlin")});
    EXPECT_FALSE(filter_.InsideBand());
    // The band's yellow box comes first, at the print offset 0, 1000. Then comes the first text,
    // which has no box because the printable is transparent without a frame. Then the second
    // printable's framed box at 600 + 0 and 10 + 1000, then its text.
    EXPECT_EQ(filter_.page,
              "box 0 1000 1900 200 fill00ffff  w1\n"
              "text Alfreds\n"
              "box 600 1010 400 40 nofill TB w1\n"
              "text Berlin\n");
}

TEST_F(DocumentFilter, AWhiteBandWithoutFrameHasNoBoxAndTextOutsideBandsGoesToThePage)
{
    // A white band without a frame writes no box at all.
    TQRBand* band = AddBand(clWhite);
    TQRPrintable* p = AddPrintable(band, 100, 10, 400, 40);
    // A text sent outside any printable goes straight to the page.
    filter_.TextOut(50, 50, &font_, clWhite, taLeftJustify, QStringLiteral("Page 1"));
    EXPECT_EQ(filter_.page, "text Page 1\n");
    PrintText(p, 0, 300, {QStringLiteral("Madrid")});
    EXPECT_EQ(filter_.page, "text Page 1\ntext Madrid\n");
    // A band left open is ended with the page.
    TQRBand* open = AddBand(clSilver);
    TQRPrintable* a = AddPrintable(open, 0, 0, 100, 40);
    // This second printable is never printed, so the band stays open until EndPage closes it.
    AddPrintable(open, 200, 0, 100, 40);
    PrintText(a, 0, 500, {QStringLiteral("Luleå")});
    EXPECT_TRUE(filter_.InsideBand());
    filter_.EndPage();
    EXPECT_EQ(filter_.page, "text Page 1\ntext Madrid\nbox 0 500 1900 200 fillc0c0c0  w1\ntext Luleå\n");
}

TEST_F(DocumentFilter, ATextBlockGrowsToItsLinesOnlyWhenSeveralRanOverItsBox)
{
    // The block is measured in the printable's font, a larger one here than
    // the lines were sent in.
    TFont big;
    big.SetName(QStringLiteral("Arial"));
    big.SetSize(14);
    // One line's height is measured from a one-letter record in the 14 point font. It is over 50,
    // so three lines clearly overrun a box 10 high.
    const double line = filter_.MakeTextRec(0, 0, big, clWhite, taLeftJustify, QStringLiteral("W")).Height;
    ASSERT_GT(line, 50);
    struct Case {
        const char* name;
        double height;  // of the printable
        int lines;
        double expected;
    };
    // With 1 line the box keeps its height of 10, even though the line is taller. With 3 lines in
    // a box of 10 the height becomes 3 lines + 2. A box already 5 lines high keeps its height.
    const Case cases[] = {
        {"one line keeps the box", 10, 1, 10},
        {"lines taller than the box", 10, 3, line * 3 + 2},
        {"a box taller than its lines", line * 5, 3, line * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filter_.page.clear();
        TQRPrintable* p = AddPrintable(nullptr, 100, 0, 400, c.height);
        p->SetTransparent(false);
        p->SetColor(clAqua);
        p->Font()->Assign(&big);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("line %1").arg(i);
        PrintText(p, 0, 0, lines);
        EXPECT_EQ(filter_.LineCount(), c.lines);
        // The first page line is the block's box. Splitting on spaces gives 8 fields: "box", left,
        // top, width, height, fill, an empty sides field and "w1".
        const QList<QByteArray> box = filter_.page.left(filter_.page.indexOf('\n')).split(' ');
        ASSERT_EQ(box.size(), 8) << filter_.page.toStdString();
        EXPECT_EQ(box.mid(0, 4).join(' '), "box 100 0 400");
        EXPECT_NEAR(box[4].toDouble(), c.expected, 1e-3);
        EXPECT_EQ(box[5], "fillffff00");
        EXPECT_EQ(filter_.page.count("\ntext line "), c.lines);
    }
}

TEST_F(DocumentFilter, ShapesAreBoxesOrLines)
{
    struct Case {
        const char* name;
        TTestShapeKind shape;
        double height;
        TPenStyle pen;
        TBrushStyle brush;
        const char* expected;  // empty: nothing written
    };
    // The pen width is 3 and the brush is red, which reads fill0000ff. A horizontal line sits at
    // top + height / 2 = 50 + 40 = 90 with height 0 and side T. A vertical line sits at left +
    // width / 2 = 100 + 150 = 250 with width 0 and side L. A circle is written as its rectangle.
    // Without a pen there are no sides and w0. Without a pen or a brush nothing is written.
    const Case cases[] = {
        {"filled rectangle", qrsRectangle, 80, psSolid, bsSolid, "box 100 50 300 80 fill0000ff TRBL w3\n"},
        {"clear rectangle", qrsRectangle, 80, psSolid, bsClear, "box 100 50 300 80 nofill TRBL w3\n"},
        {"circle as its box", qrsCircle, 80, psSolid, bsClear, "box 100 50 300 80 nofill TRBL w3\n"},
        {"horizontal line across the middle", qrsHorLine, 80, psSolid, bsSolid, "box 100 90 300 0 nofill T w3\n"},
        {"vertical line down the middle", qrsVertLine, 80, psSolid, bsSolid, "box 250 50 0 80 nofill L w3\n"},
        {"top and bottom", qrsTopAndBottom, 80, psSolid, bsSolid, "box 100 50 300 80 nofill TB w3\n"},
        {"right and left", qrsRightAndLeft, 80, psSolid, bsSolid, "box 100 50 300 80 nofill RL w3\n"},
        {"a line one unit high", qrsRectangle, 1, psSolid, bsClear, "box 100 50 300 1 nofill TRBL w3\n"},
        {"no pen, filled", qrsRectangle, 80, psClear, bsSolid, "box 100 50 300 80 fill0000ff  w0\n"},
        {"no pen, no brush", qrsRectangle, 80, psClear, bsClear, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filter_.page.clear();
        auto* p = AddPrintable<TTestShapePrintable>(nullptr, 100, 50, 300, c.height);
        p->SetShape(c.shape);
        p->Pen()->SetWidth(3);
        p->Pen()->SetStyle(c.pen);
        p->Brush()->SetColor(clRed);
        p->Brush()->SetStyle(c.brush);
        filter_.AfterShapePrintable(p, 0, 0);
        EXPECT_EQ(filter_.page, c.expected);
    }
}

TEST_F(DocumentFilter, AThinShapesLineIsAtLeastTwoWide)
{
    // A pen width of 1 is written as w2. The line sits at 50 + height / 2, which is 50.5 and then
    // 51.
    for (double height : {1.0, 2.0}) {
        filter_.page.clear();
        auto* p = AddPrintable<TTestShapePrintable>(nullptr, 100, 50, 300, height);
        p->SetShape(qrsHorLine);
        p->Pen()->SetWidth(1);
        filter_.AfterShapePrintable(p, 0, 0);
        EXPECT_EQ(filter_.page, QStringLiteral("box 100 %1 300 0 nofill T w2\n").arg(50 + height / 2).toUtf8());
    }
}

// ---- image files

QImage TwoColours()
{
    // An 8 by 4 image, red on the left half and blue on the right, so a decoded bitmap can be
    // checked at both corners.
    QImage image(8, 4, QImage::Format_RGB888);
    image.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

TEST(KsImageFiles, EachFormatGoesToItsExtensionReplacingWhatWasThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        TKsImageFormat format;
        const char* extension;
        QByteArray bytes;  // expected contents; empty: a bitmap file
    };
    const QImage image = TwoColours();
    // ifGIF is written as JPEG with the .jpg extension at quality 75, not the 30 passed in. ifBMP
    // has no fixed expected bytes and is checked by decoding instead.
    const Case cases[] = {
        {ifJPG, ".jpg", TKsQRExportFilter::JpegBytes(image, 30)},
        {ifGIF, ".jpg", TKsQRExportFilter::JpegBytes(image, 75)},
        {ifBMP, ".bmp", {}},
    };
    TRecordingDocumentFilter filter(dir.filePath(QStringLiteral("rep.rec")));
    // The page file list is cleared first, so the three writes below leave exactly three entries.
    KsQRExportSettings()->PageFiles().clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString base = dir.filePath(QStringLiteral("img%1").arg(static_cast<int>(c.format)));
        const QString target = base + QString::fromLatin1(c.extension);
        // Before each write, the target already holds 100000 'x' bytes. This shows whether the
        // write replaced it too early.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();
        TAtomicFileSet files(dir.filePath(QStringLiteral("rep.rec")));
        // WriteImageFile returns the base name plus the format's extension.
        EXPECT_EQ(filter.WriteImageFile(files, image, base, c.format, 30), target);
        EXPECT_EQ(pdftest::ReadBytes(target), QByteArray(100000, 'x'));  // replaced only with the set
        files.Commit();
        const QByteArray written = pdftest::ReadBytes(target);
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(written, c.bytes);
        } else {
            EXPECT_TRUE(written.startsWith("BM"));
            const QImage back = QImage::fromData(written, "BMP");
            ASSERT_EQ(back.size(), image.size());
            EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::red));
            EXPECT_EQ(back.pixelColor(7, 3), QColor(Qt::blue));
        }
        // Every written target is appended to the program-wide page file list.
        EXPECT_EQ(KsQRExportSettings()->PageFiles().last(), target);
    }
    EXPECT_EQ(KsQRExportSettings()->PageFileCount(), 3);
    // The two JPEG qualities really differ.
    EXPECT_NE(cases[0].bytes, cases[1].bytes);
}

TEST(KsImageFiles, APictureIsStretchedOrPlacedOnThePrintablesColour)
{
    auto blue = std::make_unique<TBitmap>();
    // A 4 by 2 blue picture is drawn on an opaque red printable of 20 by 10.
    QImage small(4, 2, QImage::Format_RGB32);
    small.fill(Qt::blue);
    blue->SetImage(small);
    struct Case {
        const char* name;
        bool stretch;
        bool center;
        QPoint blueAt;  // a pixel of the picture
        QPoint redAt;   // a pixel of the background, or (-1, -1) for none
    };
    // Centred, the picture starts at ((20 - 4) / 2, (10 - 2) / 2) = (8, 4), and the corner stays
    // red. Stretched, even the far corner (19, 9) is blue. Placed at the top left, (0, 0) is blue
    // and (19, 9) stays red.
    const Case cases[] = {
        {"stretched over the box", true, false, QPoint(19, 9), QPoint(-1, -1)},
        {"centred", false, true, QPoint(8, 4), QPoint(0, 0)},
        {"at the top left", false, false, QPoint(0, 0), QPoint(19, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdftest::TTestPicturePrintable p(nullptr);
        auto copy = std::make_unique<TBitmap>();
        copy->SetImage(blue->Image());
        p.picture.SetGraphic(std::move(copy));
        p.SetBounds(0, 0, 20, 10);
        p.SetColor(clRed);
        p.SetTransparent(false);
        p.stretch = c.stretch;
        p.center = c.center;
        // The picture always comes out at the printable's own size, 20 by 10.
        const QImage out = TKsQRExportFilter::PrintablePicture(p, pf24bit);
        ASSERT_EQ(out.size(), QSize(20, 10));
        EXPECT_EQ(out.pixelColor(c.blueAt), QColor(Qt::blue));
        // A redAt of (-1, -1) means there is no background to check, so the test confirms that (0,
        // 0) is blue instead.
        if (c.redAt.x() >= 0)
            EXPECT_EQ(out.pixelColor(c.redAt), QColor(Qt::red));
        else
            EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::blue));
    }
}

}  // namespace
}  // namespace lum
