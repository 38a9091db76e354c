// TQrRLabel: text origins and background corners for the main angles with
// fixed measures, auto-size of a turned caption, what each mode draws
// (background, outline path, plain text) on a recording canvas, the page's
// centre from the printable's size, and captions, angles and fonts at the
// edges.
#include "engine/printables/rotated_label.h"

#include "tests/engine/generate/generator_test_support.h"
#include "tests/engine/printables/drawing_capture.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace lum {
namespace {

struct TPlacementCase {
    int angle;
    int cx, cy;
    TPoint origin;
    std::array<TPoint, 4> corners;
};

// A caption 40 x 10 about (50, 12): the background is 47 x 15.
const TPlacementCase kPlacements[] = {
    {0, 50, 12, {30, 7}, {{{27, 5}, {73, 5}, {73, 19}, {27, 19}}}},
    // Bottom to top: the origin is the turned cell's top-left, below centre.
    {90, 50, 12, {45, 32}, {{{43, 35}, {43, -11}, {57, -11}, {57, 35}}}},
    {180, 50, 12, {70, 17}, {{{73, 19}, {27, 19}, {27, 5}, {73, 5}}}},
    // 12 - 20 is negative: both coordinates become 0.
    {270, 50, 12, {0, 0}, {{{57, -11}, {57, 35}, {43, 35}, {43, -11}}}},
    {270, 50, 40, {55, 20}, {{{57, 17}, {57, 63}, {43, 63}, {43, 17}}}},
    // cos = sin = 0.7071: 20 cos cuts to 14, 5 sin to 3; 23.5 cos to 16, 7.5 sin to 5.
    {45, 50, 12, {33, 23}, {{{29, 23}, {61, -9}, {71, 1}, {39, 33}}}},
    // 100000 turns like 280 (cos 0.1736, sin -0.9848).
    {100000, 50, 40, {51, 21}, {{{53, 16}, {61, 62}, {47, 64}, {39, 18}}}},
    // -30: 20 sin is exactly -10, not a hair above it.
    {-30, 50, 40, {35, 26}, {{{33, 23}, {73, 45}, {67, 57}, {27, 35}}}},
};

TEST(RotatedLabel, TextOriginAndBackgroundCornersFollowTheAngle)
{
    for (const TPlacementCase& c : kPlacements) {
        TQrRLabel label(nullptr);
        label.SetAngle(c.angle);
        const TQRRotatedPlacement p = QRRotatedPlacement(c.cx, c.cy, 40, 10, label.AngleCos(), label.AngleSin());
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(p.origin, c.origin);
        EXPECT_EQ(p.background, c.corners);
    }
}

TEST(RotatedLabel, NewLabelsStartFlatTransparentAndOneHundredByTwentyFive)
{
    TQrRLabel label(nullptr);
    EXPECT_EQ(label.Width(), 100);
    EXPECT_EQ(label.Height(), 25);
    EXPECT_EQ(label.AngleCos(), 1.0);
    EXPECT_EQ(label.AngleSin(), 0.0);
    EXPECT_TRUE(label.Transparent());
    EXPECT_TRUE(label.ParentColor());
    EXPECT_EQ(label.OutLineFillColor(), TColor{0xFFFFFF});
}

// Ten pixels a character, ten high.
TPoint FixedMeasure(const TCanvas&, const QString& text)
{
    return TPoint{static_cast<int>(std::min<qsizetype>(text.size(), 1000000)) * 10, 10};
}

struct TAutoSizeCase {
    int angle;
    int width, height;
};

// "Hello": 50 x 10, c = 80 div 2; the 57 x 15 box turned about (40, 40).
const TAutoSizeCase kAutoSizes[] = {
    {0, 57, 15},
    {90, 15, 57},  // tall and narrow
    {180, 57, 15},
    {270, 15, 57},
    // 28.5 cos 45 cuts to 20, 7.5 sin 45 to 5: x from 15 to 65.
    {45, 51, 51},
};

TEST(RotatedLabel, AutoSizeTakesTheTurnedBoxKeepingLeftAndTop)
{
    for (const TAutoSizeCase& c : kAutoSizes) {
        TQrRLabel label(nullptr);
        label.SetMeasure(&FixedMeasure);
        label.SetBounds(30, 40, 100, 25);
        label.SetCaption(QStringLiteral("Hello"));
        label.SetAngle(c.angle);
        label.SetAutoSize(true);
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(label.Width(), c.width);
        EXPECT_EQ(label.Height(), c.height);
        EXPECT_EQ(label.Left(), 30);
        EXPECT_EQ(label.Top(), 40);
    }
    TQrRLabel fixed(nullptr);
    fixed.SetMeasure(&FixedMeasure);
    fixed.SetCaption(QStringLiteral("Hello"));
    fixed.SetAngle(90);
    EXPECT_EQ(fixed.Width(), 100);  // AutoSize off: the size stays
    EXPECT_EQ(fixed.Height(), 25);
}

// Keeps what the label draws: polygons with their brush, path brackets,
// path output with pen and brush, and texts with their escapement.
class TRecordingCanvas : public TMeasureCanvas {
public:
    TRecordingCanvas() : TMeasureCanvas(96, 96, 1000, 1000) {}
    QStringList log;

protected:
    void DoPolygon(const std::vector<TPoint>& points) override
    {
        QString s = QStringLiteral("polygon %1").arg(Brush()->Color(), 6, 16, QLatin1Char('0'));
        for (const TPoint& p : points)
            s += QStringLiteral(" %1,%2").arg(p.X).arg(p.Y);
        log << s;
    }
    void DoBeginPath() override { log << QStringLiteral("begin path"); }
    void DoEndPath() override { log << QStringLiteral("end path"); }
    void DoPathOutput(bool stroke, bool fill) override
    {
        log << QStringLiteral("path stroke=%1 fill=%2 pen=%3/%4 brush=%5")
                   .arg(stroke)
                   .arg(fill)
                   .arg(Pen()->Color(), 6, 16, QLatin1Char('0'))
                   .arg(Pen()->Width())
                   .arg(Brush()->Color(), 6, 16, QLatin1Char('0'));
    }
    void DoExtTextOut(int x, int y, uint32_t, const TRect*, const QString& text) override
    {
        log << QStringLiteral("text %1,%2 %3 esc=%4 clear=%5")
                   .arg(x)
                   .arg(y)
                   .arg(text.left(20))
                   .arg(Font()->Escapement())
                   .arg(BkMode() == bkTransparent);
    }
};

struct TModeCase {
    const char* why;
    bool transparent;
    bool outline;
    QStringList log;
};

const TModeCase kModes[] = {
    {"transparent: the text alone", true, false, {QStringLiteral("text 30,7 Abcd esc=0 clear=1")}},
    {"opaque: the background in Color, then the text",
     false,
     false,
     {QStringLiteral("polygon 00ffff 27,5 73,5 73,19 27,19"), QStringLiteral("text 30,7 Abcd esc=0 clear=1")}},
    // Outline mode ignores Transparent: never a background polygon.
    {"outlined and opaque",
     false,
     true,
     {QStringLiteral("begin path"), QStringLiteral("text 30,7 Abcd esc=0 clear=1"), QStringLiteral("end path"),
      QStringLiteral("path stroke=1 fill=1 pen=0000ff/1 brush=00ff00")}},
    {"outlined and transparent",
     true,
     true,
     {QStringLiteral("begin path"), QStringLiteral("text 30,7 Abcd esc=0 clear=1"), QStringLiteral("end path"),
      QStringLiteral("path stroke=1 fill=1 pen=0000ff/1 brush=00ff00")}},
};

TEST(RotatedLabel, EachModeDrawsBackgroundOutlineOrPlainText)
{
    for (const TModeCase& c : kModes) {
        TQrRLabel label(nullptr);
        label.SetMeasure(&FixedMeasure);
        label.SetCaption(QStringLiteral("Abcd"));
        label.SetColor(clYellow);
        label.Font()->SetColor(clRed);
        label.SetOutLineFillColor(clLime);
        label.SetTransparent(c.transparent);
        label.SetOutLine(c.outline);
        TRecordingCanvas canvas;
        label.DrawCaption(canvas, 50, 12, 100);
        EXPECT_EQ(canvas.log, c.log) << c.why;
    }
}

TEST(RotatedLabel, DrawingTurnsACopyOfTheFontAndPutsTheCanvasBack)
{
    TQrRLabel label(nullptr);
    label.Font()->SetName(QStringLiteral("Arial"));
    label.SetAngle(45);
    TRecordingCanvas canvas;
    canvas.Font()->SetName(QStringLiteral("Courier New"));
    canvas.Pen()->SetColor(clTeal);
    canvas.Brush()->SetColor(clOlive);
    canvas.SetTextAlign(textalign::kBaseline | textalign::kRight);
    label.SetCaption(QStringLiteral("Turned"));
    label.DrawCaption(canvas, 50, 50, 100);
    ASSERT_EQ(canvas.log.size(), 1);
    EXPECT_TRUE(canvas.log.front().contains(QStringLiteral("esc=450"))) << canvas.log.front().toStdString();
    EXPECT_EQ(label.Font()->Escapement(), 0);
    EXPECT_EQ(canvas.Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(canvas.Font()->Escapement(), 0);
    EXPECT_EQ(canvas.Pen()->Color(), clTeal);
    EXPECT_EQ(canvas.Brush()->Color(), clOlive);
    EXPECT_EQ(canvas.TextAlign(), textalign::kBaseline | textalign::kRight);
    EXPECT_GT(label.LastWidth(), 0);
    EXPECT_GT(label.LastHeight(), 0);
}

struct TEdgeCase {
    const char* why;
    int angle;
    QString caption;
    int fontSize;
    const char* escapement;
    QString drawn;  // the start of the text drawn
};

TEST(RotatedLabel, CaptionsAnglesAndFontsAtTheEdgesDraw)
{
    const TEdgeCase cases[] = {
        {"an empty caption shows the name", 0, QString(), 10, "esc=0", QStringLiteral("RLabel1")},
        {"a negative angle", -30, QStringLiteral("x"), 10, "esc=-300", QStringLiteral("x")},
        {"a huge angle", 100000, QStringLiteral("x"), 10, "esc=1000000", QStringLiteral("x")},
        {"an angle whose tenths overflow", 2147483647, QStringLiteral("x"), 10, "esc=1270", QStringLiteral("x")},
        {"a caption of 10,000 characters", 90, QString(10000, QLatin1Char('w')), 10, "esc=900",
         QString(20, QLatin1Char('w'))},
        {"a font size of 0", 0, QStringLiteral("small"), 0, "esc=0", QStringLiteral("small")},
    };
    for (const TEdgeCase& c : cases) {
        TQrRLabel label(nullptr);
        label.SetName(QStringLiteral("RLabel1"));
        label.SetCaption(c.caption);
        label.SetAngle(c.angle);
        label.Font()->SetSize(c.fontSize);
        label.SetAutoSize(true);
        TRecordingCanvas canvas;
        label.DrawCaption(canvas, 50, 50, 100);
        ASSERT_EQ(canvas.log.size(), 1) << c.why;
        EXPECT_TRUE(canvas.log.front().contains(QLatin1String(c.escapement))) << canvas.log.front().toStdString();
        EXPECT_TRUE(canvas.log.front().contains(QLatin1Char(' ') + c.drawn + QLatin1Char(' '))) << c.why;
        EXPECT_GE(label.Width(), 1) << c.why;
        EXPECT_GE(label.Height(), 1) << c.why;
    }
}

// ---------------------------------------------------------------- page

class RotatedLabelPrinting : public gentest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        band_ = AddBand(QStringLiteral("Title"), rbTitle, 300, false);
    }
    TQRBand* band_ = nullptr;
};

TEST_F(RotatedLabelPrinting, TheCentreComesFromThePrintablesSizeOnThePage)
{
    auto* label = new TQrRLabel(form_.Get());
    label->SetName(QStringLiteral("Turned"));
    label->SetParent(band_);
    label->SetMeasure(&FixedMeasure);
    label->SetBounds(100, 20, 60, 200);
    label->SetCaption(QStringLiteral("Up"));
    label->SetAngle(90);
    label->SetAutoSize(true);
    // "Up" is 20 x 10: the 27 x 15 box turned stands 15 wide and 27 high.
    ASSERT_EQ(label->BoundsRect(), Rect(100, 20, 115, 47));
    Generate();
    const std::vector<drawtest::TDrawing> texts =
        drawtest::OfKind(drawtest::PageDrawings(*printer_), QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 1u);
    // The band at (50, 100), one pixel a tenth of a millimetre: the centre
    // (150 + 15 div 2, 120 + 27 div 2); the origin 5 left of it, 10 below.
    EXPECT_EQ(texts.front().text, QStringLiteral("Up"));
    EXPECT_EQ(texts.front().rect.Left, 157 - 5);
    EXPECT_EQ(texts.front().rect.Top, 133 + 10);
    EXPECT_EQ(label->BoundsRect(), Rect(100, 20, 115, 47));
}

}  // namespace
}  // namespace lum
