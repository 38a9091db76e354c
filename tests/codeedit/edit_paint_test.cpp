// Painting the editor into an image: pixel colours at computed cells (the
// gutter's edge, key-word runs, the selection, special lines, the right
// edge). No whole-image comparisons: font rasterisers differ.
#include "codeedit/custom_edit.h"
#include "codeedit/vbs_highlighter.h"
#include "framework/graphics/painter_canvas.h"
#include "tests/codeedit/codeedit_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

namespace lum {
namespace {

// Converts a colour to the opaque form used by every comparison here. Image pixels are OR'd with
// the same alpha mask, so a pixel whose alpha byte differs still matches its colour.
QRgb Rgb(TColor c) { return ToQColor(c).rgb() | 0xFF000000u; }

// Renders the whole editor at its own size onto a fresh canvas. A test that changes a property
// must call this again to see the change.
QImage PaintOf(TceCustomEdit& edit)
{
    TImageCanvas canvas(edit.Width(), edit.Height());
    edit.Paint(canvas);
    return canvas.Image();
}

// How many pixels of a cell have the colour.
int CountIn(const QImage& image, const TRect& r, QRgb colour)
{
    int n = 0;
    // Both loops clamp the rectangle to the image and treat Right and Bottom as exclusive. A cell
    // partly outside counts only the pixels that exist, and a cell wholly outside gives zero.
    for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) == colour;
    return n;
}

// Line 2 is drawn white on navy.
struct TSecondLineSpecial {
    // Lines other than 2 leave special, fg and bg as the editor passed them in.
    void Colors(TObject*, int line, bool& special, TColor& fg, TColor& bg)
    {
        if (line == 2) {
            special = true;
            fg = clWhite;
            bg = clNavy;
        }
    }
};

// Pixels of glyphs in colour fg on bg: antialiased edges blend the two, so
// a pixel counts when it lies nearer fg than bg.
int InkIn(const QImage& image, const TRect& r, TColor fg, TColor bg)
{
    const QColor f = ToQColor(fg);
    const QColor b = ToQColor(bg);
    // Manhattan distance over red, green and blue, ignoring alpha. The comparison below is strict,
    // so a pixel equally far from both colours is not counted.
    const auto dist = [](const QColor& a, const QColor& c) {
        return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue());
    };
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x) {
            const QColor p = QColor::fromRgb(image.pixel(x, y));
            n += dist(p, f) < dist(p, b);
        }
    return n;
}

class EditPaint : public ::testing::Test {
protected:
    // A 400 by 200 editor with no scroll bars paints an image of exactly that size. The right-edge
    // test relies on this when it probes y 190, below the single text line.
    EditPaint() : edit_(new TceCustomEdit(nullptr))
    {
        edit_->SetBounds(0, 0, 400, 200);
        edit_->SetScrollBars(ssNone);
    }
    // The cell of a text point in pixels.
    TRect Cell(int column, int line) const
    {
        // RowColumnToPixels gives the column's x. The y is the line's distance from the top
        // visible line times the line height, so the line equal to TopLine starts at y 0.
        const TPoint p = edit_->RowColumnToPixels({column, line});
        return Bounds(p.X, (line - edit_->TopLine()) * edit_->LineHeight(), edit_->CharWidth(), edit_->LineHeight());
    }
    TOwned<TceCustomEdit> edit_;
};

TEST_F(EditPaint, DrawsTheGutterWithItsEdgeLines)
{
    edit_->Gutter()->SetColor(clYellow);
    const QImage image = PaintOf(*edit_);
    const int g = edit_->GutterWidth();
    // The default gutter width is pinned at 30. That puts the highlight and shadow edge lines at x
    // 28 and 29, and x 31 in the plain strip before the text.
    EXPECT_EQ(g, 30);
    EXPECT_EQ(image.pixel(5, 5) | 0xFF000000u, Rgb(clYellow));
    EXPECT_EQ(image.pixel(g - 2, 50) | 0xFF000000u, Rgb(clBtnHighlight));
    EXPECT_EQ(image.pixel(g - 1, 50) | 0xFF000000u, Rgb(clBtnShadow));
    EXPECT_EQ(image.pixel(g + 1, 50) | 0xFF000000u, Rgb(clWindow)) << "the strip left of the text";
}

TEST_F(EditPaint, DrawsTextInTheFontColourAndEveryCharacterInItsCell)
{
    edit_->Font()->SetColor(clRed);
    edit_->SetText(QStringLiteral("MMMM iiii"));
    const QImage image = PaintOf(*edit_);
    // Columns 1 and 4 are the first and last M, and 6 and 9 the first and last i. Wide and narrow
    // glyphs alike must leave ink inside their fixed-width cell.
    for (int column : {1, 4, 6, 9})
        EXPECT_GT(InkIn(image, Cell(column, 1), clRed, clWindow), 0) << "column " << column;
    EXPECT_EQ(InkIn(image, Cell(5, 1), clRed, clWindow), 0) << "the blank";
    EXPECT_EQ(InkIn(image, Cell(10, 1), clRed, clWindow), 0) << "nothing past the end";
}

TEST_F(EditPaint, ColoursKeyWordsAndMergesNothingAcrossTheSelection)
{
    auto* hl = new TlbVbsSyn(edit_.Get());
    hl->GetAttribute(0);
    edit_->SetHighLighter(hl);
    TceHighLightAttributes* key = nullptr;
    // Finds the attribute by its display name. If several share the name, the last one wins; the
    // assertion stops the test if none matches.
    for (int i = 0; i < hl->GetAttribCount(); ++i)
        if (hl->GetAttribute(i)->Name() == QStringLiteral("Reserved word"))
            key = hl->GetAttribute(i);
    ASSERT_TRUE(key);
    key->SetForeground(clBlue);
    // Clears the style so only the colour is under test.
    key->SetStyle({});
    edit_->SetText(QStringLiteral("Dim abc"));
    // The block end column is exclusive, so columns 2 to 5 of "Dim abc" are selected, the text "im
    // a". This splits the key word: D stays outside in blue, while i and m lie inside.
    edit_->SetBlockBegin({2, 1});
    edit_->SetBlockEnd({6, 1});
    edit_->SelectedColor()->SetBackground(clLime);
    edit_->SelectedColor()->SetForeground(clMaroon);
    const QImage image = PaintOf(*edit_);
    EXPECT_GT(InkIn(image, Cell(1, 1), clBlue, clWindow), 0) << "the key word's first letter";
    EXPECT_EQ(CountIn(image, Cell(1, 1), Rgb(clLime)), 0);
    for (int column = 2; column <= 5; ++column) {
        EXPECT_GT(CountIn(image, Cell(column, 1), Rgb(clLime)), 0) << "selected cell " << column;
        EXPECT_EQ(InkIn(image, Cell(column, 1), clBlue, clLime), 0) << "no key-word colour inside the selection";
    }
    // Column 3 holds the m of the key word, drawn in the selection's maroon rather than blue.
    EXPECT_GT(InkIn(image, Cell(3, 1), clMaroon, clLime), 0) << "selected text in the selection's foreground";
    EXPECT_EQ(CountIn(image, Cell(6, 1), Rgb(clLime)), 0) << "the selection ends before column 6";
}

TEST_F(EditPaint, SpecialLinesSwapTheirColoursInTheSelection)
{
    edit_->SetText(QStringLiteral("aaaa\nbbbb"));
    TSecondLineSpecial handler;
    // The event keeps the address of the local handler, so the handler must stay alive until the
    // paint below has run.
    edit_->OnSpecialLineColors = TSpecialLineColorsEvent(&handler, &TSecondLineSpecial::Colors);
    edit_->SetBlockBegin({3, 2});
    edit_->SetBlockEnd({5, 2});
    const QImage image = PaintOf(*edit_);
    EXPECT_GT(CountIn(image, Cell(1, 2), Rgb(clNavy)), 0) << "the line's own background";
    EXPECT_GT(InkIn(image, Cell(1, 2), clWhite, clNavy), 0) << "and foreground";
    // More white pixels than one cell row holds shows that the selected cell's background is
    // filled white, not just edged by glyphs. The selection swaps the line's special colours.
    EXPECT_GT(CountIn(image, Cell(3, 2), Rgb(clWhite)), edit_->CharWidth()) << "the selected part on the foreground";
    EXPECT_GT(InkIn(image, Cell(3, 2), clNavy, clWhite), 0) << "drawn in the background colour";
    EXPECT_EQ(CountIn(image, Cell(1, 1), Rgb(clNavy)), 0) << "an ordinary line";
}

TEST_F(EditPaint, DrawsTheRightEdgeOnlyWhenItIsSet)
{
    edit_->SetRightEdge(10);
    edit_->SetRightEdgeColor(clFuchsia);
    // The edge sits RightEdge character widths right of the text origin. For example, a width of 8
    // and an origin of 32 would put it at x 112.
    const int x = 10 * edit_->CharWidth() + edit_->TextOrigin();
    QImage image = PaintOf(*edit_);
    EXPECT_EQ(image.pixel(x, 5) | 0xFF000000u, Rgb(clFuchsia));
    // The edge must also run through the empty area below the only text line.
    EXPECT_EQ(image.pixel(x, 190) | 0xFF000000u, Rgb(clFuchsia)) << "also below the text";
    // Zero switches the edge off, and the whole image is searched for its colour.
    edit_->SetRightEdge(0);
    image = PaintOf(*edit_);
    EXPECT_EQ(CountIn(image, Rect(0, 0, 400, 200), Rgb(clFuchsia)), 0);
}

TEST_F(EditPaint, PaintsHugeAndOddInputWithoutFailing)
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("x = %1").arg(i);
    edit_->SetText(lines.join(QLatin1Char('\n')));
    // With 100000 lines and the top at 99990, only the last few lines are visible.
    edit_->SetTopLine(99990);
    EXPECT_FALSE(PaintOf(*edit_).isNull());
    edit_->SetText(QString(50000, QLatin1Char('w')));
    // Scrolls 30000 characters into a 50000-character line. The probe starts at x 40, right of the
    // gutter, covers the first 16 pixel rows, and must still find default text ink.
    edit_->SetLeftChar(30000);
    EXPECT_GT(InkIn(PaintOf(*edit_), Rect(40, 0, 400, 16), clWindowText, clWindow), 0);
    edit_->Font()->SetName(QStringLiteral("No Such Font At All"));
    EXPECT_FALSE(PaintOf(*edit_).isNull());
    // Nothing is asserted here: zero bounds painted onto a 1×1 canvas must simply return.
    edit_->SetBounds(0, 0, 0, 0);
    TImageCanvas tiny(1, 1);
    edit_->Paint(tiny);
}

}  // namespace
}  // namespace lum
