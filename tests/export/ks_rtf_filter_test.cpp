// The RTF filter's bytes, built from the format's rules: the header groups
// with tables in order of first use, text frames in twips, escapes, boxes,
// drawing shapes, each picture format, the ends of pages and document, a
// body that spills to a temporary file, and a file that cannot be made.
#include "engine/model/frame.h"
#include "export/ks_export_settings.h"
#include "export/ks_rtf_filter.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/system/scripted_services.h"
#include "tests/export/ks_pdf_test_support.h"
#include "tests/export/shape_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::pdftest {

namespace {

// The header keeps the year, month, day, hour and minute of this time, but not its seconds, so
// every run writes the same bytes.
const QDateTime kTime(QDate(2024, 1, 31), QTime(23, 59, 58));

// RTF settings live in one shared settings object. Each test saves them, runs on defaults and
// restores the saved copy in TearDown, so no test sees another's changes.
class RtfFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The saved copy must be taken before the defaults overwrite the settings.
        saved_.Assign(KsQRExportSettings()->RTF());
        KsQRExportSettings()->RTF()->Assign(&defaults_);
        font_.SetName(QStringLiteral("Arial"));
        font_.SetSize(10);
        font_.SetColor(clBlack);
    }
    void TearDown() override { KsQRExportSettings()->RTF()->Assign(&saved_); }
    QString Path() const { return dir_.filePath(QStringLiteral("rep.rtf")); }
    // Every filter gets the fixed creation time, so its header can be compared byte for byte.
    std::unique_ptr<TKsQRRTFFilter> Filter()
    {
        auto f = std::make_unique<TKsQRRTFFilter>(Path());
        f->SetCreationTime(kTime);
        return f;
    }
    void Begin(TKsQRRTFFilter& f)
    {
        // The page is 2100 x 2970 tenths of a millimetre. At 1440/254 twips each, that is 11905.5
        // and 16837.8, rounded to the 11906 and 16838 in Header.
        f.Start(2100, 2970, &font_);
        f.EndPage();
    }
    // The frame of one left-aligned line of the test font (10 points: \fs20).
    QByteArray Frame(TKsQRRTFFilter& f, double x, double y, const QString& text, int fontIndex = 0, int colorIndex = 1,
                     const QByteArray& escaped = {})
    {
        // The frame is ceil(width) + ceil(width/4) + 60 twips wide. Positions are tenths of a
        // millimetre times 1440/254: x 100 gives 566.9, so \posx567, and y 200 gives \posy1134.
        // Colour 1 is the first entry after the table's leading empty one.
        const TKsQrTextRec rec = f.MakeTextRec(x, y, font_, clWhite, taLeftJustify, text);
        return "\\par\\pard\\sbys\\pvpg\\phpg\\absw" +
            QByteArray::number(qRound64(std::ceil(rec.Width) + std::ceil(rec.Width / 4) + 60)) + "\\posy" +
            QByteArray::number(qRound64(y * 1440 / 254)) + "\\posx" + QByteArray::number(qRound64(x * 1440 / 254)) +
            "\\plain\\f" + QByteArray::number(fontIndex) + "\\cf" + QByteArray::number(colorIndex) + "\\fs20 " +
            (escaped.isEmpty() ? text.toLatin1() : escaped) + "\r\n";
    }

    QTemporaryDir dir_;
    TKsQRRTFSettings saved_;
    TKsQRRTFSettings defaults_;
    TFont font_;
};

// A4 without margins: 11906 x 16838 twips.
QByteArray Header(const QByteArray& fonts, const QByteArray& colors, const QByteArray& title = {})
{
    // The font and colour tables take their entries as given. The colour table always starts with
    // an empty entry.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl" + fonts + "}\r\n{\\colortbl;" + colors +
        "}\r\n{\\info{\\title " + title +
        "}\r\n{\\author }\r\n{\\keywords }{\\doccomm Kestrin Enhanced Export Filters 1.1}"
        "{\\creatim\\yr2024\\mo1\\dy31\\hr23\\min59}}\\viewkind1\\paperw11906\\paperh16838\\margl0\\margr0\\margt0"
        "\\margb0\\headery0\\footery0\r\n";
}

}  // namespace

// Two texts of one font and colour share their table entries; the one page
// ends without a page break, then the document closes.
TEST_F(RtfFilter, AOnePageReportIsByteExact)
{
    // Both lines use the same font and colour, so both tables hold one entry. The only page ends
    // with "\par\pard}" and no \page, and "\r\n}" closes the document.
    auto f = Filter();
    Begin(*f);
    f->NewPage();
    f->TextOut(100, 200, &font_, clWhite, taLeftJustify, QStringLiteral("one"));
    f->TextOut(100, 300, &font_, clWhite, taLeftJustify, QStringLiteral("two"));
    f->EndPage();
    f->Finish();
    EXPECT_FALSE(f->Failed());
    EXPECT_EQ(ReadBytes(Path()),
              Header("{\\f0\\fnil Arial;}", "\\red0\\green0\\blue0;") + "{\r\n" +
                  Frame(*f, 100, 200, QStringLiteral("one")) + Frame(*f, 100, 300, QStringLiteral("two")) +
                  "\\par\\pard}\r\n}");
    // The run writes one file, and it is the only page file recorded in the settings.
    EXPECT_EQ(KsQRExportSettings()->PageFiles(), QStringList{Path()});
}

// Only the red font is used, so it is the only font and colour entry: the test font given to Start
// is never written. The first page ends with \page and the last without.
TEST_F(RtfFilter, PagesBreakUntilTheLastAndTablesFollowFirstUse)
{
    auto f = Filter();
    Begin(*f);
    f->NewPage();
    TFont red;
    red.SetName(QStringLiteral("Courier New"));
    red.SetSize(12);
    red.SetColor(clRed);
    red.SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
    f->TextOut(0, 0, &red, clWhite, taLeftJustify, QStringLiteral("r"));
    f->EndPage();
    f->NewPage();
    f->EndPage();
    f->Finish();
    // Builds the same text record after the run, to get the width the frame was sized from.
    const TKsQrTextRec rec = f->MakeTextRec(0, 0, red, clWhite, taLeftJustify, QStringLiteral("r"));
    EXPECT_EQ(ReadBytes(Path()),
              Header("{\\f0\\fnil Courier New;}", "\\red255\\green0\\blue0;") + "{\r\n" +
                  "\\par\\pard\\sbys\\pvpg\\phpg\\absw" +
                  QByteArray::number(qRound64(std::ceil(rec.Width) + std::ceil(rec.Width / 4) + 60)) +
                  "\\posy0\\posx0\\plain\\f0\\cf1\\fs24 \\b \\i \\ul \\strike r\r\n" +
                  "\\par\\pard\\page}\r\n{\r\n\\par\\pard}\r\n}");
}

// A right-aligned line keeps its right edge: its frame grows to the left and
// its paragraph is right-aligned; a centred one grows both ways.
TEST_F(RtfFilter, AlignedLinesGrowTheirFrameAwayFromTheirAnchor)
{
    struct Case {
        TAlignment alignment;
        const char* align;
        double share;   // of the room that goes to the left
        double anchor;  // of the text's width left of x
    };
    // Right-aligned: posx = x - width - room. Centred: x - width/2 - room/2. With x 1000 (5669.3
    // twips), a right-aligned frame starts the text's full width plus all the spare room further
    // left.
    for (const Case& c : {Case{taRightJustify, "\\qr", 1, 1}, Case{taCenter, "\\qc", 0.5, 0.5}}) {
        SCOPED_TRACE(c.align);
        auto f = Filter();
        Begin(*f);
        f->NewPage();
        f->TextOut(1000, 0, &font_, clWhite, c.alignment, QStringLiteral("abc"));
        f->EndPage();
        f->Finish();
        const TKsQrTextRec rec = f->MakeTextRec(1000, 0, font_, clWhite, c.alignment, QStringLiteral("abc"));
        // The spare room added to the text's width, the same ceil(width/4) + 60 twips as a
        // left-aligned frame.
        const double room = std::ceil(rec.Width / 4) + 60;
        const QByteArray expected = "\\par\\pard" + QByteArray(c.align) + "\\sbys\\pvpg\\phpg\\absw" +
            QByteArray::number(qRound64(std::ceil(rec.Width) + room)) + "\\posy0\\posx" +
            QByteArray::number(qRound64(1000 * 1440 / 254.0 - rec.Width * c.anchor - room * c.share)) +
            "\\plain\\f0\\cf1\\fs20 abc\r\n";
        EXPECT_TRUE(ReadBytes(Path()).contains(expected)) << expected.toStdString();
    }
}

TEST_F(RtfFilter, BracesBackslashesAndCharactersOutside1252AreEscaped)
{
    auto f = Filter();
    // Braces and backslashes each get a leading backslash.
    EXPECT_EQ(f->EscapeString(QStringLiteral("{a\\b}")), "\\{a\\\\b\\}");
    EXPECT_EQ(f->EscapeString(QStringLiteral("é€Ω中")), QStringLiteral("é€\\u937?\\u20013?"));
    // Outside the 16-bit range, a character is written as its two UTF-16 halves, read as signed
    // numbers: 0xD83D gives -10179 and 0xDE00 gives -8704.
    EXPECT_EQ(f->EscapeString(QStringLiteral("😀")), QStringLiteral("\\u-10179?\\u-8704?"));
    Begin(*f);
    f->NewPage();
    f->TextOut(0, 0, &font_, clWhite, taLeftJustify, QStringLiteral("{é}"));
    f->EndPage();
    f->Finish();
    // é stays one byte of code page 1252.
    EXPECT_TRUE(ReadBytes(Path()).contains("\\fs20 \\{\xE9\\}\r\n"));
}

// Text between BeforePrintable and AfterTextPrintable is gathered into one frame. It is placed at
// the first line, sized for the wider "second line", and the lines are joined by \par.
TEST_F(RtfFilter, ThePrintablesLinesAreOneFrameJoinedByPar)
{
    auto f = Filter();
    Begin(*f);
    f->NewPage();
    TQRPrintable p(nullptr);
    p.SetTransparent(true);
    f->BeforePrintable(&p, 0, 0);
    f->TextOut(0, 0, &font_, clWhite, taLeftJustify, QStringLiteral("first"));
    f->TextOut(0, 50, &font_, clWhite, taLeftJustify, QStringLiteral("second line"));
    f->AfterTextPrintable(&p, 0, 0, false);
    f->EndPage();
    f->Finish();
    const TKsQrTextRec wide = f->MakeTextRec(0, 50, font_, clWhite, taLeftJustify, QStringLiteral("second line"));
    EXPECT_TRUE(ReadBytes(Path()).contains(
        "\\absw" + QByteArray::number(qRound64(std::ceil(wide.Width) + std::ceil(wide.Width / 4) + 60)) +
        "\\posy0\\posx0\\plain\\f0\\cf1\\fs20 first\\par second line\r\n"));
}

// Pen width 2 gives \brdrw30. A box with all four sides uses \box, otherwise one border word per
// side.
TEST_F(RtfFilter, BoxesAreFramesWithBordersAndShading)
{
    struct Case {
        const char* name;
        bool top, right, bottom, left, filled;
        const char* expected;
    };
    // (10, 20, 30, 40) tenths of a millimetre: 57, 113, 170, 227 twips.
    const Case cases[] = {
        {"all sides, filled", true, true, true, true, true,
         "\\par\\pard\\box\\brdrs\\brdrw30\\brsp0\\brdrcf1\\pvpg\\phpg\\absw170\\absh227\\posy113\\posx57"
         "\\shading10000\\cfpat2\r\n"},
        {"top and left", true, false, false, true, false,
         "\\par\\pard\\brdrt\\brdrs\\brdrw30\\brsp0\\brdrcf1\\brdrl\\brdrs\\brdrw30\\brsp0\\brdrcf1\\pvpg\\phpg"
         "\\absw170\\absh227\\posy113\\posx57\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Filter();
        Begin(*f);
        f->NewPage();
        TQRFrame frame;
        frame.SetDrawTop(c.top);
        frame.SetDrawRight(c.right);
        frame.SetDrawBottom(c.bottom);
        frame.SetDrawLeft(c.left);
        frame.SetWidth(2);
        frame.SetColor(clBlue);
        f->WriteBox(f->ConvertRect(10, 20, 30, 40), clLime, c.filled, &frame);
        f->EndPage();
        f->Finish();
        // When the box is filled, lime is added after blue as colour 2, which \cfpat2 refers to.
        // An empty box never uses lime, so the table leaves it out.
        const QByteArray colors =
            c.filled ? "\\red0\\green0\\blue255;\\red0\\green255\\blue0;" : "\\red0\\green0\\blue255;";
        EXPECT_EQ(ReadBytes(Path()), Header({}, colors) + "{\r\n" + c.expected + "\\par\\pard}\r\n}");
    }
}

TEST_F(RtfFilter, RectanglesAndLinesAreDrawingShapes)
{
    // The right edge is 57 + 170 = 227 and the bottom is 113 + 227 = 340.
    const QByteArray head = "{\\lang1024 {\\shp {\\*\\shpinst \\shpleft57\\shptop113\\shpright227\\shpbottom";
    const QByteArray flags =
        "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1{\\sp{\\sn fBehindDocument}{\\sv 1}}";
    struct Case {
        const char* name;
        TTestShapeKind shape;
        bool filled;
        QByteArray expected;
    };
    const Case cases[] = {
        {"filled rectangle", qrsRectangle, true,
         head + "340" + flags +
             "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 65280}}{\\sp{\\sn fillType}{\\sv 0}}"
             "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn lineWidth}{\\sv 19050}}"
             "{\\sp{\\sn fLine}{\\sv 1}}}}}\r\n"},
        {"empty rectangle", qrsRectangle, false,
         head + "340" + flags +
             "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 255}}"
             "{\\sp{\\sn lineWidth}{\\sv 19050}}{\\sp{\\sn fLine}{\\sv 1}}}}}\r\n"},
        // A horizontal line runs through the middle of its box.
        {"horizontal line", qrsHorLine, false,
         "{\\lang1024 {\\shp {\\*\\shpinst \\shpleft57\\shptop227\\shpright227\\shpbottom227" + flags +
             "{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn lineWidth}{\\sv 19050}}"
             "{\\sp{\\sn fLine}{\\sv 1}}}}}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestShapePrintable p(nullptr);
        p.SetShape(c.shape);
        p.Pen()->SetColor(clRed);
        p.Pen()->SetWidth(2);
        p.Brush()->SetColor(clLime);
        p.Brush()->SetStyle(c.filled ? bsSolid : bsClear);
        p.Size()->SetNative(TQRPrintableSize::kLeft, 10);
        p.Size()->SetNative(TQRPrintableSize::kTop, 20);
        p.Size()->SetNative(TQRPrintableSize::kWidth, 30);
        p.Size()->SetNative(TQRPrintableSize::kHeight, 40);
        auto f = Filter();
        Begin(*f);
        f->NewPage();
        f->AfterShapePrintable(&p, 0, 0);
        f->EndPage();
        f->Finish();
        EXPECT_EQ(ReadBytes(Path()), Header({}, {}) + "{\r\n" + c.expected + "\\par\\pard}\r\n}");
    }
}

// JPEG pictures as \jpegblip, the others as a device-independent bitmap a
// reader can show; the hexadecimal data decodes to the picture.
TEST_F(RtfFilter, EachPictureFormatIsAShapeWithItsData)
{
    // Each format runs on a fresh filter. The export format comes from the shared settings, which
    // TearDown restores.
    for (TKsImageFormat format : {ifJPG, ifGIF, ifBMP}) {
        SCOPED_TRACE(static_cast<int>(format));
        KsQRExportSettings()->RTF()->SetExportImageFormat(format);
        TTestPicturePrintable p(nullptr);
        // A 4 x 2 red picture: \picw4 and \pich2 are its pixels, while \picwgoal170 and
        // \pichgoal227 come from the 30 x 40 target box.
        QImage red(4, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(red);
        p.picture.SetGraphic(bitmap.get());
        p.SetBounds(0, 0, 4, 2);
        auto f = Filter();
        Begin(*f);
        f->NewPage();
        f->WritePicture(&p, f->ConvertRect(10, 20, 30, 40), nullptr, false);
        f->EndPage();
        f->Finish();
        const QByteArray rtf = ReadBytes(Path());
        const QByteArray kind = format == ifJPG
            ? QByteArray("\\jpegblip")
            : QByteArray("\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12");
        const QByteArray start =
            "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn pib}{\\sv {\\pict " + kind +
            "\\picw4\\pich2\\picwgoal170\\pichgoal227\r\n";
        const qsizetype at = rtf.indexOf(start);
        ASSERT_GE(at, 0);
        const qsizetype data = at + start.size();
        const qsizetype end = rtf.indexOf("}}}}}\r\n", data);
        ASSERT_GT(end, data);
        // The hexadecimal data is broken over lines, so the line ends are removed before decoding.
        const QByteArray bytes = QByteArray::fromHex(rtf.mid(data, end - data).replace("\r\n", ""));
        if (format == ifJPG) {
            EXPECT_EQ(DecodeJpeg(bytes).size(), QSize(4, 2));
        } else {
            // The header, then two bottom-up rows of four blue-green-red pixels padded to 12 bytes.
            ASSERT_EQ(bytes.size(), 40 + 24);
            // The header's first 12 bytes, little-endian: header size 40, width 4, height 2.
            EXPECT_EQ(bytes.left(12), QByteArray("\x28\0\0\0\x04\0\0\0\x02\0\0\0", 12));
            // Each pixel is blue 0, green 0, red 255. Four pixels of 3 bytes fill a 12-byte row.
            EXPECT_EQ(bytes.mid(40, 12), QByteArray("\0\0\xFF", 3).repeated(4));
        }
    }
}

// A body past the limit goes to a temporary file; the output is the same.
TEST_F(RtfFilter, ASpilledBodyWritesTheSameFile)
{
    // The same five pages of 20 lines are written twice, once kept in memory and once with a
    // 100-byte spill limit that the body passes.
    QByteArray outputs[2];
    for (int spill = 0; spill < 2; ++spill) {
        auto f = Filter();
        if (spill)
            f->SetSpillLimit(100);
        Begin(*f);
        for (int page = 0; page < 5; ++page) {
            f->NewPage();
            for (int line = 0; line < 20; ++line)
                f->TextOut(100, 100 + line * 50, &font_, clWhite, taLeftJustify, QStringLiteral("line %1").arg(line));
            f->EndPage();
        }
        // The spill state is checked before Finish, while the body is still being collected.
        EXPECT_EQ(f->Spilled(), spill == 1);
        f->Finish();
        outputs[spill] = ReadBytes(Path());
    }
    // The size check keeps an empty output from passing as equal.
    EXPECT_GT(outputs[0].size(), 1000);
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(RtfFilter, AFileThatCannotBeCreatedFailsWithTheMessage)
{
    // The scripted services answer the one expected message with OK and record what it said.
    auto ui = std::make_unique<TScriptedUiServices>();
    ui->QueueMessageResult(IDOK);
    // The reference is taken before the services are moved into the scope, which owns them for the
    // rest of the test.
    TScriptedUiServices& script = *ui;
    TUiScope scope(std::move(ui));
    // The "missing" folder does not exist, so the file cannot be created.
    TKsQRRTFFilter f(dir_.filePath(QStringLiteral("missing/rep.rtf")));
    f.Start(2100, 2970, &font_);
    f.EndPage();
    f.NewPage();
    f.TextOut(0, 0, &font_, clWhite, taLeftJustify, QStringLiteral("x"));
    f.EndPage();
    f.Finish();
    EXPECT_TRUE(f.Failed());
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_EQ(script.Messages()[0].text,
              QStringLiteral("File could not be created.\r\nMake sure it is not in use or specify another name"
                             "\r\nCannot create file \"%1\". No such file or directory")
                  .arg(dir_.filePath(QStringLiteral("missing/rep.rtf"))));
    // After the failure, the temporary directory holds no file at all.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

}  // namespace lum::pdftest
