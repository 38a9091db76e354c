// The alignment palette on its real widgets, offscreen: twelve 28 x 28
// buttons in two rows of a 168 x 56 window that stays on top, each button
// running its own operation on the active design form, an unknown Tag said
// as such, and the window placed at the main window's top-right corner.
#include "designer/design_form.h"
#include "designer/ui/align_palette.h"
#include "designer/ui/lum_button.h"
#include "designer/ui/lum_design.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/main_form_double.h"

#include "document/translation.h"
#include "framework/core/application.h"
#include "framework/system/paths.h"

#include <QFile>
#include <QTest>

namespace lum::test {
namespace {

// Each test gets a main window at (100, 50), 1000 by 120, an active design form with a 100-high
// detail band, and labels A, B and C on it.
class AlignPalette : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Ui().SetScreen({1280, 1024}, 96);
        main_ = new TTestMainForm(Application());
        main_->SetBounds(100, 50, 1000, 120);
        form_ = new TfrmLumDesign(Application());
        band_ = new TQRBand(form_);
        band_->SetName(QStringLiteral("Detail"));
        band_->SetParent(form_->Report());
        band_->SetBandType(rbDetail);
        band_->SetHeight(100);
        a_ = Label(QStringLiteral("A"), 10, 5, 50, 20);
        b_ = Label(QStringLiteral("B"), 100, 30, 41, 11);
        c_ = Label(QStringLiteral("C"), 60, 12, 30, 15);
        // The form is marked unmodified after building and again before teardown.
        form_->SetModifiedFlag(false);
    }
    void TearDown() override
    {
        form_->SetModifiedFlag(false);
        DesignerTest::TearDown();
    }
    // AutoSize is turned off before SetBounds so the given width and height stay as set.
    TQRLabel* Label(const QString& name, int left, int top, int width, int height)
    {
        auto* label = new TQRLabel(form_);
        label->SetName(name);
        label->SetParent(band_);
        label->SetAutoSize(false);
        label->SetBounds(left, top, width, height);
        return label;
    }
    // The band's controls in stacking order with left and top, e.g. "A(10,5) B(100,30) C(60,12)".
    QString Layout() const
    {
        QString text;
        for (const TControl* c : band_->ControlList())
            text += QStringLiteral("%1(%2,%3) ").arg(c->Name()).arg(c->Left()).arg(c->Top());
        return text.trimmed();
    }

    TTestMainForm* main_ = nullptr;
    TfrmLumDesign* form_ = nullptr;
    TQRBand* band_ = nullptr;
    TQRLabel* a_ = nullptr;
    TQRLabel* b_ = nullptr;
    TQRLabel* c_ = nullptr;
};

TEST_F(AlignPalette, HasTwelveButtonsInTwoRowsOfAFixedStayOnTopWindow)
{
    TFrmAlign palette;
    EXPECT_EQ(TFrmAlign::Instance(), &palette);
    // 168 is six 28-pixel columns and 56 two rows.
    EXPECT_EQ(palette.size(), QSize(168, 56));
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("Align"));
    EXPECT_EQ(palette.HelpContext(), 1028);
    ASSERT_EQ(palette.Buttons().size(), 12u);
    // The listed positions fix the columns: x 56 is the third, 112 the fifth, 140 the sixth; y 28
    // is the second row.
    const struct {
        int tag;
        QPoint at;
        const char* hint;
    } places[] = {
        {1, {0, 0}, "Align left edges"},
        {3, {56, 0}, "Center horizontaly in band"},
        {5, {112, 0}, "Align right edges"},
        {11, {140, 0}, "Send control to back"},
        {6, {0, 28}, "Align tops"},
        {10, {112, 28}, "Align bottoms"},
        {12, {140, 28}, "Bring controls to front"},
    };
    for (const auto& p : places) {
        TLumButton* button = palette.ButtonOfTag(p.tag);
        ASSERT_NE(button, nullptr) << p.tag;
        EXPECT_EQ(button->geometry(), QRect(p.at, QSize(28, 28))) << p.tag;
        EXPECT_EQ(button->toolTip(), QLatin1String(p.hint)) << p.tag;
        ASSERT_NE(button->Images(), nullptr);
        EXPECT_FALSE(button->Images()->Image(button->ImageIndex()).isNull()) << "a picture of its own";
    }
}

// Each button runs its operation: A, B and C selected in that order, A the
// reference, on a band 100 high.
struct TButtonCase {
    int tag;
    const char* layout;  // the band's controls in stacking order afterwards
};

// With A at left 10, top 5, 50 by 20 as reference: tag 5 lines right edges up at 60, so B, 41
// wide, goes to 19 and C, 30 wide, to 30; tag 10 lines bottoms at 25, putting B at 14 and C at 10;
// tag 7 centres at 15, B at 15 - 11 / 2 = 10 and C at 8; tag 11 reverses the stacking.
const TButtonCase kButtons[] = {
    {1, "A(10,5) B(10,30) C(10,12)"},   {2, "A(10,5) B(15,30) C(20,12)"},   {4, "A(10,5) B(55,30) C(100,12)"},
    {5, "A(10,5) B(19,30) C(30,12)"},   {6, "A(10,5) B(100,5) C(60,5)"},    {7, "A(10,5) B(100,10) C(60,8)"},
    {8, "A(10,40) B(100,45) C(60,43)"}, {9, "A(10,5) B(100,17) C(60,29)"},  {10, "A(10,5) B(100,14) C(60,10)"},
    {11, "C(60,12) B(100,30) A(10,5)"}, {12, "A(10,5) B(100,30) C(60,12)"},
};

TEST_F(AlignPalette, EachButtonRunsItsOperationOnTheActiveForm)
{
    ASSERT_EQ(main_->ActiveDesignForm(), form_);
    TFrmAlign palette;
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    // Brings each label to the front, resets the bounds, then sends C, B and A to back in that
    // order so the stack ends A, B, C; selecting them in order makes A the reference.
    const auto reset = [this] {
        for (TQRLabel* l : {a_, b_, c_})
            l->BringToFront();
        a_->SetBounds(10, 5, 50, 20), b_->SetBounds(100, 30, 41, 11), c_->SetBounds(60, 12, 30, 15);
        c_->SendToBack(), b_->SendToBack(), a_->SendToBack();
        form_->SelList().Clear();
        for (TQRLabel* l : {a_, b_, c_})
            form_->SelList().Add(l);
    };
    for (const TButtonCase& c : kButtons) {
        reset();
        ASSERT_EQ(Layout(), QStringLiteral("A(10,5) B(100,30) C(60,12)"));
        // A real mouse click, so the button's own click path runs.
        QTest::mouseClick(palette.ButtonOfTag(c.tag), Qt::LeftButton);
        EXPECT_EQ(Layout(), QLatin1String(c.layout)) << "Tag " << c.tag;
    }
    // Centring in the band: the band's width decides.
    reset();
    QTest::mouseClick(palette.ButtonOfTag(3), Qt::LeftButton);
    const int middle = band_->Width() / 2;
    // Tag 3 centres each label on the band's middle: widths 50, 41 and 30 give middle - 25, - 20
    // and - 15.
    EXPECT_EQ(Layout(), QStringLiteral("A(%1,5) B(%2,30) C(%3,12)").arg(middle - 25).arg(middle - 20).arg(middle - 15));
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(AlignPalette, AnUnknownTagIsSaidWithItsNumber)
{
    TFrmAlign palette;
    TLumButton* button = palette.ButtonOfTag(12);
    // A Tag the palette has no operation for.
    button->setProperty("Tag", 13);
    // The queued IDOK answers the message box the unknown tag raises.
    Ui().QueueMessageResult(IDOK);
    palette.SBClick(button);
    ASSERT_EQ(Ui().Messages().size(), 1);
    // The number follows the text directly, with no space.
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Unknown messsage13"));
    // A sender that is not one of its buttons does nothing.
    TLumButton stranger;
    stranger.setProperty("Tag", 1);
    palette.SBClick(&stranger);
    EXPECT_EQ(Ui().Messages().size(), 1);
}

// The window's own caption and hints stand until a language is chosen;
// then the language's texts do, its own where the file's line is empty, and
// back again.
TEST_F(AlignPalette, TheLanguageInForceReCaptionsIt)
{
    // The executable path is set under Path(), where both language files are written, and cleared
    // at the end.
    SetExecutablePath(Path(QStringLiteral("qrlumeno")));
    const auto write = [&](const QString& name, const QStringList& lines) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
    };
    // 330 lines, all empty but 307 and 308, which the existing comments pair with texts 33307 and
    // 33308.
    QStringList texts(330);
    texts[307] = QStringLiteral("Ausrichtung");   // 33307
    texts[308] = QStringLiteral("Linke Kanten");  // 33308
    write(QStringLiteral("Layout.LNG"), {QStringLiteral("DEU"), QStringLiteral("Deutsch")});
    write(QStringLiteral("Layout.DEU"), texts);
    BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    TFrmAlign palette;
    // Selecting DEU re-captions the palette already open.
    ASSERT_TRUE(SelectLanguage(QStringLiteral("DEU"), kLanguageBaseId));
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("Ausrichtung"));
    EXPECT_EQ(palette.ButtonOfTag(1)->toolTip(), QStringLiteral("Linke Kanten"));
    EXPECT_EQ(palette.ButtonOfTag(3)->toolTip(), QStringLiteral("Center horizontaly in band"))
        << "an empty line keeps its own";
    // UseBuiltInTexts brings back the window's own caption and hints.
    UseBuiltInTexts();
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("Align"));
    EXPECT_EQ(palette.ButtonOfTag(1)->toolTip(), QStringLiteral("Align left edges"));
    EXPECT_EQ(palette.ButtonOfTag(12)->toolTip(), QStringLiteral("Bring controls to front"));
    // Cleared so later tests do not read these files.
    SetExecutablePath(QString());
}

TEST_F(AlignPalette, ShowsAtTheMainWindowsTopRightCorner)
{
    TFrmAlign palette;
    palette.ShowPalette();
    // 100 + 1000 - 168 = 932 puts the palette's right edge on the main window's right edge; the
    // top is 20 below the main window's top, at 70.
    EXPECT_EQ(palette.pos(), QPoint(100 + 1000 - 168, 50 + 20));
    palette.hide();
}

}  // namespace
}  // namespace lum::test
