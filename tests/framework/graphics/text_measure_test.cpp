#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/text_metrics.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace lum {
namespace {

// What a width is without any remembering: the text shaped whole.
int ShapedWidth(const QFont& font, const QString& text)
{
    return static_cast<int>(std::nearbyint(QFontMetricsF(font).horizontalAdvance(text)));
}

// A shared measure remembers widths by text. More texts than it keeps, many
// of them sharing a slot, must each come back with their own width, the first
// time and again after others took their place; and the advances a recorder
// writes must still add up to that width.
TEST(TextMeasure, RemembersWidthsWithoutMixingTextsUp)
{
    const auto measure = TTextMeasure::For(QStringLiteral("Arial"), -13, TFontStyles(), fpDefault);
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("Row %1 %2").arg(i).arg(QString(i % 7 + 1, QChar(u'W' + i % 3)));
    texts << QStringLiteral("Zoë Þórsson") << QStringLiteral("fi fl ffi") << QStringLiteral("𝄞 clef")
          << QStringLiteral("e\u0301");
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& text : texts) {
            const int expected = ShapedWidth(measure->Font(), text);
            ASSERT_EQ(measure->Width(text), expected) << qPrintable(text) << " pass " << pass;
            const std::vector<int> advances = measure->Advances(text);
            ASSERT_EQ(advances.size(), static_cast<size_t>(text.size()));
            ASSERT_EQ(std::accumulate(advances.begin(), advances.end(), 0), expected) << qPrintable(text);
        }
    }
}

// The label's measuring canvas and the page recorder see the same font at
// the same resolution, so they measure alike; another size measures anew.
TEST(TextMeasure, CanvasesOfOneFontAndSizeAgree)
{
    TMeasureCanvas screen(96, 96);
    TMetafileCanvas recorder(800, 600, 96);
    for (TCanvas* c : {static_cast<TCanvas*>(&screen), static_cast<TCanvas*>(&recorder)}) {
        c->Font()->SetName(QStringLiteral("Arial"));
        c->Font()->SetHeight(-13);
    }
    const QString text = QStringLiteral("Blauer See Import Store");
    EXPECT_EQ(screen.TextWidth(text), recorder.TextWidth(text));
    const int small = screen.TextWidth(text);
    screen.Font()->SetHeight(-26);
    EXPECT_EQ(screen.TextWidth(text), ShapedWidth(MakeQFont(*screen.Font()), text));
    EXPECT_GT(screen.TextWidth(text), small + small / 2);
    screen.Font()->SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(screen.TextWidth(text), ShapedWidth(MakeQFont(*screen.Font()), text));
}

}  // namespace
}  // namespace lum
