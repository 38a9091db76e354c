// Rich text printed into stored pages (one pixel per tenth of a millimetre):
// a text longer than its band grows the band 50 units at a time and goes on
// on the next page from the right character; without AutoStretch it is cut
// to whole lines; a line too large for any page ends clipped; the field's
// RTF or plain text prints per record; ParentRichEdit's text prints instead.
#include "engine/printables/rich_text.h"
#include "framework/richedit/rich_edit.h"

#include "tests/engine/generate/generator_test_support.h"
#include "tests/engine/printables/drawing_capture.h"

#include <QImage>

#include <cmath>

namespace lum {
namespace {

using drawtest::OfKind;
using drawtest::PageDrawings;

class RichTextPrinting : public gentest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        report_->Font()->SetName(QStringLiteral("Arial"));
        report_->Font()->SetSize(10);
    }
    template <class T>
    T* Put(TQRCustomBand* band, int left, int top, int width, int height)
    {
        auto* c = new T(form_.Get());
        c->SetParent(band);
        c->SetBounds(left, top, width, height);
        return c;
    }
    // The texts drawn, page by page: "page 1: a|b", ...
    QStringList TextsByPage()
    {
        const std::vector<drawtest::TDrawing> drawn = PageDrawings(*printer_);
        QStringList pages;
        for (int n = 1; n <= printer_->PageCount(); ++n) {
            QStringList texts;
            for (const drawtest::TDrawing& d : OfKind(drawn, QStringLiteral("text")))
                if (d.page == n)
                    texts << d.text;
            pages << texts.join(QLatin1Char('|'));
        }
        return pages;
    }
    static QStringList NumberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
        return lines;
    }
};

// 40 one-line paragraphs in a 100-unit control of a 100-unit band: page 1
// fills to its end, page 2 goes on with the next line; no line is printed
// twice or lost, and the band grew by whole steps of 50.
TEST_F(RichTextPrinting, AutoStretchGrowsTheBandAndContinuesOnTheNextPage)
{
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    AddChild(QStringLiteral("After"), detail, 20);
    auto* text = Put<TQRRichText>(detail, 0, 0, 400, 100);
    text->SetAutoStretch(true);
    text->Lines()->SetText(NumberedLines(30).join(QLatin1Char('\n')));
    Generate();

    const QStringList pages = TextsByPage();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Line 01|")));
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("Line ")));
    EXPECT_EQ(pages.join(QLatin1Char('|')), NumberedLines(30).join(QLatin1Char('|')));
    // The child band follows the grown band: 100 (top margin) + 100 + growth.
    const gentest::TLog after = Only({"After"});
    ASSERT_EQ(after.size(), 1u);
    const int y = std::stoi(after[0].substr(after[0].rfind('y') + 1));
    EXPECT_GT(y, 200);
    EXPECT_EQ((y - 200) % 50, 0) << after[0];
    EXPECT_TRUE(text->Finished());
}

// The pieces of page 1 reach no lower than the page's end (900).
TEST_F(RichTextPrinting, AStretchedPageStaysAboveTheBottomMargin)
{
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TQRRichText>(detail, 0, 0, 400, 100);
    text->SetAutoStretch(true);
    text->Lines()->SetText(NumberedLines(40).join(QLatin1Char('\n')));
    Generate();
    for (const drawtest::TDrawing& d : OfKind(PageDrawings(*printer_), QStringLiteral("text")))
        EXPECT_LE(d.rect.Top, 900) << d.text.toStdString() << " on page " << d.page;
}

// Without AutoStretch the text is cut to the whole lines that fit.
TEST_F(RichTextPrinting, WithoutAutoStretchOnlyTheLinesThatFitPrint)
{
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TQRRichText>(detail, 0, 0, 400, 100);
    text->Lines()->SetText(NumberedLines(40).join(QLatin1Char('\n')));
    Generate();
    const QStringList pages = TextsByPage();
    ASSERT_EQ(pages.size(), 1);
    const QStringList printed = pages[0].split(QLatin1Char('|'));
    EXPECT_GE(printed.size(), 1);
    EXPECT_LT(printed.size(), 4);
    EXPECT_EQ(printed, NumberedLines(printed.size()));
    EXPECT_TRUE(text->Finished());
}

// A line higher than any page is printed clipped and the text ends: no
// endless run of pages.
TEST_F(RichTextPrinting, ALineTooLargeForAnyPageEndsClipped)
{
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TQRRichText>(detail, 0, 0, 900, 100);
    text->SetAutoStretch(true);
    // 300 points: a line some 1200 units high, where a page has 800.
    text->Lines()->SetText(QStringLiteral("{\\rtf1\\fs600 H\\par\\fs20 small}"));
    Generate();
    EXPECT_LE(printer_->PageCount(), 2);
    const std::vector<drawtest::TDrawing> drawn = PageDrawings(*printer_);
    const auto texts = OfKind(drawn, QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("H"));
    const auto clips = OfKind(drawn, QStringLiteral("clip"));
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.back().rect, Rect(50, 100, 950, 900));
    EXPECT_TRUE(text->Finished());
}

// ParentRichEdit's text is printed instead of the control's own; when it
// shrinks below the recorded position between pages, the text ends there.
TEST_F(RichTextPrinting, ParentRichEditIsPrintedAndAPositionPastItsEndFinishes)
{
    auto* source = new TRichEdit(form_.Get());
    source->Lines()->SetText(NumberedLines(40).join(QLatin1Char('\n')));
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TQRRichText>(detail, 0, 0, 400, 100);
    text->Lines()->SetText(QStringLiteral("own text"));
    text->SetParentRichEdit(source);
    text->SetAutoStretch(true);
    int pagesStarted = 0;
    report_->OnStartPage = TNotifyEvent::FromFunction([&](TObject*) {
        if (++pagesStarted == 2)
            source->Lines()->SetText(QStringLiteral("short"));
    });
    Generate();
    const QStringList pages = TextsByPage();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Line 01|Line 02")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("own text")));
    EXPECT_TRUE(pages[1].isEmpty());
    EXPECT_TRUE(text->Finished());
}

// A memo field holds RTF in one record and plain text in the next; each
// prints as its record's text, and the stored text is back after the run.
TEST_F(RichTextPrinting, DBRichTextPrintsEachRecordsRtfOrPlainText)
{
    dbPath_ = dir_.filePath(QStringLiteral("notes.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
        db.setDatabaseName(dbPath_);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Notes (Id INTEGER, Body MEMO)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Notes VALUES (1, '{\\rtf1 {\\b Bold} words\\par second}')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Notes VALUES (2, 'plain one')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Notes VALUES (3, NULL)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("notes"));
    auto* table = new TTable(form_.Get());
    table->SetDatabaseName(dbPath_);
    table->SetTableName(QStringLiteral("Notes"));
    table->Open();
    report_->SetDataSet(table);
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TQRDBRichText>(detail, 0, 0, 400, 100);
    text->SetDataSet(table);
    text->SetDataField(QStringLiteral("Body"));
    text->RichEdit()->Lines()->SetText(QStringLiteral("stored"));
    Generate();
    EXPECT_EQ(TextsByPage(), QStringList{QStringLiteral("Bold| words|second|plain one")});
    EXPECT_EQ(text->RichEdit()->Document().PlainText(), QStringLiteral("stored"));
    EXPECT_EQ(text->Field(), nullptr);
}

// What a document filter asks of a rich text after each final print: a
// bitmap of the box that print filled.
class TBitmapWatch : public TQRRichText {
public:
    using TQRRichText::TQRRichText;
    void Print(double ofsX, double ofsY) override
    {
        TQRRichText::Print(ofsX, ofsY);
        if (ParentReport()->FinalPass())
            bitmaps.push_back(Bitmap());
    }
    QImage Bitmap() const
    {
        QImage image(static_cast<int>(std::lround(Size()->Native(TQRPrintableSize::kWidth))),
                     static_cast<int>(std::lround(PrintedHeight())), QImage::Format_RGB32);
        PaintOntoBitmap(image);
        return image;
    }
    std::vector<QImage> bitmaps;
};

// Lines of text in image: runs of rows that hold a dark pixel.
int TextLines(const QImage& image)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < image.width() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 100;
        lines += dark && !inLine;
        inLine = dark;
    }
    return lines;
}

// The bitmap of each page shows the lines that page printed, on the
// control's colour; before any print it shows the whole text.
TEST_F(RichTextPrinting, BitmapsForTheExportShowWhatEachPrintPlaced)
{
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* text = Put<TBitmapWatch>(detail, 0, 0, 400, 100);
    text->SetAutoStretch(true);
    text->SetRichColor(clYellow);
    text->Lines()->SetText(QStringLiteral("one\ntwo"));
    const QImage before = text->Bitmap();
    EXPECT_EQ(TextLines(before), 2);
    EXPECT_EQ(before.pixel(before.width() - 1, before.height() - 1), QColor(Qt::yellow).rgb());

    text->Lines()->SetText(NumberedLines(30).join(QLatin1Char('\n')));
    Generate();
    const QStringList pages = TextsByPage();
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(text->bitmaps.size(), 2u);
    EXPECT_GT(text->bitmaps[0].height(), 100);  // the grown box
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(TextLines(text->bitmaps[i]), pages[static_cast<int>(i)].split(QLatin1Char('|')).size()) << i;
    // Page 2's bitmap is that of a text holding page 2's lines alone.
    const QImage& second = text->bitmaps[1];
    TBitmapWatch alone(nullptr);
    alone.SetRichColor(clYellow);
    alone.RichEdit()->Font()->Assign(text->RichFont());
    alone.Lines()->SetText(pages[1].split(QLatin1Char('|')).join(QLatin1Char('\n')));
    alone.Size()->SetNative(TQRPrintableSize::kWidth, 400);
    alone.Size()->SetNative(TQRPrintableSize::kHeight, second.height());
    EXPECT_EQ(alone.Bitmap(), second);

    text->Lines()->Clear();
    const QImage empty = text->Bitmap();
    EXPECT_EQ(TextLines(empty), 0);
}

TEST(RichTextDefaults, AreThoseOfTheTable)
{
    TQRRichText text(nullptr);
    EXPECT_EQ(text.Width(), 100);
    EXPECT_EQ(text.Height(), 100);
    EXPECT_FALSE(text.AutoStretch());
    // The child sits one pixel inside the control.
    EXPECT_EQ(text.RichEdit()->BoundsRect(), Rect(1, 1, 99, 99));
    text.SetBounds(0, 0, 50, 30);
    EXPECT_EQ(text.RichEdit()->BoundsRect(), Rect(1, 1, 49, 29));
    text.SetAlignment(taCenter);
    text.SetRichColor(clYellow);
    EXPECT_EQ(text.RichEdit()->Alignment(), taCenter);
    EXPECT_EQ(text.RichEdit()->Color(), clYellow);
}

}  // namespace
}  // namespace lum
