// The band's name label: its colour on dark and pale bands, its place and
// caption, and in report files: saved and loaded, never printed.
#include "designer_fixture.h"

#include "document/report_file.h"
#include "engine/model/design_paint.h"
#include "engine/pages/export_filter.h"
#include "engine/printables/qr_name.h"
#include "framework/core/application.h"
#include "framework/graphics/painter_canvas.h"

namespace lum::test {
namespace {

// A component counts as bright at 150 or more. None bright gives white, one gives silver, two or
// three give black. So 0x959595 (149 each) gives white, 0x0000C8 (one at 200) gives silver, and
// 0x009696 (two at 150) gives black.
TEST(QRNameColor, ReadsOnTheBandByItsBrightComponents)
{
    struct Case {
        const char* why;
        TColor band;
        TColor name;
    } cases[] = {
        {"navy: none bright", clNavy, clWhite},
        {"black", clBlack, clWhite},
        {"149 is not bright", static_cast<TColor>(0x959595), clWhite},
        {"one bright: red", static_cast<TColor>(0x0000C8), clSilver},
        {"pale yellow: two bright", static_cast<TColor>(0xA0FFFF), clBlack},
        {"150 counts", static_cast<TColor>(0x009696), clBlack},
        {"white: three", clWhite, clBlack},
        {"a system colour is resolved first (button face is silver)", clBtnFace, clBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRNameColorFor(c.band), c.name) << c.why;
}

class QRName : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        BuildReport();
    }
    // The label is owned by form_ and parented to the band. Parenting moves it to the band's
    // corner and gives it the band's name as its caption.
    TQRName* AddName(TQRCustomBand* band)
    {
        auto* name = new TQRName(form_);
        name->SetParent(band);
        return name;
    }
};

TEST_F(QRName, IsMadeGreyArialTenAndTakesTheBandsCornerAndName)
{
    // With no parent it keeps its defaults: at 10,10, grey Arial 10, and transparent.
    TQRName loose(nullptr);
    EXPECT_EQ(loose.Left(), 10);
    EXPECT_EQ(loose.Top(), 10);
    EXPECT_EQ(loose.Font()->Name(), "Arial");
    EXPECT_EQ(loose.Font()->Size(), 10);
    EXPECT_EQ(loose.Font()->Color(), clGray);
    EXPECT_TRUE(loose.Transparent());

    TQRName* name = AddName(band_);
    EXPECT_EQ(name->Caption(), "Title");
    EXPECT_EQ(name->Left(), 4);
    EXPECT_EQ(name->Top(), 4);
    band_->SetName(QStringLiteral("Summary"));
    EXPECT_EQ(name->Caption(), "Summary") << "follows the band's new name";
    EXPECT_EQ(name->Font()->Color(), clGray) << "painting colours are not stored";
}

TEST_F(QRName, PaintsInTheColourThatReadsOnTheBand)
{
    TQRName* name = AddName(band_);
    name->SetCaption(QStringLiteral("WWWWWWWW"));  // solid glyphs to find
    // Fills a canvas with the band's colour, paints the label on it, and returns every colour
    // found. The colour chosen for the text has to be among them.
    auto paintedColours = [&](TColor bandColour) {
        band_->SetColor(bandColour);
        TImageCanvas canvas(name->Width(), name->Height());
        canvas.Brush()->SetColor(bandColour);
        canvas.FillRect(Rect(0, 0, name->Width(), name->Height()));
        name->Paint(canvas);
        const QImage image = canvas.Image();
        QSet<TColor> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(FromQColor(image.pixelColor(x, y)));
        return colours;
    };
    EXPECT_TRUE(paintedColours(clNavy).contains(clWhite)) << "white on a dark band";
    EXPECT_TRUE(paintedColours(static_cast<TColor>(0xA0FFFF)).contains(clBlack)) << "black on pale yellow";
}

// Band names and captions give way to the controls they would run into, so
// a control at the band's corner reads (no "No." written into "Column").
TEST_F(QRName, GivesWayToTheControlsItWouldOverprint)
{
    // First covers x 60 to 90 and y 10 to 30; Second covers x 200 to 230 and y 40 to 60.
    first_->SetBounds(60, 10, 30, 20);
    second_->SetBounds(200, 40, 30, 20);
    struct Case {
        const char* what;
        TRect text;
        TRect free;
    } cases[] = {
        {"nothing in the way", Rect(4, 40, 150, 56), Rect(4, 40, 150, 56)},
        {"cut where First starts", Rect(4, 4, 150, 20), Rect(4, 4, 60, 20)},
        {"First lies over its start: nothing", Rect(70, 4, 150, 20), {}},
        {"touching edges do not count", Rect(4, 30, 60, 40), Rect(4, 30, 60, 40)},
        {"the nearest control cuts", Rect(4, 12, 400, 50), Rect(4, 12, 60, 50)},
    };
    // The text 4,4 to 150,20 meets First's rows, so it is cut at First's left edge, 60. A text
    // ending at y 30 only touches First's top edge, which does not count. The text 4,12 to 400,50
    // meets both controls, and First, at 60, cuts it.
    for (const Case& c : cases)
        EXPECT_EQ(QRFreeNameRect(*band_, c.text), c.free) << c.what;

    TQRName* name = AddName(band_);
    first_->SetBounds(0, 2, 22, 17);
    // With First over the label's start, no free rectangle is left.
    ASSERT_TRUE(QRFreeNameRect(*band_, name->BoundsRect(), name).IsEmpty());
    EXPECT_EQ(band_->Controls(0), name) << "behind the band's controls, which take the clicks over it";
    // Painted, it leaves the control alone.
    TImageCanvas canvas(name->Width(), name->Height());
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, name->Width(), name->Height()));
    name->Paint(canvas);
    const QImage image = canvas.Image();
    // Counts pixels that are not white. Zero means the painting drew nothing.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(inked, 0) << "nothing written under the control at its start";
}

TEST_F(QRName, GrowsAndShrinksWithTheZoom)
{
    TQRName* name = AddName(band_);
    const int width = name->Width();
    const int height = name->Height();
    report_->SetZoom(200);
    // Doubling the zoom doubles the size within 3 pixels of rounding, while Left stays at 4.
    EXPECT_NEAR(name->Width(), 2 * width, 3);
    EXPECT_NEAR(name->Height(), 2 * height, 3);
    EXPECT_EQ(name->Left(), 4) << "its place stays";
    report_->SetZoom(50);
    EXPECT_NEAR(name->Width(), width / 2, 3);
    EXPECT_EQ(name->Font()->Size(), 10) << "the label's own font is not changed";

    // The band's own caption, at its bottom, too.
    auto inkHeight = [&](int zoom) {
        report_->SetZoom(zoom);
        TImageCanvas canvas(band_->Width(), band_->Height());
        band_->Paint(canvas);
        const QImage image = canvas.Image();
        const QColor back = image.pixelColor(image.width() - 2, image.height() / 2);
        int top = image.height(), bottom = -1;
        // Inside the band's outline.
        for (int y = 1; y < image.height() - 1; ++y)
            for (int x = 1; x < 120 && x < image.width(); ++x)
                if (image.pixelColor(x, y) != back && qGray(image.pixel(x, y)) < 100) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    // The label is freed and both controls are hidden, so only the band's own caption leaves ink.
    name->Free();
    first_->SetVisible(false);
    second_->SetVisible(false);
    band_->SetHeight(80);
    const int at100 = inkHeight(100);
    const int at200 = inkHeight(200);
    EXPECT_GT(at100, 4);
    EXPECT_NEAR(at200, 2 * at100, 4) << "the caption doubles with the zoom";
}

// Exports receive every text the pages print.
class TTextsFilter : public TQRExportFilter {
public:
    TTextsFilter() : TQRExportFilter(QString()) {}
    // Collects every text that the export hands out.
    void TextOut(double, double, TFont*, TColor, TAlignment, const QString& text) override { texts << text; }
    QStringList texts;
};

TEST_F(QRName, IsSavedAndLoadedWithTheReportButNeverPrinted)
{
    AddName(band_)->SetName(QStringLiteral("QRName1"));
    band_->SetName(QStringLiteral("Heading"));
    const QString file = Path(QStringLiteral("names.LMT"));
    ASSERT_TRUE(SaveReportToFile(form_, file));

    auto* again = new TLumReportForm(Application());
    ASSERT_TRUE(LoadReportFromFile(again, file));
    // The loaded label is found by name on the new form and is parented to the band named Heading.
    auto* loaded = dynamic_cast<TQRName*>(again->FindComponent(QStringLiteral("QRName1")));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->Parent(), nullptr);
    EXPECT_EQ(loaded->Parent()->Name(), "Heading");
    EXPECT_EQ(loaded->Caption(), "Heading");
    EXPECT_EQ(loaded->Left(), 4);
    EXPECT_EQ(loaded->Font()->Color(), clGray);

    auto* report = dynamic_cast<TQReport*>(again->FindComponent(QStringLiteral("QReport1")));
    ASSERT_NE(report, nullptr);
    TTextsFilter filter;
    report->ExportToFilter(&filter);
    // The control's text "First" is exported, but the band's name is not.
    EXPECT_TRUE(filter.texts.contains(QStringLiteral("First"))) << filter.texts.join(u'|').toStdString();
    EXPECT_FALSE(filter.texts.contains(QStringLiteral("Heading"))) << "the band's name is not printed";
}

}  // namespace
}  // namespace lum::test
