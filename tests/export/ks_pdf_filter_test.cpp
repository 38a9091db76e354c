// The PDF filter's bytes, built independently from the format's rules: the
// fixed objects 1 to 5, three numbers per page, fonts and images numbered at
// first use, fixed-point numbers with "." whatever the locale, and a
// cross-reference table whose every entry points at its object.
#include "export/ks_export_settings.h"
#include "export/ks_pdf_filter.h"
#include "framework/core/atomic_file.h"
#include "framework/core/properties.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/system/scripted_services.h"
#include "tests/export/ks_pdf_test_support.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace lum::pdftest {

LUM_REGISTER(TTestPicturePrintable)
LUM_REGISTER(TQRDBImage)

namespace {

// The fixed creation time, with an offset of 7200 s (+2 h), makes the Info date
// 20240131235958+02'00' in every run.
const QDateTime kTime(QDate(2024, 1, 31), QTime(23, 59, 58), Qt::OffsetFromUTC, 7200);

class PdfFilter : public ::testing::Test {
protected:
    // Saves the PDF settings and assigns defaults, as the image tests do. Arial 10 in black is the
    // font every text test uses.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_.Assign(KsQRExportSettings()->PDF());
        KsQRExportSettings()->PDF()->Assign(&defaults_);
        font_.SetName(QStringLiteral("Arial"));
        font_.SetSize(10);
        font_.SetColor(clBlack);
    }
    void TearDown() override { KsQRExportSettings()->PDF()->Assign(&saved_); }

    QString Path(const char* name = "out.pdf") const { return dir_.filePath(QString::fromUtf8(name)); }
    std::unique_ptr<TKsQRPDFFilter> Filter(const QString& path)
    {
        auto filter = std::make_unique<TKsQRPDFFilter>(path);
        // A fixed creation time keeps the whole file byte-exact between runs.
        filter->SetCreationTime(kTime);
        return filter;
    }
    // Start and the end of the page before the first, as a run begins.
    void Begin(TKsQRPDFFilter& f)
    {
        f.Start(2100, 2970, &font_);
        f.EndPage();
    }
    // The content piece a left-aligned line of the test font gives.
    QByteArray TextPiece(TKsQRPDFFilter& f, double x, double y, const QString& text, int font = 0)
    {
        // Positions are in tenths of a millimetre, and x / 254 * 72 turns them into points. The y
        // value is measured down from the top, so the baseline is 841.8897637795 (2970 / 254 * 72,
        // the page height) minus y in points minus the font's ascent. Black is written as "0.0000
        // 0.0000 0.0000 rg".
        const TKsQrTextRec rec = f.MakeTextRec(x, y, font_, clWhite, taLeftJustify, text);
        return "BT\r\n0.0000 0.0000 0.0000 rg\r\n/F" + QByteArray::number(font) + " 10 Tf\r\n" + Num(x / 254 * 72) +
            ' ' + Num(841.8897637795 - y / 254 * 72 - rec.Ascent) + " Td (" + f.EscapeString(text).toLatin1() +
            ") Tj\r\nET\r\n";
    }

    QTemporaryDir dir_;
    TKsQRPDFSettings saved_;
    TKsQRPDFSettings defaults_;
    TFont font_;
};

TEST_F(PdfFilter, AnEmptyReportIsAValidFileWithNoPages)
{
    auto f = Filter(Path());
    Begin(*f);
    f->Finish();
    // With no pages the numbered objects end at 5, which is the highest number passed to Close.
    // This default ProcSet includes /ImageC even though no image is written.
    ExpectedPdf e;
    e.Catalog();
    e.Pages(0, "");
    e.Object(5, "/ProcSet " + Ref(4));
    e.Object(4, "[/PDF /Text /ImageC]", false);
    e.Info("20240131235958+02'00'");
    EXPECT_EQ(ReadBytes(Path()), e.Close(5));
    EXPECT_FALSE(f->Failed());
    // The single PDF is the run's one page file.
    EXPECT_EQ(KsQRExportSettings()->PageFiles(), QStringList{Path()});
}

// Each page takes three consecutive numbers from 6: the page object, its content stream and that
// stream's length. That gives 6, 9 and 12, and the last length object, 14, is the highest.
TEST_F(PdfFilter, ThreePagesWithoutFontsAreKids6_9And12WithEmptyContents)
{
    auto f = Filter(Path());
    Begin(*f);
    for (int i = 0; i < 3; ++i) {
        f->NewPage();
        f->EndPage();
    }
    f->Finish();
    ExpectedPdf e;
    e.Catalog();
    e.Page(6, "");
    e.Page(9, "");
    e.Page(12, "");
    e.Pages(3, "6 0 R 9 0 R 12 0 R");
    e.Object(5, "/ProcSet " + Ref(4));
    e.Object(4, "[/PDF /Text /ImageC]", false);
    e.Info("20240131235958+02'00'");
    const QByteArray pdf = ReadBytes(Path());
    EXPECT_EQ(pdf, e.Close(14));
    EXPECT_TRUE(pdf.contains("8 0 obj\r\n0\r\nendobj")) << "an empty page's length is 0";
}

// One page of one text, and the same in a locale whose decimal separator is
// a comma: the bytes do not change.
TEST_F(PdfFilter, OnePageOfOneTextWithEscapesIsByteExactInEveryLocale)
{
    // QLocale::setDefault changes what a default-constructed QLocale gives. The old default is
    // copied first and put back before any check, so a failure cannot leave German as the default.
    for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QLocale before;
        QLocale::setDefault(locale);
        auto f = Filter(Path());
        Begin(*f);
        f->NewPage();
        f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("a(b)c\\d"));
        f->EndPage();
        f->Finish();
        QLocale::setDefault(before);

        const QByteArray pdf = ReadBytes(Path());
        ExpectedPdf e;
        e.Catalog();
        const QByteArray piece = TextPiece(*f, 100, 200, QStringLiteral("a(b)c\\d"));
        // Parentheses and backslashes in the text are escaped with a backslash.
        EXPECT_TRUE(piece.contains("(a\\(b\\)c\\\\d) Tj"));
        e.Page(6, piece);
        e.Pages(1, "6 0 R");
        // The font takes 9, the first number after page 6's three, and the resources map /F0 to
        // it.
        e.Object(5, "/Font <<\r\n/F0 " + Ref(9) + "\r\n>>\r\n/ProcSet " + Ref(4));
        e.Object(4, "[/PDF /Text /ImageC]", false);
        // The font object and its descriptor (numbered at Finish): the
        // format's entries first, then what viewers need to place glyphs.
        const QByteArray font = ObjectText(pdf, 9);
        ASSERT_TRUE(font.startsWith("<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F0\r\n/BaseFont /Arial\r\n"
                                    "/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n/LastChar 255\r\n/Widths ["))
            << font.toStdString();
        EXPECT_TRUE(font.endsWith("]\r\n/FontDescriptor 10 0 R\r\n>>\r\n")) << font.toStdString();
        // Keeps only the entries between the opening "<<\r\n" and the closing "\r\n>>\r\n".
        e.Object(9, font.mid(4, font.size() - 10));
        const QByteArray descriptor = ObjectText(pdf, 10);
        EXPECT_TRUE(descriptor.startsWith("<<\r\n/Type /FontDescriptor\r\n/FontName /Arial\r\n/Flags 32\r\n"))
            << descriptor.toStdString();
        e.Object(10, descriptor.mid(4, descriptor.size() - 10));
        e.Info("20240131235958+02'00'");
        // The descriptor, 10, is the highest object number.
        EXPECT_EQ(pdf, e.Close(10));
    }
}

// The metric-compatible font's widths, in thousandths of an em.
TEST_F(PdfFilter, FontWidthsComeFromTheFontsAdvances)
{
    auto f = Filter(Path());
    Begin(*f);
    f->NewPage();
    f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("W"));
    f->EndPage();
    f->Finish();
    const QByteArray font = ObjectText(ReadBytes(Path()), 9);
    const qsizetype open = font.indexOf("/Widths [");
    // The widths are the space-separated numbers between "/Widths [" and the next "]".
    const qsizetype close = font.indexOf(']', open);
    const QList<QByteArray> widths = font.mid(open + 9, close - open - 9).simplified().split(' ');
    // There are 224 entries, one for each code from FirstChar 32 to LastChar 255.
    ASSERT_EQ(widths.size(), 224);
    struct Case {
        char c;
        int width;
    };
    for (const Case& c : {Case{' ', 278}, Case{'W', 944}, Case{'i', 222}, Case{'0', 556}})
        EXPECT_EQ(widths[static_cast<unsigned char>(c.c) - 32].toInt(), c.width) << c.c;
    EXPECT_EQ(widths[0xE9 - 32].toInt(), 556) << "e acute";
}

TEST_F(PdfFilter, AFontFirstUsedOnPageTwoTakesTheNumberAfterThatPagesThree)
{
    auto f = Filter(Path());
    Begin(*f);
    // Page 1 stays empty and takes 6, 7 and 8; page 2 takes 9, 10 and 11, so the fonts first used
    // there take 12 and 13.
    f->NewPage();
    f->EndPage();
    f->NewPage();
    f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("x"));
    TFont bold;
    bold.Assign(&font_);
    bold.SetName(QStringLiteral("Times New Roman"));
    bold.SetStyle({fsBold, fsItalic});
    f->TextOut(100, 300, &bold, clWhite, taLeftJustify, QStringLiteral("y"));
    f->EndPage();
    f->Finish();
    const QByteArray pdf = ReadBytes(Path());
    EXPECT_TRUE(ObjectText(pdf, 2).contains("/Kids [6 0 R 9 0 R]"));
    EXPECT_TRUE(ObjectText(pdf, 5).startsWith("<<\r\n/Font <<\r\n/F0 12 0 R\r\n/F1 13 0 R\r\n>>\r\n/ProcSet 4 0 R"));
    // Bold italic Times New Roman becomes one name with its spaces removed and ",BoldItalic"
    // appended.
    EXPECT_TRUE(ObjectText(pdf, 13).contains("/BaseFont /TimesNewRoman,BoldItalic\r\n"));
    // Object 10 is page 2's content stream, where the second font is selected as /F1.
    EXPECT_TRUE(ObjectText(pdf, 10).contains("/F1 10 Tf"));
    // Descriptors after everything else, in font order.
    EXPECT_TRUE(ObjectText(pdf, 12).contains("/FontDescriptor 14 0 R"));
    EXPECT_TRUE(ObjectText(pdf, 13).contains("/FontDescriptor 15 0 R"));
    // The descriptors take 14 and 15, so /Size is 16, one past the highest number.
    EXPECT_TRUE(pdf.contains("trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n/Size 16\r\n"));
}

TEST_F(PdfFilter, EveryCrossReferenceEntryPointsAtItsObject)
{
    auto f = Filter(Path());
    Begin(*f);
    TTestPicturePrintable picture(nullptr);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(4, 2);
    picture.picture.SetGraphic(std::move(bitmap));
    for (int page = 0; page < 2; ++page) {
        f->NewPage();
        // Both pages carry text outside code page 1252, right-aligned text and an image, so subset
        // fonts, maps and image objects all need cross-reference entries too.
        f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("Łukasz"));
        f->TextOut(100, 300, &font_, clWhite, taRightJustify, QStringLiteral("plain"));
        f->AfterImagePrintable(&picture, 0, 0);
        f->EndPage();
    }
    f->Finish();
    const QByteArray pdf = ReadBytes(Path());
    const std::map<int, qint64> offsets = XrefOffsets(pdf);
    // There must be one cross-reference entry for each object the filter counted.
    ASSERT_EQ(static_cast<int>(offsets.size()), f->ObjectCount());
    for (const auto& [n, offset] : offsets)
        EXPECT_EQ(pdf.mid(offset, QByteArray::number(n).size() + 8), QByteArray::number(n) + " 0 obj\r\n") << n;
    // "startxref\r\n" is 11 bytes; the number after it is the byte offset of the xref table.
    const qsizetype start = pdf.lastIndexOf("startxref\r\n") + 11;
    const qint64 xref = pdf.mid(start, pdf.indexOf("\r\n", start) - start).toLongLong();
    EXPECT_EQ(pdf.mid(xref, 6), "xref\r\n");
    EXPECT_TRUE(pdf.endsWith("%%EOF"));
}

// Underline and strike-out are lines in the text colour, font size / 10 and
// half that wide (at least 1), under and through the text.
TEST_F(PdfFilter, UnderlineAndStrikeOutAreLinesInTheTextColour)
{
    auto f = Filter(Path());
    Begin(*f);
    f->NewPage();
    TFont font;
    font.Assign(&font_);
    // At size 30 the underline is 30 / 10 = 3 points wide and the strike-out 1.5.
    font.SetSize(30);
    font.SetColor(clRed);
    font.SetStyle({fsUnderline, fsStrikeOut});
    f->TextOut(100, 200, &font, clWhite, taLeftJustify, QStringLiteral("ab"));
    const TKsQrTextRec rec = f->MakeTextRec(100, 200, font, clWhite, taLeftJustify, QStringLiteral("ab"));
    f->EndPage();
    f->Finish();
    const double x = 100 / 254.0 * 72;
    const double base = 841.8897637795 - 200 / 254.0 * 72 - rec.Ascent;
    // The underline runs 3 points below the baseline and the strike-out 30 * 0.27 = 8.1 above it,
    // both for the text's width. Red is "1.0000 0.0000 0.0000" for both the fill (rg) and the
    // stroke (RG).
    const QByteArray expected = "BT\r\n1.0000 0.0000 0.0000 rg\r\n/F0 30 Tf\r\n" + Num(x) + ' ' + Num(base) +
        " Td (ab) Tj\r\nET\r\n" + "3.0000 w\r\n1.0000 0.0000 0.0000 RG\r\n" + Num(x) + ' ' + Num(base - 3) + " m\r\n" +
        Num(x + rec.Width) + ' ' + Num(base - 3) + " l\r\nS\r\n" + "1.5000 w\r\n1.0000 0.0000 0.0000 RG\r\n" + Num(x) +
        ' ' + Num(base + 30 * 0.27) + " m\r\n" + Num(x + rec.Width) + ' ' + Num(base + 30 * 0.27) + " l\r\nS\r\n";
    EXPECT_EQ(ObjectText(ReadBytes(Path()), 7), "<< /Length 8 0 R >>\r\nstream\r\n" + expected + "endstream\r\n");
}

// Right-aligned text ends 2 points before its anchor, centred text is moved
// by half its width and 1 more.
TEST_F(PdfFilter, AlignedTextIsMovedByItsWidth)
{
    auto f = Filter(Path());
    Begin(*f);
    f->NewPage();
    struct Case {
        TAlignment alignment;
        double shift;  // times the width, plus the constant
        double constant;
    };
    const Case cases[] = {{taLeftJustify, 0, 0}, {taRightJustify, 1, 2}, {taCenter, 0.5, 1}};
    QByteArray expected;
    for (const Case& c : cases) {
        f->TextOut(1000, 200, &font_, clWhite, c.alignment, QStringLiteral("Total"));
        const TKsQrTextRec rec = f->MakeTextRec(1000, 200, font_, clWhite, c.alignment, QStringLiteral("Total"));
        // For right alignment, the anchor 1000 / 254 * 72 = 283.4646 points is reduced by the
        // width and by 2 more. For centred text it is reduced by half the width and by 1 more.
        expected += Num(1000 / 254.0 * 72 - rec.Width * c.shift - c.constant) + ' ' +
            Num(841.8897637795 - 200 / 254.0 * 72 - rec.Ascent) + " Td (Total) Tj";
    }
    f->EndPage();
    f->Finish();
    QByteArray written;
    // Keeps only the positioning lines from page 1's content stream, object 7, joined without
    // their line ends.
    for (const QByteArray& line : ObjectText(ReadBytes(Path()), 7).split('\n'))
        if (line.contains(" Td "))
            written += line.trimmed();
    EXPECT_EQ(written, expected);
}

// A frame with all four sides is one rectangle; otherwise each drawn side is
// its own path, in the order top, right, bottom, left. A filled box is
// painted in q ... Q with its outline.
TEST_F(PdfFilter, FramesAreOneRectangleOrTheirSidesInOrder)
{
    struct Case {
        const char* name;
        bool top, right, bottom, left;
        bool filled;
        const char* body;  // after "w" and "RG"
    };
    // The box (10, 20, 30, 40) in points: left 10, top 20, so bottom -20.
    const Case cases[] = {
        {"all four", true, true, true, true, false, "10.0000 -20.0000 30.0000 40.0000 re\r\nS\r\n"},
        {"top and left", true, false, false, true, false,
         "10.0000 20.0000 m\r\n40.0000 20.0000 l\r\nS\r\n10.0000 20.0000 m\r\n10.0000 -20.0000 l\r\nS\r\n"},
        {"right and bottom", false, true, true, false, false,
         "40.0000 20.0000 m\r\n40.0000 -20.0000 l\r\nS\r\n10.0000 -20.0000 m\r\n40.0000 -20.0000 l\r\nS\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Filter(Path());
        Begin(*f);
        f->NewPage();
        TQRFrame frame;
        frame.SetDrawTop(c.top);
        frame.SetDrawRight(c.right);
        frame.SetDrawBottom(c.bottom);
        frame.SetDrawLeft(c.left);
        frame.SetWidth(2);
        frame.SetColor(clBlue);
        // The first box is unfilled and gives just its outline. The second, filled with lime, is
        // wrapped in q ... Q with the fill and then the outline.
        f->WriteBox({10, 20, 30, 40}, clWhite, false, &frame);
        f->WriteBox({10, 20, 30, 40}, clLime, true, &frame);
        f->EndPage();
        f->Finish();
        // Every case shares the frame width of 2 and blue, "0.0000 0.0000 1.0000", as the stroke
        // colour.
        const QByteArray outline = QByteArray("2.0000 w\r\n0.0000 0.0000 1.0000 RG\r\n") + c.body;
        EXPECT_EQ(ObjectText(ReadBytes(Path()), 7),
                  "<< /Length 8 0 R >>\r\nstream\r\n" + outline +
                      "q\r\n0 w\r\n0.0000 1.0000 0.0000 rg\r\n10.0000 -20.0000 30.0000 40.0000 re\r\nf\r\n" + outline +
                      "Q\r\nendstream\r\n");
    }
}

TEST(PdfDate, TheZoneIsTheOffsetFromUtcInHoursAndMinutes)
{
    struct Case {
        int offsetSeconds;
        const char* text;
    };
    // The sign comes from the offset, then the hours and minutes of its size. For example, 19800 s
    // is 5 h 30 min and gives +05'30'; -1800 keeps the minus even though the hours are 00.
    const Case cases[] = {{7200, "20240131235958+02'00'"},
                          {-18000, "20240131235958-05'00'"},
                          {19800, "20240131235958+05'30'"},
                          {-12600, "20240131235958-03'30'"},
                          {0, "20240131235958+00'00'"},
                          // Zones of 45 minutes and zones less than an hour west of UTC.
                          {20700, "20240131235958+05'45'"},
                          {49500, "20240131235958+13'45'"},
                          {-20700, "20240131235958-05'45'"},
                          {-1800, "20240131235958-00'30'"},
                          {-34200, "20240131235958-09'30'"}};
    for (const Case& c : cases) {
        const QDateTime t(QDate(2024, 1, 31), QTime(23, 59, 58), Qt::OffsetFromUTC, c.offsetSeconds);
        EXPECT_EQ(TKsQRPDFFilter::PdfDate(t), QString::fromLatin1(c.text)) << c.offsetSeconds;
    }
}

TEST(PdfInfoString, AsciiIsEscapedAndOtherTextIsUtf16WithAByteOrderMark)
{
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Sales (Q1)", "(Sales \\(Q1\\))"},
        {"C:\\reports", "(C:\\\\reports)"},
        {"two\rlines", "(two\\rlines)"},
        {"", "()"},
        {"Łódź", QByteArray("(\xFE\xFF\x01\x41\x00\xF3\x00\x64\x01\x7A)", 12)},
        // A UTF-16 byte that is a parenthesis is escaped too (U+0128 is 01 28).
        {"Ĩ", QByteArray("(\xFE\xFF\x01\\\x28)", 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKsQRPDFFilter::InfoString(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// Text outside code page 1252 is drawn with an embedded subset of the font,
// named by glyph numbers and mapped back to the characters.
TEST_F(PdfFilter, TextOutside1252UsesAnEmbeddedSubsetWithAToUnicodeMap)
{
    auto f = Filter(Path());
    Begin(*f);
    f->NewPage();
    f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("Łukasz"));
    f->TextOut(100, 300, &font_, clWhite, taLeftJustify, QStringLiteral("Lukasz"));
    f->EndPage();
    f->Finish();
    const QByteArray pdf = ReadBytes(Path());
    // The line outside 1252 takes its own font; the plain one keeps WinAnsi.
    const QByteArray type0 = ObjectText(pdf, 9);
    EXPECT_TRUE(type0.contains("/Subtype /Type0\r\n/Name /F0\r\n")) << type0.toStdString();
    EXPECT_TRUE(type0.contains("/Encoding /Identity-H\r\n/DescendantFonts [11 0 R]\r\n/ToUnicode 14 0 R"));
    EXPECT_TRUE(ObjectText(pdf, 10).contains("/Subtype /TrueType\r\n/Name /F1\r\n/BaseFont /Arial\r\n"));
    // An identity map makes the codes in the text the font's glyph numbers.
    EXPECT_TRUE(ObjectText(pdf, 11).contains("/CIDToGIDMap /Identity"));
    EXPECT_TRUE(ObjectText(pdf, 12).contains("/FontFile2 13 0 R"));
    EXPECT_TRUE(ObjectText(pdf, 15).contains("/Type /FontDescriptor"));
    const QByteArray content = ObjectText(pdf, 7);
    EXPECT_TRUE(content.contains("/F0 10 Tf")) << content.toStdString();
    EXPECT_TRUE(content.contains("(Lukasz) Tj"));
    const QByteArray cmap = ObjectText(pdf, 14);
    EXPECT_TRUE(cmap.contains("> <0141>\n")) << "L with stroke maps back";
    // Plain letters in the subset line map back too; "u" goes to U+0075.
    EXPECT_TRUE(cmap.contains("> <0075>\n"));
}

class PdfImages : public PdfFilter {
protected:
    // A 4 x 2 red bitmap.
    static std::unique_ptr<TBitmap> Red()
    {
        // A solid red 4 by 2 image, small enough to compare byte for byte in the raw case.
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(image);
        return bitmap;
    }
    static void Place(TTestPicturePrintable& p)
    {
        // A native size of 254 tenths of a millimetre is one inch, or 72 points. So left and top
        // are 72, the width of 508 is 144 and the height is 72. The image's lower edge is 841.8898
        // - 72 - 72 = 697.8898, which gives the cm matrix the tests expect.
        p.picture.SetGraphic(Red());
        p.SetBounds(0, 0, 4, 2);
        p.Size()->SetNative(TQRPrintableSize::kLeft, 254);
        p.Size()->SetNative(TQRPrintableSize::kTop, 254);
        p.Size()->SetNative(TQRPrintableSize::kWidth, 508);
        p.Size()->SetNative(TQRPrintableSize::kHeight, 254);
    }
    // Runs two pages, each with one call of the image slot per printable.
    QByteArray TwoPages(std::initializer_list<TQRPrintable*> printables)
    {
        auto f = Filter(Path());
        Begin(*f);
        for (int page = 0; page < 2; ++page) {
            f->NewPage();
            for (TQRPrintable* p : printables)
                f->AfterImagePrintable(p, 0, 0);
            f->EndPage();
        }
        f->Finish();
        return ReadBytes(Path());
    }
};

TEST_F(PdfImages, APrintablesPictureIsMadeOnceAndReused)
{
    TTestPicturePrintable p(nullptr);
    Place(p);
    const QByteArray pdf = TwoPages({&p});
    // The same printable on both pages gives a single image object.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    // Page 1 is 6, 7, 8 and its image 9; page 2 is 10, 11, 12.
    const QByteArray placed = "q\r\n144.0000 0 0 72.0000 72.0000 697.8898 cm\r\n/Img0 Do\r\nQ\r\n";
    EXPECT_EQ(ObjectText(pdf, 7), "<< /Length 8 0 R >>\r\nstream\r\n" + placed + "endstream\r\n");
    EXPECT_EQ(ObjectText(pdf, 11), "<< /Length 12 0 R >>\r\nstream\r\n" + placed + "endstream\r\n");
    EXPECT_TRUE(ObjectText(pdf, 5).endsWith("/ProcSet 4 0 R\r\n/XObject <<\r\n/Img0 9 0 R >>\r\n>>\r\n"));
    EXPECT_TRUE(ObjectText(pdf, 9).startsWith("<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Name /Img0\r\n/Width 4\r\n"
                                              "/Height 2\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n"
                                              "/Filter /DCTDecode\r\n/Length "));
    // The image follows its page's length object.
    EXPECT_LT(pdf.indexOf("\n8 0 obj"), pdf.indexOf("\n9 0 obj"));
    EXPECT_LT(pdf.indexOf("\n9 0 obj"), pdf.indexOf("\n10 0 obj"));
}

TEST_F(PdfImages, ADataBoundPictureIsANewImageForEveryRecord)
{
    TQRDBImage p(nullptr);
    Place(p);
    // The same data-bound picture twice on each of two pages gives four images, named Img0 to
    // Img3.
    const QByteArray pdf = TwoPages({&p, &p});
    EXPECT_EQ(pdf.count("/Subtype /Image"), 4);
    EXPECT_TRUE(ObjectText(pdf, 5).contains("/Img3 "));
}

TEST_F(PdfImages, EachFormatIsWrittenInAFormAReaderDecodes)
{
    struct Case {
        TKsImageFormat format;
        const char* filter;  // nullptr: raw RGB
    };
    // Per the case table, GIF also goes into the file as a DCTDecode image.
    for (const Case& c : {Case{ifJPG, "/Filter /DCTDecode"}, Case{ifGIF, "/Filter /DCTDecode"}, Case{ifBMP, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        KsQRExportSettings()->PDF()->SetExportImageFormat(c.format);
        TTestPicturePrintable p(nullptr);
        Place(p);
        const QByteArray image = ObjectText(TwoPages({&p}), 9);
        // "stream\r\n" is 8 bytes; the data runs up to the line end before endstream, and /Length
        // must equal its size.
        const qsizetype data = image.indexOf("stream\r\n") + 8;
        const qsizetype end = image.indexOf("\r\nendstream");
        const QByteArray bytes = image.mid(data, end - data);
        EXPECT_TRUE(image.contains(QByteArray("/Length ") + QByteArray::number(bytes.size()) + "\r\n>>"));
        if (c.filter) {
            EXPECT_TRUE(image.contains(c.filter));
            const QImage decoded = DecodeJpeg(bytes);
            EXPECT_EQ(decoded.size(), QSize(4, 2));
            EXPECT_GT(qRed(decoded.pixel(1, 1)), 200);
        } else {
            EXPECT_FALSE(image.contains("/Filter"));
            // Raw data is 4 * 2 = 8 pixels of three bytes each, in RGB order.
            EXPECT_EQ(bytes, QByteArray("\xFF\x00\x00", 3).repeated(8));
        }
    }
}

TEST_F(PdfImages, WithoutExportImagesNoPictureIsWritten)
{
    KsQRExportSettings()->PDF()->SetExportImages(false);
    TTestPicturePrintable p(nullptr);
    Place(p);
    const QByteArray pdf = TwoPages({&p});
    EXPECT_EQ(pdf.count("/Subtype /Image"), 0);
    // With images off, the ProcSet array loses /ImageC.
    EXPECT_EQ(ObjectText(pdf, 4), "[/PDF /Text]\r\n");
}

// OnEncodeGraphic may name an earlier image to reuse or ask for a new one;
// OnEncodeGraphicDone hears of each image made.
TEST_F(PdfImages, TheEncodeEventsChooseAndHearOfImages)
{
    TTestPicturePrintable a(nullptr), b(nullptr);
    Place(a);
    Place(b);
    QList<int> done;
    TKsQRExportSettings& s = *KsQRExportSettings();
    // Setting reuse to 0 for b points it at image 0, the one made for a, which a also reuses on
    // page 2.
    s.OnEncodeGraphic = TEncodeGraphicEvent::FromFunction([&](TKsQRExportFilter*, TObject* o, bool&, int& reuse) {
        if (o == &b)
            reuse = 0;
    });
    s.OnEncodeGraphicDone =
        TEncodeGraphicDoneEvent::FromFunction([&](TKsQRExportFilter*, TObject*, int index) { done << index; });
    const QByteArray pdf = TwoPages({&a, &b});
    s.OnEncodeGraphic.Clear();
    s.OnEncodeGraphicDone.Clear();
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    // Only the one image actually made, index 0, is reported to the done event.
    EXPECT_EQ(done, QList<int>{0});
}

// A file that cannot be created: the message, the failed state, no file and
// no exception; the rest of the run writes nothing.
TEST_F(PdfFilter, AFileThatCannotBeCreatedFailsWithTheMessageAndLeavesNothing)
{
    // A real folder named "folder" makes the second case's path a directory.
    QDir(dir_.path()).mkdir(QStringLiteral("folder"));
    struct Case {
        const char* name;
        QString path;
        const char* reason;  // the system's, after the filter's own text
    };
    const Case cases[] = {{"missing folder", Path("missing/out.pdf"), "No such file or directory"},
                          {"a folder", Path("folder"), "It is a folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ui = std::make_unique<TScriptedUiServices>();
        ui->QueueMessageResult(IDOK);
        TScriptedUiServices& script = *ui;
        TUiScope scope(std::move(ui));
        auto f = Filter(c.path);
        Begin(*f);
        f->NewPage();
        f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("x"));
        f->EndPage();
        f->Finish();
        EXPECT_TRUE(f->Failed());
        ASSERT_EQ(script.Messages().size(), 1);
        EXPECT_EQ(script.Messages()[0].text,
                  QStringLiteral("File could not be created.\r\nMake sure it is not in use or specify another name"
                                 "\r\nCannot create file \"%1\". %2")
                      .arg(c.path, c.reason));
        EXPECT_EQ(script.Messages()[0].flags, MB_OK | MB_ICONERROR);
        // No page is counted once creating the file has failed.
        EXPECT_EQ(f->PageNo(), 0);
        EXPECT_TRUE(KsQRExportSettings()->PageFiles().isEmpty());
    }
    // The failing runs create neither the missing folder nor any file, and the existing folder is
    // left alone.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"folder"});
}

// A run that is cancelled (no Finish) and a disk that fills up leave the
// file that was there before.
TEST_F(PdfFilter, ACancelledOrFailedRunKeepsTheFileThatWasThere)
{
    // Puts "old" in place so the tests can check that it survives.
    WriteFileAtomically(Path(), "old");
    {
        auto f = Filter(Path());
        Begin(*f);
        f->NewPage();
        f->EndPage();
    }
    EXPECT_EQ(ReadBytes(Path()), "old");

    auto ui = std::make_unique<TScriptedUiServices>();
    ui->QueueMessageResult(IDOK);
    TScriptedUiServices& script = *ui;
    TUiScope scope(std::move(ui));
    // The fault scope makes writes report a full disk. Fifty lines give the run more to write than
    // the 100 passed to DiskFullAfter.
    TFileFaultScope full(DiskFullAfter(100));
    auto f = Filter(Path());
    Begin(*f);
    f->NewPage();
    for (int i = 0; i < 50; ++i)
        f->TextOut(100, 200 + i * 40, &font_, clWhite, taLeftJustify, QStringLiteral("line"));
    f->EndPage();
    f->Finish();
    EXPECT_TRUE(f->Failed());
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_TRUE(script.Messages()[0].text.contains(QLatin1String("No space left on device")))
        << script.Messages()[0].text.toStdString();
    EXPECT_EQ(ReadBytes(Path()), "old");
    // Only out.pdf is left, so no other file from the failed run remains.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"out.pdf"});
}

}  // namespace
}  // namespace lum::pdftest
