// qrlumeno-render --png: a run drawn page by page into PNG files named by the
// page-file rule, at the resolution asked for. Pixel probes on the shapes and
// pictures sample find the shapes' lines and fills and the pictures' colours
// where the report puts them (positions in millimetres from the page's corner).
#include "e2e_support.h"

#include "tools/render_png.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lum::e2e {
namespace {

TToolRun RenderPng(const QString& out, const QStringList& extra = {})
{
    QStringList args{SamplePath(QStringLiteral("shapes_pictures.LMT")), QStringLiteral("--db"),
                     QStringLiteral("LumenoDemo=") + SampleDatabase(), QStringLiteral("--png"), out};
    return RunTool(args + extra);
}

TEST(RenderPng, NamesPageFilesByTheRule)
{
    EXPECT_EQ(PageImageFileName(QStringLiteral("/tmp/x/out.png"), 1), QStringLiteral("/tmp/x/out0001.png"));
    EXPECT_EQ(PageImageFileName(QStringLiteral("out.PNG"), 12), QStringLiteral("out0012.PNG"));
    EXPECT_EQ(PageImageFileName(QStringLiteral("a.b.png"), 10000), QStringLiteral("a.b10000.png"));
    EXPECT_EQ(PageImageFileName(QStringLiteral("pages"), 2), QStringLiteral("pages0002.png"));
}

struct TProbe {
    const char* what;
    double xMm;
    double yMm;
    QColor expected;  // an invalid colour: anything but white
};

// Where the sample draws (its margins are 10 mm, the title band starts at
// the top margin, the first detail band 102 mm below it).
const TProbe kProbes[] = {
    {"the rectangle's brush", 23, 36, QColor(255, 255, 192)},
    {"the circle's brush", 54, 36, QColor(192, 224, 255)},
    {"the vertical line, halfway across its control", 85, 36, QColor(255, 0, 0)},
    {"the horizontal line, halfway down its control", 116, 36, QColor(0, 128, 0)},
    {"the top line of top-and-bottom", 147, 28.1, QColor(128, 0, 128)},
    {"the left line of right-and-left", 165.1, 36, QColor(0, 128, 128)},
    {"left of the vertical line", 83, 36, QColor(255, 255, 255)},
    {"the stretched bitmap's orange top", 45, 59, QColor(255, 128, 0)},
    {"the stretched bitmap's blue bottom", 45, 85, QColor(32, 64, 192)},
    {"the centred JPEG's circle", 77, 72, QColor(32, 64, 128)},
    {"the clipped GIF stops at its box", 130.5, 70, QColor(255, 255, 255)},
    {"the first photo (a 2 x 2 bitmap, stretched)", 14, 129, QColor()},
    {"the second photo (a GIF) on its frame's inside", 19, 168, QColor()},
};

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(RenderPng, WritesEveryPageWithTheShapesAndPicturesWhereTheReportPutsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const TToolRun run = RenderPng(out, {QStringLiteral("--dpi"), QStringLiteral("150")});
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();

    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 2) << "the notes run over a page end";
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i], QStringLiteral("out%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(QFileInfo::exists(out));
    // The tool lists what it wrote, one file a line.
    QStringList listed;
    for (const QString& file : files)
        listed << dir.filePath(file);
    EXPECT_EQ(run.stdOut.split(u'\n', Qt::SkipEmptyParts), listed);

    const QImage page(dir.filePath(QStringLiteral("out0001.png")));
    ASSERT_FALSE(page.isNull());
    // A4 at 150 dpi.
    EXPECT_NEAR(page.width(), 1240, 2);
    EXPECT_NEAR(page.height(), 1754, 2);
    EXPECT_NEAR(page.dotsPerMeterX(), 5906, 1);
    const double pxPerMm = 150 / 25.4;
    for (const TProbe& p : kProbes) {
        const QColor c = page.pixelColor(static_cast<int>(std::lround(p.xMm * pxPerMm)),
                                         static_cast<int>(std::lround(p.yMm * pxPerMm)));
        const bool ok = p.expected.isValid() ? Near(c, p.expected, 48) : !Near(c, Qt::white, 16);
        EXPECT_TRUE(ok) << p.what << ": " << c.name().toStdString() << ", expected " << p.expected.name().toStdString();
    }
}

TEST(RenderPng, DrawsAt96DpiUnlessAskedOtherwise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TToolRun run = RenderPng(dir.filePath(QStringLiteral("p.png")));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage page(dir.filePath(QStringLiteral("p0001.png")));
    EXPECT_NEAR(page.width(), 794, 2);
    EXPECT_NEAR(page.height(), 1123, 2);
}

// The product grid at 150 dpi: its columns' lines run unbroken from the
// header through the lines into the footer, and the discontinued products'
// boxes carry a tick (positions in millimetres: margins 10 mm, rows of
// 19 screen pixels from 39.9 mm on the first page, from 16.1 mm on the
// second, below the repeated header).
class RenderGridPng : public ::testing::Test {
protected:
    static constexpr double kPxPerMm = 150 / 25.4;
    static constexpr double kRowMm = 19 * 25.4 / 96;
    static constexpr double kBoxLeftMm = 10 + 566 * 25.4 / 96;
    static constexpr double kBoxMm = 15 * 25.4 / 96;

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const TToolRun run =
            RunTool({SamplePath(QStringLiteral("product_grid.LMT")), QStringLiteral("--db"),
                     QStringLiteral("LumenoDemo=") + SampleDatabase(), QStringLiteral("--png"),
                     dir_.filePath(QStringLiteral("grid.png")), QStringLiteral("--dpi"), QStringLiteral("150")});
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        for (int n = 1; n <= 2; ++n) {
            pages_.push_back(QImage(dir_.filePath(QStringLiteral("grid%1.png").arg(n, 4, 10, QLatin1Char('0')))));
            ASSERT_FALSE(pages_.back().isNull()) << n;
        }
    }
    static bool Dark(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 96; }
    // Whether a dark pixel lies within a millimetre's tenth either side of x.
    static bool DarkNear(const QImage& page, double xMm, double yMm)
    {
        const int y = static_cast<int>(std::lround(yMm * kPxPerMm));
        for (int x = static_cast<int>(std::floor((xMm - 0.3) * kPxPerMm));
             x <= static_cast<int>(std::ceil((xMm + 0.3) * kPxPerMm)); ++x)
            if (Dark(page, x, y))
                return true;
        return false;
    }
    // Dark pixels inside a box, its border left out.
    static int MarksInBox(const QImage& page, double topMm)
    {
        const int x1 = static_cast<int>(std::ceil((kBoxLeftMm + 0.6) * kPxPerMm));
        const int x2 = static_cast<int>(std::floor((kBoxLeftMm + kBoxMm - 0.6) * kPxPerMm));
        const int y1 = static_cast<int>(std::ceil((topMm + 0.6) * kPxPerMm));
        const int y2 = static_cast<int>(std::floor((topMm + kBoxMm - 0.6) * kPxPerMm));
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += Dark(page, x, y) ? 1 : 0;
        return n;
    }
    QTemporaryDir dir_;
    std::vector<QImage> pages_;
};

TEST_F(RenderGridPng, TheColumnLinesJoinFromTheHeaderThroughTheFooter)
{
    // The first inner boundary, 22.284 % of 718 pixels; the last page's
    // header from 10 mm, 17 rows, a 6-pixel footer.
    const double xMm = 10 + 160 * 25.4 / 96;
    const double bottomMm = 10 + 23 * 25.4 / 96 + 17 * kRowMm + 6 * 25.4 / 96;
    for (double y = 10.3; y < bottomMm - 0.2; y += 0.25)
        ASSERT_TRUE(DarkNear(pages_[1], xMm, y)) << "a gap at " << y << " mm";
    EXPECT_FALSE(DarkNear(pages_[1], xMm, bottomMm + 1.5)) << "nothing below the footer";
}

TEST_F(RenderGridPng, DiscontinuedProductsAreTicked)
{
    // First page rows: 0 Kaffe Bio (no), 2 Kaffe Extra (discontinued).
    const double firstRowMm = 10 + 90 * 25.4 / 96 + 23 * 25.4 / 96;
    const double boxTop = 2 * 25.4 / 96;
    EXPECT_EQ(MarksInBox(pages_[0], firstRowMm + boxTop), 0);
    EXPECT_GT(MarksInBox(pages_[0], firstRowMm + 2 * kRowMm + boxTop), 5);
    EXPECT_EQ(MarksInBox(pages_[0], firstRowMm + 3 * kRowMm + boxTop), 0);
}

// A folder that cannot be written fails the run with a message, and no page
// file is left anywhere.
TEST(RenderPng, AnUnwritableOutputFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("missing/folder/out.png"));
    const TToolRun run = RenderPng(out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.stdErr.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace lum::e2e
