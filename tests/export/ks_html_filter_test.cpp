// The HTML page filter's bytes, built from the format's rules: the header
// of every file, text, box and picture blocks, the navigator on first,
// middle and last pages in its three link styles, one-file output with its
// pages stacked, image files beside the export or in ImageDir, and a run
// that fails leaving nothing behind.
#include "engine/model/frame.h"
#include "export/ks_export_settings.h"
#include "export/ks_html_filter.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/system/scripted_services.h"
#include "tests/export/ks_pdf_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::pdftest {

namespace {

const QByteArray kCrLf = "\r\n";

// Each test writes into its own temporary folder and starts from default HTML settings. The
// previous global HTML settings are put back afterwards.
class HtmlFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT stops the test before any filter writes if no temporary folder could be made.
        ASSERT_TRUE(dir_.isValid());
        saved_.Assign(KsQRExportSettings()->HTML());
        // defaults_ is default-constructed, so assigning it resets the global HTML settings
        // whatever earlier tests set.
        KsQRExportSettings()->HTML()->Assign(&defaults_);
        // Text() expects this font as "font: 10pt Arial; color: #000000".
        font_.SetName(QStringLiteral("Arial"));
        font_.SetSize(10);
        font_.SetColor(clBlack);
    }
    void TearDown() override
    {
        KsQRExportSettings()->HTML()->Assign(&saved_);
        // One test installs this handler on the global settings, so it is cleared for the others.
        KsQRExportSettings()->OnMakeImgFileName.Clear();
    }
    TKsQRHTMLSettings& Settings() { return *KsQRExportSettings()->HTML(); }
    // The default export name rep.htm gives page files rep0001.htm, rep0002.htm and so on.
    QString Path(const char* name = "rep.htm") const { return dir_.filePath(QString::fromUtf8(name)); }
    // Start, the page before the first, then pages of texts (one per entry).
    void Run(TKsQRHTMLFilter& f, int pages, const QString& text = QStringLiteral("x"))
    {
        // The page is 2100 wide and 2970 high. The EndPage straight after Start closes the page
        // before the first, which every test does before its first NewPage.
        f.Start(2100, 2970, &font_);
        f.EndPage();
        for (int page = 0; page < pages; ++page) {
            f.NewPage();
            f.TextOut(100, 200, &font_, clWhite, taLeftJustify, text);
            f.EndPage();
        }
        f.Finish();
    }
    // Only files in the top folder, sorted by name, so image subfolders never show up here.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }
    // The block of a left-aligned line of the test font (no report: units are the page's).
    QByteArray Text(TKsQRHTMLFilter& f, double x, double y, const QString& text)
    {
        // The text and width come from the filter's own MakeTextRec, so the expected block does
        // not depend on font metrics. Positions are rounded, so x = 100 gives "left: 100px".
        const TKsQrTextRec rec = f.MakeTextRec(x, y, font_, clWhite, taLeftJustify, text);
        // Width is the record's width times 2.5, rounded.
        return "<DIV STYLE=\"position: absolute; top: " + QByteArray::number(qRound64(y)) +
            "px; left: " + QByteArray::number(qRound64(x)) +
            "px; width: " + QByteArray::number(qRound64(rec.Width * 2.5)) + "px; font: 10pt Arial; color: #000000\">" +
            rec.Text.toUtf8() + "</DIV>\r\n";
    }

    QTemporaryDir dir_;
    TKsQRHTMLSettings saved_;
    TKsQRHTMLSettings defaults_;
    TFont font_;
};

// The expected head of every file has an empty title by default and empty Keywords and Author. The
// link style block is present only when style is true, with the given font in all three link rules
// and no line break before </HEAD>.
QByteArray Header(bool style, const char* font = "wingdings", const QByteArray& title = {})
{
    QByteArray out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 transitional//EN\">\r\n<HTML> <HEAD>\r\n<TITLE>" +
        title +
        "</TITLE>\r\n"
        "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n"
        "<META NAME=\"Keywords\" CONTENT=\"\">\r\n"
        "<META NAME=\"Author\" CONTENT=\"\">\r\n"
        "<META NAME=\"Creator\" CONTENT=\"QReport Lumeno\">\r\n"
        "<META NAME=\"Producer\" CONTENT=\"Kestrin Enhanced Export Filters 1.1\">\r\n";
    if (style)
        out += QByteArray("<STYLE>\r\n<!--\r\n") + "  A:link {font: 18pt " + font +
            "; text-decoration: none; color: #FFFFFF; background-color: #0B03A0}\r\n" + "  A:visited {font: 18pt " +
            font + "; text-decoration: none; color: #FFFFFF; background-color: #0B03A0}\r\n" +
            "  A:hover {font: 18pt " + font +
            "; text-decoration: none; color: #FBA71A; background-color: #0B03A0}\r\n" + "-->\r\n</STYLE>";
    return out + "</HEAD>\r\n<BODY BGCOLOR = \"#FFFFFF\">\r\n";
}

// Closing tags, written once at the end of each file.
const QByteArray kClosing = "</BODY>\r\n</HTML>\r\n";

}  // namespace

TEST_F(HtmlFilter, AOnePageReportHasTheStyleBlockAndNoNavigator)
{
    TKsQRHTMLFilter f(Path());
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(12);
    font.SetColor(clRed);
    font.SetStyle(TFontStyles{fsBold, fsItalic});
    f.Start(2100, 2970, &font_);
    f.EndPage();
    f.NewPage();
    f.TextOut(100, 200, &font, clWhite, taLeftJustify, QStringLiteral("a b"));
    f.EndPage();
    f.Finish();
    const TKsQrTextRec rec = f.MakeTextRec(100, 200, font, clWhite, taLeftJustify, QStringLiteral("a b"));
    // The blank in "a b" becomes &nbsp;, the styles come out as "italic bold" and red as #FF0000.
    // One page gets the style block but no navigator.
    EXPECT_EQ(ReadBytes(Path("rep0001.htm")),
              Header(true) + "<DIV STYLE=\"position: absolute; top: 200px; left: 100px; width: " +
                  QByteArray::number(qRound64(rec.Width * 2.5)) +
                  "px; font: italic bold 12pt Arial; color: #FF0000\">a&nbsp;b</DIV>\r\n" + kClosing);
    // In multi-page mode only page files are written, not rep.htm itself.
    EXPECT_EQ(Files(), QStringList{"rep0001.htm"});
    // PageFiles lists the full path of each file written.
    EXPECT_EQ(KsQRExportSettings()->PageFiles(), QStringList{Path("rep0001.htm")});
}

TEST_F(HtmlFilter, MarkupAndCharactersOutsideAsciiAreEscaped)
{
    TKsQRHTMLFilter f(Path());
    // Markup characters become named entities and blanks become &nbsp;. Characters outside ASCII
    // become decimal references of their code point: the character outside 16 bits gets a single
    // reference, not one per UTF-16 unit.
    EXPECT_EQ(f.EscapeString(QStringLiteral("<b>\"R&D\"</b> é€😀")),
              "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;&nbsp;&#233;&#8364;&#128512;");
    // Titles and META texts keep their blanks.
    EXPECT_EQ(TKsQRHTMLFilter::EscapeMarkup(QStringLiteral("a <b>")), "a &lt;b&gt;");
}

TEST_F(HtmlFilter, DecorationsAndAlignmentMoveTheBlock)
{
    TKsQRHTMLFilter f(Path());
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    font.SetStyle(TFontStyles{fsUnderline, fsStrikeOut});
    f.Start(2100, 2970, &font_);
    f.EndPage();
    f.NewPage();
    // With right alignment, x is the right edge: the block's left is 1000 minus the text width.
    f.TextOut(1000, 200, &font, clWhite, taRightJustify, QStringLiteral("r"));
    f.EndPage();
    f.Finish();
    const TKsQrTextRec rec = f.MakeTextRec(1000, 200, font, clWhite, taRightJustify, QStringLiteral("r"));
    EXPECT_TRUE(ReadBytes(Path("rep0001.htm"))
                    .contains("left: " + QByteArray::number(qRound64(1000 - rec.Width)) +
                              "px; width: " + QByteArray::number(qRound64(rec.Width * 2.5)) +
                              "px; font: 10pt Arial; text-decoration: underline line-through; color: #000000\">r<"));
}

TEST_F(HtmlFilter, BoxesCarryTheirFillAndTheirDrawnSidesInOrder)
{
    struct Case {
        const char* name;
        bool top, right, bottom, left, filled;
        const char* expected;
    };
    // The rectangle {10, 20, 30, 40} gives left, top, width and height. background-color appears
    // only when filled. Each drawn side follows in the order top, right, bottom, left, with the
    // frame's width and color.
    const Case cases[] = {
        {"all sides, filled", true, true, true, true, true,
         "<DIV STYLE=\"font: 0pt; background-color: #00FF00; position: absolute; top: 20px; left: 10px; width: 30px; "
         "height: 40px; border-top: 2px solid #0000FF; border-right: 2px solid #0000FF; border-bottom: 2px solid "
         "#0000FF; border-Left: 2px solid #0000FF\"></DIV>"},
        {"top and left", true, false, false, true, false,
         "<DIV STYLE=\"font: 0pt; position: absolute; top: 20px; left: 10px; width: 30px; height: 40px; border-top: "
         "2px solid #0000FF; border-Left: 2px solid #0000FF\"></DIV>"},
        {"fill only", false, false, false, false, true,
         "<DIV STYLE=\"font: 0pt; background-color: #00FF00; position: absolute; top: 20px; left: 10px; width: 30px; "
         "height: 40px\"></DIV>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh filter for each case rewrites the same rep0001.htm.
        TKsQRHTMLFilter f(Path());
        f.Start(2100, 2970, &font_);
        f.EndPage();
        f.NewPage();
        TQRFrame frame;
        frame.SetDrawTop(c.top);
        frame.SetDrawRight(c.right);
        frame.SetDrawBottom(c.bottom);
        frame.SetDrawLeft(c.left);
        frame.SetWidth(2);
        frame.SetColor(clBlue);
        f.WriteBox({10, 20, 30, 40}, clLime, c.filled, &frame);
        f.EndPage();
        f.Finish();
        EXPECT_EQ(ReadBytes(Path("rep0001.htm")), Header(true) + c.expected + kClosing);
    }
}

// Three pages: the first has no way back, the last none on; the links name
// the page files in every one of the three link styles.
TEST_F(HtmlFilter, TheNavigatorLinksThePagesInEachLinkStyle)
{
    struct Case {
        const char* name;
        bool textLinks, webdings;
        const char* font;
        const char* links[4];
    };
    const Case cases[] = {
        {"text links", true, false, "arial", {"First", "Previous", "Next", "Last"}},
        {"webdings", false, true, "webdings", {"9", "3", "4", ":"}},
        {"wingdings", false, false, "wingdings", {"&#217;", "&#215;", "&#216;", "&#218;"}},
    };
    // The link titles are the same in every style; only the link texts and the font change.
    const char* titles[4] = {"First Page", "Previous Page", "Next Page", "Last Page"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetUseTextLinks(c.textLinks);
        Settings().SetGraphicNavUseWebdings(c.webdings);
        TKsQRHTMLFilter f(Path());
        Run(f, 3);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // The targets are first, previous, next and last. On page 1 the previous target is 0,
            // but that link is dead there, so it is never used.
            const int targets[4] = {1, page - 1, page + 1, 3};
            // The navigator sits below the page: the rule at 2980 and the links at 2990, 10 and 20
            // past the page height of 2970. The rule is as wide as the page.
            QByteArray nav = "<DIV STYLE=\"position: absolute; top: 2980px\"><HR SIZE= 2 WIDTH= 2100 NOSHADE></DIV>\r\n"
                             "<DIV STYLE=\"position: absolute; top: 2990px; left: 0px; font: 18pt " +
                QByteArray(c.font) + "; color: #FFFFFF; background: #0B03A0\">";
            for (int i = 0; i < 4; ++i) {
                // The first two links work only after page 1 and the last two only before page 3.
                // A dead link keeps its TITLE but has no HREF.
                const bool live = i < 2 ? page > 1 : page < 3;
                if (i > 0)
                    nav += "&nbsp;";
                nav += "<A ";
                if (live)
                    nav += "HREF=\"rep" + QByteArray::number(targets[i]).rightJustified(4, '0') + ".htm\" ";
                nav += QByteArray("TITLE=\"") + titles[i] + "\">" + c.links[i] + "</A>";
            }
            nav += "</DIV>\r\n";
            const QString name = QString::asprintf("rep%.4d.htm", page);
            EXPECT_EQ(ReadBytes(dir_.filePath(name)),
                      Header(true, c.font) + Text(f, 100, 200, QStringLiteral("x")) + nav + kClosing);
        }
    }
}

TEST_F(HtmlFilter, WithoutTheNavigatorThereIsNoStyleBlock)
{
    // With the navigator off, even a two-page run gets a header without the style block.
    Settings().SetShowNavigator(false);
    TKsQRHTMLFilter f(Path());
    Run(f, 2);
    EXPECT_EQ(ReadBytes(Path("rep0002.htm")), Header(false) + Text(f, 100, 200, QStringLiteral("x")) + kClosing);
}

// One file: one header, each page's blocks a page height (2970 here) below
// the last page's, and the closing tags once.
TEST_F(HtmlFilter, OneFileStacksThePages)
{
    Settings().SetSingleFile(true);
    TKsQRHTMLFilter f(Path());
    Run(f, 2);
    EXPECT_EQ(ReadBytes(Path()),
              Header(false) + Text(f, 100, 200, QStringLiteral("x")) +
                  Text(f, 100, 200, QStringLiteral("x")).replace("top: 200px", "top: 3170px") + kClosing);
    EXPECT_EQ(Files(), QStringList{"rep.htm"});
    EXPECT_EQ(KsQRExportSettings()->PageFiles(), QStringList{Path()});
}

TEST_F(HtmlFilter, PageNumbersPastNineThousandNineHundredAndNinetyNineKeepAllDigits)
{
    // Only the last extension is stripped, so the base name of a.b.htm is a.b.
    TKsQRHTMLFilter f(Path("a.b.htm"));
    EXPECT_EQ(f.MakePageFileName(12345), Path("a.b12345.htm"));
    EXPECT_EQ(f.MakePageFileName(7), Path("a.b0007.htm"));
}

class HtmlImages : public HtmlFilter {
protected:
    void Place(TTestPicturePrintable& p)
    {
        // A 4 by 2 red picture, which must keep that size in the written JPEG. Its name, Logo,
        // becomes the ALT text.
        QImage red(4, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(red);
        p.picture.SetGraphic(bitmap.get());
        p.SetBounds(0, 0, 4, 2);
        p.SetName(QStringLiteral("Logo"));
    }
    QByteArray Block(const QByteArray& link) const
    {
        // The picture rectangle gives the block's position and size, with the IMG tag inside it.
        return "<DIV STYLE=\"position: absolute; top: 20px; left: 10px; width: 30px; height: 40px\"><IMG SRC=\"" +
            link + "\" ALT=\"Logo\"></DIV>";
    }
    void TwoPages(TTestPicturePrintable& p)
    {
        TKsQRHTMLFilter f(Path());
        f.Start(2100, 2970, &font_);
        f.EndPage();
        for (int page = 0; page < 2; ++page) {
            f.NewPage();
            // The same printable is placed on both pages.
            f.WritePicture(&p, {10, 20, 30, 40}, nullptr, false);
            f.EndPage();
        }
        f.Finish();
        EXPECT_FALSE(f.Failed());
    }
};

TEST_F(HtmlImages, OnePictureFilePerPrintableBesideTheExportOrInImageDir)
{
    struct Case {
        const char* imageDir;
        const char* link;
        const char* file;
    };
    const Case cases[] = {
        {"", "rep_I0001.jpg", "rep_I0001.jpg"},
        {" pics\\small ", "pics/small/rep_I0001.jpg", "pics/small/rep_I0001.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageDir);
        Settings().SetImageDir(QString::fromUtf8(c.imageDir));
        TTestPicturePrintable p(nullptr);
        Place(p);
        TwoPages(p);
        EXPECT_TRUE(ReadBytes(Path("rep0001.htm"))
                        .startsWith(Header(true) + Block(c.link) + "<DIV STYLE=\"position: absolute; top: 2980px\">"));
        EXPECT_TRUE(ReadBytes(Path("rep0001.htm")).contains(Block(c.link)));
        EXPECT_TRUE(ReadBytes(Path("rep0002.htm")).contains(Block(c.link)));
        EXPECT_EQ(DecodeJpeg(ReadBytes(dir_.filePath(QString::fromUtf8(c.file)))).size(), QSize(4, 2));
        // Both pages link one image file. It is listed in PageFiles where it was first written,
        // between the two pages.
        EXPECT_EQ(KsQRExportSettings()->PageFiles(),
                  (QStringList{Path("rep0001.htm"), dir_.filePath(QString::fromUtf8(c.file)), Path("rep0002.htm")}));
    }
}

TEST_F(HtmlImages, OnMakeImgFileNameNamesTheFileAndItsText)
{
    KsQRExportSettings()->OnMakeImgFileName =
        TMakeImgFileNameEvent::FromFunction([](TKsQRExportFilter*, QString& name, QString& alt, int) {
            // The handler keeps the proposed folder and drops the extension; the filter adds .jpg,
            // and the link stays relative to the page.
            name = QFileInfo(name).dir().filePath(QStringLiteral("logo"));
            // The ALT text is escaped on output, so the & becomes &amp;.
            alt = QStringLiteral("A & B");
        });
    TTestPicturePrintable p(nullptr);
    Place(p);
    TwoPages(p);
    EXPECT_TRUE(ReadBytes(Path("rep0001.htm")).contains("<IMG SRC=\"logo.jpg\" ALT=\"A &amp; B\">"));
    EXPECT_TRUE(QFileInfo::exists(Path("logo.jpg")));
}

// An image folder outside the export folder is refused; a page file that
// cannot be written fails the run, and every file it wrote goes.
TEST_F(HtmlImages, BadFoldersFailTheRunAndLeaveNothing)
{
    struct Case {
        const char* name;
        const char* imageDir;
        const char* output;
        const char* message;
        const char* reason;  // the system's, for a file that cannot be created
    };
    // Two image folders lie outside the export folder, one above it and one absolute. In the third
    // case the export folder itself is missing, and the system's reason follows the message after
    // a line break.
    const Case cases[] = {
        {"image folder above", "..\\up", "rep.htm",
         "The image folder \"..\\up\" must lie inside the export file's folder", nullptr},
        {"absolute image folder", "/tmp", "rep.htm",
         "The image folder \"/tmp\" must lie inside the export file's folder", nullptr},
        {"missing folder", "pics", "missing/rep.htm",
         "File could not be created.\r\nMake sure it is not in use or specify another name",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().SetImageDir(QString::fromUtf8(c.imageDir));
        auto ui = std::make_unique<TScriptedUiServices>();
        // The scripted UI answers the one message with IDOK. A reference is kept because ownership
        // moves into the scope, which installs it for this case.
        ui->QueueMessageResult(IDOK);
        TScriptedUiServices& script = *ui;
        TUiScope scope(std::move(ui));
        TTestPicturePrintable p(nullptr);
        Place(p);
        TKsQRHTMLFilter f(Path(c.output));
        f.Start(2100, 2970, &font_);
        f.EndPage();
        f.NewPage();
        f.WritePicture(&p, {10, 20, 30, 40}, nullptr, false);
        f.EndPage();
        f.Finish();
        EXPECT_TRUE(f.Failed());
        // A failed run shows exactly one message.
        ASSERT_EQ(script.Messages().size(), 1);
        QString expected = QString::fromUtf8(c.message);
        if (c.reason)
            expected += QStringLiteral("\r\nCannot create file \"%1\". %2").arg(Path(c.output), c.reason);
        EXPECT_EQ(script.Messages()[0].text, expected);
        // Nothing remains in the folder: no page, picture or image subfolder.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }
}

// A run that never finishes (cancelled) removes its pages and pictures.
TEST_F(HtmlImages, ACancelledRunRemovesWhatItWrote)
{
    Settings().SetImageDir(QStringLiteral("img"));
    TTestPicturePrintable p(nullptr);
    Place(p);
    {
        TKsQRHTMLFilter f(Path());
        f.Start(2100, 2970, &font_);
        f.EndPage();
        f.NewPage();
        f.WritePicture(&p, {10, 20, 30, 40}, nullptr, false);
        f.EndPage();
        f.NewPage();
        // Nothing takes a final name before the run finishes.
        EXPECT_FALSE(QFileInfo::exists(Path("rep0001.htm")));
        EXPECT_FALSE(QFileInfo::exists(Path("img/rep_I0001.jpg")));
    }
    // Destroying the unfinished filter removed the page, the picture and the img folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

}  // namespace lum::pdftest
