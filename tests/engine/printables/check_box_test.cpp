// Check boxes printed into stored pages (one pixel per tenth of a
// millimetre): the box one pixel inside the control, each frame side only
// when it is on, the cross and the tick at their points; a field's check
// box over true, false, NULL and a field that is not Boolean; design
// pixels; old files' "DataSource" and "Visible".
#include "engine/printables/check_box.h"
#include "framework/graphics/painter_canvas.h"
#include "tests/engine/printables/own_printables_support.h"

#include <QImage>

namespace lum {
namespace {

using drawtest::OfKind;
using drawtest::TDrawing;

// Lines are kept in drawing order as rects from start point to end point, so the direction in
// which each side was drawn shows in its rect.
std::vector<TRect> Lines(const std::vector<TDrawing>& drawn)
{
    std::vector<TRect> out;
    for (const TDrawing& d : OfKind(drawn, QStringLiteral("line")))
        out.push_back(d.rect);
    return out;
}

class CheckBoxPrint : public owntest::OwnPrintablesTest {
protected:
    // A 100 x 60 box at (100, 20) on a title band at (50, 100): its device
    // box is (150, 120)-(250, 180), the border (151, 121)-(249, 179).
    TQRCheckBox* Box()
    {
        TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 300, false);
        return PutAt<TQRCheckBox>(title, QStringLiteral("Box"), 100, 20, 100, 60);
    }
};

// The border runs clockwise: the bottom goes from right to left and the left side from bottom to
// top. These rects are stored as drawn, with Left > Right or Top > Bottom left unnormalised.
const TRect kTop = Rect(151, 121, 249, 121);
const TRect kRight = Rect(249, 121, 249, 179);
const TRect kBottom = Rect(249, 179, 151, 179);
const TRect kLeft = Rect(151, 179, 151, 121);

// Which frame sides are switched on, and the lines expected for them in drawing order.
struct TSidesCase {
    const char* name;
    bool top, bottom, left, right;
    std::vector<TRect> expected;
};

// The border runs top, right, bottom, left, skipping the sides that are off.
const TSidesCase kSidesCases[] = {
    {"AllFour", true, true, true, true, {kTop, kRight, kBottom, kLeft}},
    {"NoTopNoLeft", false, true, false, true, {kRight, kBottom}},
    {"OnlyLeft", false, false, true, false, {kLeft}},
    {"None", false, false, false, false, {}},
};

class CheckBoxSides : public CheckBoxPrint, public ::testing::WithParamInterface<TSidesCase> {};

TEST_P(CheckBoxSides, DrawsOnlyTheSidesThatAreOn)
{
    const TSidesCase& c = GetParam();
    TQRCheckBox* box = Box();
    box->Frame()->SetDrawTop(c.top);
    box->Frame()->SetDrawBottom(c.bottom);
    box->Frame()->SetDrawLeft(c.left);
    box->Frame()->SetDrawRight(c.right);
    // Drawn() prints the report and returns its drawings. Comparing ordered lists checks both
    // which sides are drawn and the order they are drawn in.
    EXPECT_EQ(Lines(Drawn()), c.expected);
}

// Each instance is named after its case, so a failure reads as
// Sides/CheckBoxSides.DrawsOnlyTheSidesThatAreOn/NoTopNoLeft.
INSTANTIATE_TEST_SUITE_P(Sides, CheckBoxSides, ::testing::ValuesIn(kSidesCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CheckBoxPrint, ACheckedCrossDrawsBothDiagonalsWithTheFramePen)
{
    TQRCheckBox* box = Box();
    box->SetChecked(true);
    box->Frame()->SetColor(clRed);
    box->Frame()->SetWidth(2);
    const std::vector<TDrawing> drawn = OfKind(Drawn(), QStringLiteral("line"));
    // Four border sides come first, then the two diagonals, drawn corner to corner of the border:
    // top-left to bottom-right, then bottom-left to top-right.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[4].rect, Rect(151, 121, 249, 179));
    EXPECT_EQ(drawn[5].rect, Rect(151, 179, 249, 121));
    // The border and the cross alike take the frame's colour and width.
    for (const TDrawing& d : drawn) {
        EXPECT_EQ(d.color, clRed);
        EXPECT_EQ(d.penWidth, 2);
    }
    // A cross style draws no polyline, so the two styles never both appear.
    EXPECT_TRUE(OfKind(Drawn(), QStringLiteral("polyline")).empty());
}

TEST_F(CheckBoxPrint, ACheckedTickIsATwoSegmentLineThreePixelsInsideTheBoxOneWiderThanTheFrame)
{
    TQRCheckBox* box = Box();
    box->SetChecked(true);
    box->SetTickStyle(tsTick);
    const std::vector<TDrawing> all = Drawn();
    const std::vector<TDrawing> ticks = OfKind(all, QStringLiteral("polyline"));
    ASSERT_EQ(ticks.size(), 1u);
    // (left + 3, y1 + 58 / 3 * 2), (x1 + 98 / 3, bottom - 3), (right - 3, top + 3)
    const std::vector<TPoint> expected{TPoint{153, 159}, TPoint{183, 177}, TPoint{247, 123}};
    EXPECT_EQ(ticks[0].points, expected);
    EXPECT_EQ(ticks[0].penWidth, 2);
    EXPECT_EQ(Lines(all).size(), 4u) << "the border alone, no diagonals";
}

TEST_F(CheckBoxPrint, AnUncheckedBoxDrawsItsBorderOnly)
{
    TQRCheckBox* box = Box();
    // The tick style is set without checking the box, so an unchecked box draws neither a tick nor
    // a cross.
    box->SetTickStyle(tsTick);
    const std::vector<TDrawing> all = Drawn();
    EXPECT_EQ(Lines(all).size(), 4u);
    EXPECT_TRUE(OfKind(all, QStringLiteral("polyline")).empty());
}

TEST(CheckBoxDefaults, AreThoseOfTheTable)
{
    TQRCheckBox box(nullptr);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(box.TickStyle(), tsCross);
    EXPECT_TRUE(box.Frame()->DrawTop() && box.Frame()->DrawBottom() && box.Frame()->DrawLeft() &&
                box.Frame()->DrawRight());
    // Setting tsTick first makes the rejected value visible: had it been accepted, or had it reset
    // the style to the default tsCross, the check would fail.
    box.SetTickStyle(tsTick);
    box.SetTickStyle(static_cast<TcTickStyle>(7));
    EXPECT_EQ(box.TickStyle(), tsTick) << "a style outside the two is ignored";
}

// ---------------------------------------------------------------- field check box

class DBCheckBoxPrint : public CheckBoxPrint {
protected:
    // Flags(Id, Flag BOOLEAN, Name TEXT) with true, false, NULL and true; a
    // detail band of 50 at the top margin: record i's border starts at
    // y = 111 + 50 i.
    TQRDBCheckBox* FlagBox(const QString& field)
    {
        // Record 3's Flag is NULL, and Name holds text, so one table covers true, false, NULL and
        // a field that is not Boolean.
        SqlTable(QStringLiteral("Flags"),
                 {QStringLiteral("CREATE TABLE Flags (Id INTEGER, Flag BOOLEAN, Name TEXT)"),
                  QStringLiteral("INSERT INTO Flags VALUES (1, 1, 'a'), (2, 0, 'b'), (3, NULL, 'c'), (4, 1, 'd')")});
        TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
        // The box sits at (10, 10) in each 50-high detail band; record i's border starts at 100 +
        // 10 + 1 + 50 i.
        auto* box = PutAt<TQRDBCheckBox>(detail, QStringLiteral("FlagBox"), 10, 10, 20, 20);
        box->SetDataSet(report_->DataSet());
        box->SetDataField(field);
        return box;
    }
    // The top of each box drawn with a cross in it.
    std::vector<int> CrossedTops()
    {
        std::vector<int> out;
        // Only the top-left to bottom-right diagonal has Left < Right and Top < Bottom. Border
        // sides have equal ends, and the other diagonal runs upward, so each crossed box adds one
        // top.
        for (const TRect& r : Lines(Drawn()))
            if (r.Left != r.Right && r.Top != r.Bottom && r.Left < r.Right && r.Top < r.Bottom)
                out.push_back(r.Top);
        return out;
    }
};

TEST_F(DBCheckBoxPrint, IsCheckedOnlyForTrueNotForFalseOrNull)
{
    FlagBox(QStringLiteral("Flag"));
    // Records 1 and 4 are true: 111 + 50 * 0 = 111 and 111 + 50 * 3 = 261; false and NULL add
    // nothing.
    EXPECT_EQ(CrossedTops(), (std::vector<int>{111, 261}));
}

TEST_F(DBCheckBoxPrint, AFieldThatIsNotBooleanPrintsAnEmptyBox)
{
    TQRDBCheckBox* box = FlagBox(QStringLiteral("Name"));
    EXPECT_TRUE(CrossedTops().empty());
    EXPECT_EQ(box->Field(), nullptr) << "forgotten after the run";
    EXPECT_EQ(box->DataField(), QStringLiteral("Name")) << "DataField is not rewritten";
}

TEST_F(DBCheckBoxPrint, AMissingFieldPrintsAnEmptyBox)
{
    FlagBox(QStringLiteral("NoSuchField"));
    const std::vector<TRect> lines = Lines(Drawn());
    // Four records with four border sides each give 16 lines, so a missing field still prints
    // every box.
    EXPECT_EQ(lines.size(), 16u) << "four borders";
    EXPECT_TRUE(CrossedTops().empty());
}

// ---------------------------------------------------------------- design look

TEST(CheckBoxPaint, DrawsTheBorderAndTheTickOnTheControlsPixels)
{
    TQRCheckBox box(nullptr);
    box.SetBounds(0, 0, 30, 30);
    box.SetChecked(true);
    box.SetTickStyle(tsTick);
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The canvas lives only inside the braces, so it is gone before the pixels are read.
        TPainterCanvas canvas(&image, 96, 96);
        box.Paint(canvas);
    }
    // A pixel counts as dark below grey 128, which tolerates the softened edges of drawn lines.
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // The border on the outermost pixels.
    EXPECT_TRUE(dark(15, 0));
    EXPECT_TRUE(dark(29, 15));
    EXPECT_TRUE(dark(15, 29));
    EXPECT_TRUE(dark(0, 15));
    // The tick: (2, 20) to (10, 27) to (28, 2); its middle is dark, the
    // box's centre above the tick's lower arm is not.
    EXPECT_TRUE(dark(10, 26) || dark(10, 27));
    EXPECT_TRUE(dark(19, 14) || dark(19, 15) || dark(20, 14));
    EXPECT_FALSE(dark(5, 8));
}

TEST(CheckBoxPaint, ACrossRunsCornerToCorner)
{
    TQRCheckBox box(nullptr);
    box.SetBounds(0, 0, 21, 21);
    box.SetChecked(true);
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TPainterCanvas canvas(&image, 96, 96);
        box.Paint(canvas);
    }
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(10, 10));
    EXPECT_TRUE(dark(5, 5) || dark(5, 4));
    EXPECT_TRUE(dark(15, 5) || dark(15, 4));
    // (10, 4) lies between the two diagonals near the top, which pass close to (4, 4) and (16, 4),
    // so it must stay light.
    EXPECT_FALSE(dark(10, 4));
}

// ---------------------------------------------------------------- old files

TEST_F(CheckBoxPrint, AnOldFilesDataSourceAndVisibleAreReadAndNeverWritten)
{
    // The text holds the old DataSource with a long name and Visible = False, followed by
    // TickStyle, so the load must get past both old properties.
    const QByteArray text = "object Form1: TForm\n"
                            "  object Old: TQRDBCheckBox\n"
                            "    Left = 8\n"
                            "    Top = 4\n"
                            "    Width = 20\n"
                            "    Height = 20\n"
                            "    DataSource = 'DataSourceWithAVeryLongNameOfMoreThanThirty'\n"
                            "    DataField = 'Flag'\n"
                            "    Visible = False\n"
                            "    TickStyle = tsTick\n"
                            "  end\n"
                            "end\n";
    // The form owns the loaded check box, and it is freed with root.
    TOwned<TComponent> root(new TForm(nullptr));
    texttest::LoadFromText(text, root.Get());
    auto* box = dynamic_cast<TQRDBCheckBox*>(root->FindComponent(QStringLiteral("Old")));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Enabled()) << "Visible applies as Enabled";
    EXPECT_EQ(box->DataField(), QStringLiteral("Flag"));
    EXPECT_EQ(box->TickStyle(), tsTick) << "the properties after them still load";
    const QByteArray saved = texttest::SaveAsText(root.Get());
    // The old names are read on load but never saved; Visible comes back out as Enabled = False.
    EXPECT_FALSE(saved.contains("DataSource"));
    EXPECT_FALSE(saved.contains("Visible"));
    EXPECT_TRUE(saved.contains("Enabled = False"));
}

}  // namespace
}  // namespace lum
