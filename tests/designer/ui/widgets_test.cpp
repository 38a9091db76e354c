// The designer's button, drop-down and value edit, driven offscreen with
// real key and mouse events.
#include "designer/ui/drop_down.h"
#include "designer/ui/lum_button.h"
#include "designer/ui/val_edit.h"

#include "designer/palette_registry.h"
#include "framework/format/format_settings.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/system/scripted_services.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// Renders the widget offscreen with grab() and converts the pixel at x, y to a TColor, for
// comparison with colour constants.
TColor PixelOf(QWidget& w, int x, int y) { return FromQColor(w.grab().toImage().pixelColor(x, y)); }

// ---- TLumButton

TEST(LumButton, PlacesItsImageToThePixel)
{
    // The positions fit a 24 by 24 image centred in the button, with 15 pixels kept under it for
    // text. For example, (40-24)/2 = 8 and (60-15-24)/2 = 10 rounded down. Offsets below zero,
    // such as (16-24)/2, become 0.
    struct Case {
        const char* why;
        QSize size;
        bool text;
        QPoint at;
    } cases[] = {
        {"centred in a square", {28, 28}, false, {2, 2}},
        {"a text takes 15 pixels at the bottom", {40, 60}, true, {8, 10}},
        {"never left of or above the button", {16, 28}, false, {0, 2}},
        {"a small button with text", {28, 28}, true, {2, 0}},
    };
    for (const Case& c : cases) {
        TLumButton b;
        b.resize(c.size);
        if (c.text)
            b.SetText(QStringLiteral("Go"));
        EXPECT_EQ(b.ImagePos(), c.at) << c.why;
    }
}

// Both buttons share group 255, so the second going down lifts the first. A Shift-click sets a
// latch, and the latch follows Down.
TEST(LumButton, ShiftClickLatchesUntilAnotherButtonOfTheGroupGoesDown)
{
    QWidget bar;
    bar.resize(100, 30);
    TLumButton first(&bar), second(&bar);
    first.setGeometry(0, 0, 28, 28);
    second.setGeometry(30, 0, 28, 28);
    first.SetGroupIndex(255);
    second.SetGroupIndex(255);
    int clicks = 0;
    QObject::connect(&first, &TLumButton::Clicked, [&] { ++clicks; });

    QTest::mouseClick(&first, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(first.Down());
    EXPECT_TRUE(first.ShiftLatched());
    // Pixel 0,0 lies on the frame, which is blue only while the button is latched.
    EXPECT_EQ(PixelOf(first, 0, 0), clBlue) << "a latched button has a blue frame";

    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(second.Down());
    EXPECT_FALSE(first.Down()) << "one button of a group is down";
    EXPECT_FALSE(first.ShiftLatched()) << "the latch follows Down";
    EXPECT_FALSE(second.ShiftLatched());
    EXPECT_NE(PixelOf(first, 0, 0), clBlue);
}

// The line covers rows 21 to 25 and starts at x 4. Turning ShowColor off removes it.
TEST(LumButton, ShowsItsColourAsAFivePixelLineAtTheBottom)
{
    TLumButton b;
    b.resize(28, 28);
    b.SetShowColor(true);
    b.SetPenColor(clRed);
    EXPECT_EQ(PixelOf(b, 14, 23), clRed);
    EXPECT_EQ(PixelOf(b, 14, 21), clRed);
    EXPECT_EQ(PixelOf(b, 14, 25), clRed);
    EXPECT_NE(PixelOf(b, 14, 19), clRed) << "five pixels high, no more";
    EXPECT_NE(PixelOf(b, 2, 23), clRed) << "from x 4";
    b.SetShowColor(false);
    EXPECT_NE(PixelOf(b, 14, 23), clRed);
}

// The button holds the list by pointer. When the list is destroyed, the button drops it and no
// longer draws the red image.
TEST(LumButton, DrawsItsImageAndForgetsAnImageListThatGoes)
{
    TOwned<TImageList> list(new TImageList(nullptr));
    list->SetSize(24, 24);
    QImage red(24, 24, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.setPixel(0, 23, qRgb(0, 255, 0));  // the transparent colour
    ASSERT_EQ(list->AddMasked(red), 0);
    TLumButton b;
    b.resize(28, 28);
    b.SetImages(list.Get());
    b.SetImageIndex(0);
    EXPECT_EQ(PixelOf(b, 14, 14), clRed);
    list.Reset();
    EXPECT_EQ(b.Images(), nullptr);
    EXPECT_NE(PixelOf(b, 14, 14), clRed);
}

// ---- TDropDown

class DropDown : public ::testing::Test {
protected:
    // The box is built with the fixture. SetUp installs scripted UI services through a TUiScope
    // that owns them, and keeps a plain pointer to them so tests can count beeps.
    TDropDown box;
    TScriptedUiServices* ui = nullptr;
    std::unique_ptr<TUiScope> scope;
    void SetUp() override
    {
        auto services = std::make_unique<TScriptedUiServices>();
        ui = services.get();
        scope = std::make_unique<TUiScope>(std::move(services));
    }
};

// Setters return false and keep the old value for a border width of 1 or less, and for a count of
// -2. The default count is -1.
TEST_F(DropDown, RefusesBorderWidthsOfOneOrLessAndNegativeCounts)
{
    EXPECT_EQ(box.BorderWidth(), 2);
    EXPECT_EQ(box.ButtonWidth(), 9);
    EXPECT_EQ(box.DropDownCount(), -1);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.size(), QSize(100, 17));
    EXPECT_FALSE(box.SetBorderWidth(1));
    EXPECT_FALSE(box.SetBorderWidth(0));
    EXPECT_EQ(box.BorderWidth(), 2);
    EXPECT_TRUE(box.SetBorderWidth(3));
    EXPECT_EQ(box.BorderWidth(), 3);
    EXPECT_FALSE(box.SetDropDownCount(-2));
    EXPECT_EQ(box.DropDownCount(), -1);
    EXPECT_TRUE(box.SetDropDownCount(4));
    EXPECT_EQ(box.DropDownCount(), 4);
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus) << "not a tab stop";
}

// An item is "text|value", or its own value when it has no bar, and the value is cut to 255
// characters. SelectByValue and SetText match without regard to case, so "MM" finds "mm" and
// "inches" finds "Inches". A miss in SelectByValue leaves the index as it was. SetText keeps
// unmatched text and sets the index to -1.
TEST_F(DropDown, ItemsCarryATextAndAValue)
{
    const QString longValue(300, QLatin1Char('v'));
    box.SetItems({QStringLiteral("Millimetres|mm"), QStringLiteral("Inches"), QStringLiteral("Long|") + longValue});
    EXPECT_EQ(box.GetValue(), "") << "none selected";
    box.SetItemIndex(0);
    EXPECT_EQ(box.GetText(), "Millimetres");
    EXPECT_EQ(box.GetValue(), "mm");
    box.SetItemIndex(1);
    EXPECT_EQ(box.GetValue(), "Inches") << "an item without | is its own value";
    box.SetItemIndex(2);
    EXPECT_EQ(box.GetValue(), longValue.left(255));
    box.SetItemIndex(3);
    EXPECT_EQ(box.ItemIndex(), 2) << "past the end changes nothing";

    box.SelectByValue(QStringLiteral("MM"));
    EXPECT_EQ(box.ItemIndex(), 0);
    box.SelectByValue(QStringLiteral("nothing"));
    EXPECT_EQ(box.ItemIndex(), 0);

    box.SetText(QStringLiteral("inches"));
    EXPECT_EQ(box.ItemIndex(), 1);
    box.SetText(QStringLiteral("Points"));
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.GetText(), "Points") << "what matches nothing stays";
    box.SetItemIndex(-1);
    EXPECT_EQ(box.GetText(), "Points") << "already -1: nothing to do";
    box.SetItemIndex(0);
    box.SetItemIndex(-1);
    EXPECT_EQ(box.GetText(), "") << "no selection clears the text";
}

// With Lines on, an item starting with "-" is a heading. Choosing a heading moves on in the
// direction from the previous index: going from 0 to 1 lands on 2, and going from 2 to 1 lands on
// 0. With no item on that side, the index stays where it was.
TEST_F(DropDown, HeadingsAreSkippedInTheDirectionOfTheMove)
{
    box.SetLines(true);
    box.SetItems({QStringLiteral("Fonts"), QStringLiteral("-Serif"), QStringLiteral("Times")});
    box.SetItemIndex(0);
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 2) << "downward lands below the heading";
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 0) << "upward lands above it";

    box.SetItems({QStringLiteral("-Sans"), QStringLiteral("-Serif"), QStringLiteral("Times")});
    box.SetItemIndex(-1);
    box.SetItemIndex(0);
    EXPECT_EQ(box.ItemIndex(), 2) << "headings at the top are passed downward";
    box.SetItems({QStringLiteral("Arial"), QStringLiteral("-Serif")});
    box.SetItemIndex(0);
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 0) << "a heading at the end is never selected";
    box.SetLines(false);
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), 1) << "without Lines a dash is plain text";
}

// Each of the five keys fires OnChange once. "righ" matches nothing, then "t" completes "right",
// which matches "Right" without regard to case. The box then shows the item's own text, selected.
TEST_F(DropDown, TypingSelectsTheItemOfItsTextAndChanges)
{
    box.SetItems({QStringLiteral("Left|L"), QStringLiteral("Right|R")});
    int changes = 0;
    QObject::connect(&box, &TDropDown::OnChange, [&] { ++changes; });
    box.show();
    QTest::keyClicks(box.TextPart(), QStringLiteral("righ"));
    EXPECT_EQ(box.ItemIndex(), -1);
    QTest::keyClicks(box.TextPart(), QStringLiteral("t"));
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.GetValue(), "R");
    EXPECT_EQ(box.GetText(), "Right") << "the item's own text, all selected";
    EXPECT_EQ(box.TextPart()->selectedText(), "Right");
    EXPECT_EQ(changes, 5) << "one change per key: showing the item's text does not feed back";
}

// From no selection Down goes to item 0. A step past either end keeps the index and beeps.
TEST_F(DropDown, UpAndDownStepAndBeepAtTheEnds)
{
    box.SetItems({QStringLiteral("One"), QStringLiteral("Two")});
    box.show();
    QTest::keyClick(box.TextPart(), Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 0);
    QTest::keyClick(box.TextPart(), Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(ui->BeepCount(), 0);
    QTest::keyClick(box.TextPart(), Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(ui->BeepCount(), 1);
    QTest::keyClick(box.TextPart(), Qt::Key_Up);
    QTest::keyClick(box.TextPart(), Qt::Key_Up);
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(ui->BeepCount(), 2);
}

// Alt+Down opens the list 2 pixels below the box in screen coordinates, with the current item
// preselected. Arrow keys in the list select at once. Enter or Escape closes the list, which
// deletes itself later.
TEST_F(DropDown, TheListOpensBelowAndKeysChooseAtOnce)
{
    box.SetItems({QStringLiteral("One|1"), QStringLiteral("Two|2"), QStringLiteral("Three|3")});
    box.SetItemIndex(0);
    int drops = 0;
    QObject::connect(&box, &TDropDown::OnDropDown, [&] { ++drops; });
    box.move(50, 60);
    box.show();
    QTest::keyClick(box.TextPart(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(box.DropDownList(), nullptr);
    EXPECT_EQ(drops, 1);
    TDropDownList* list = box.DropDownList();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "Two") << "the list shows text parts";
    EXPECT_EQ(list->currentRow(), 0) << "preselects the current item";
    EXPECT_EQ(list->geometry().top(), box.mapToGlobal(QPoint(0, box.height())).y() + 2);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 1) << "moving with the keys selects at once";
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box.DropDownList(), nullptr) << "Enter closes and the list frees itself";
    EXPECT_EQ(box.GetValue(), "2");

    // A press on the button area opens it too.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(box.width() - 5, 8));
    ASSERT_NE(box.DropDownList(), nullptr);
    QTest::keyClick(box.DropDownList(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box.DropDownList(), nullptr);
    // x 10 lies in the text part, while width minus 5 falls inside the 9-pixel button.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_EQ(box.DropDownList(), nullptr) << "a press on the text part does not drop down";
}

// Row height is 10 on an 800 by 600 screen. The top is 100+17+2 = 119 and the height is count*10.
// A widest text of 150 makes the width 170. From top 519, the 81 pixels left hold 8 whole rows,
// 80. From 579 only 2 rows fit, fewer than five, so ten are used. A list that would end at 870
// moves left to 800-120 = 680.
TEST(DropDownGeometry, FollowsTheHeightAndWidthRules)
{
    const QRect screen(0, 0, 800, 600);
    struct Case {
        const char* why;
        QRect control;
        int count;
        int widest;
        int dropDownCount;
        QRect expected;
    } cases[] = {
        {"one row per item, 2 pixels below", {100, 100, 120, 17}, 4, 50, -1, {100, 119, 120, 40}},
        {"a wider text widens the list", {100, 100, 120, 17}, 4, 150, -1, {100, 119, 170, 40}},
        {"cut to whole rows above the screen's bottom", {100, 500, 120, 17}, 12, 50, -1, {100, 519, 120, 80}},
        {"less than five rows left gives ten", {100, 560, 120, 17}, 12, 50, -1, {100, 579, 120, 100}},
        {"a set count gives ten rows", {100, 100, 120, 17}, 2, 50, 3, {100, 119, 120, 100}},
        {"moved left to stay on screen", {750, 100, 120, 17}, 2, 50, -1, {680, 119, 120, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDropDown::DropDownGeometry(c.control, c.count, 10, c.widest, c.dropDownCount, screen), c.expected)
            << c.why;
}

// ---- TLumValEdit

class ValEdit : public ::testing::Test {
protected:
    // Members are built in order, so the edit is made after the format settings are swapped for
    // the invariant ones, which the cases read with "." as decimal point and "," as thousands.
    TScopedOverride<TFormatSettings> format_{FormatSettings(), TFormatSettings::Invariant()};
    TLumValEdit edit;
};

// Only the first number in the text is read, so "x 42 y 7" gives 42. Text with no digits gives 0
// without failing, and "1e999" gives 1. "--" and "3.2.1" fail, giving 0 and a red background.
TEST_F(ValEdit, ReadsTheFirstNumberInItsText)
{
    struct Case {
        const char* text;
        double value;
        bool red;
    } cases[] = {
        {"abc12.5xyz", 12.5, false}, {"1,234.5", 1234.5, false},
        {"-7", -7, false},           {"", 0, false},
        {"abc", 0, false},           {"--", 0, true},
        {"1e999", 1, false},         {"3.2.1", 0, true},
        {"x 42 y 7", 42, false},
    };
    for (const Case& c : cases) {
        edit.setText(QLatin1String(c.text));
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.value) << c.text;
        EXPECT_EQ(edit.ReadFailed(), c.red) << c.text;
        EXPECT_EQ(FromQColor(edit.palette().color(QPalette::Base)), c.red ? clRed : clWhite) << c.text;
    }
}

// Values are shown with three decimals. Typed text is clamped too, so 99 reads as 10. Setting the
// minimum equal to the maximum turns clamping off.
TEST_F(ValEdit, ClampsIntoItsBoundsUnlessTheyAreEqual)
{
    edit.SetMinValue(1);
    edit.SetMaxValue(10);
    edit.SetValue(25);
    EXPECT_EQ(edit.text(), "10.000");
    edit.SetValue(-3);
    EXPECT_EQ(edit.text(), "1.000");
    edit.setText(QStringLiteral("99"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 10);
    edit.SetMinValue(10);
    edit.SetValue(25);
    EXPECT_EQ(edit.text(), "25.000") << "equal bounds do not clamp";
}

// Unfocused, the show format is used; focused, the edit format. Changing the format in force
// re-shows the value at once.
TEST_F(ValEdit, ShowsTheEditFormatWhileFocused)
{
    edit.SetFormatShowStr(QStringLiteral("%.1f mm"));
    edit.SetFormatEditStr(QStringLiteral("%.2f"));
    edit.SetValue(2.5);
    EXPECT_EQ(edit.text(), "2.5 mm");
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit.hasFocus());
    EXPECT_EQ(edit.text(), "2.50");
    edit.SetFormatEditStr(QStringLiteral("%.3f"));
    EXPECT_EQ(edit.text(), "2.500") << "the format in force re-shows the value";
    edit.clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit.text(), "2.5 mm");
    edit.SetFormatShowStr(QStringLiteral("%d"));
    EXPECT_FALSE(edit.text().isEmpty()) << "a format that does not fit gives its error text, no crash";
}

// Letters are dropped, a second "." is dropped, and "," and "-" pass, so "a1,2x3.4.5-" gives
// "1,23.45-". Without decimals "." is dropped. Without thousands "," becomes the decimal point,
// once only.
TEST_F(ValEdit, TypingTakesDigitsMinusSeparatorsAndOneDecimalPoint)
{
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("a1,2x3.4.5-"));
    EXPECT_EQ(edit.text(), "1,23.45-");
    edit.clear();
    edit.SetDecimals(false);
    QTest::keyClicks(&edit, QStringLiteral("7.5"));
    EXPECT_EQ(edit.text(), "75");
    edit.clear();
    edit.SetDecimals(true);
    edit.SetThousands(false);
    QTest::keyClicks(&edit, QStringLiteral("1,2,3"));
    EXPECT_EQ(edit.text(), "1.23") << "without thousands the key is a decimal point, once";
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1.2");
}

// The up-down sits at the edit's right edge, 10+80 = 90, and follows moves to 30+80 = 110. A click
// near its top adds 1 and a click near its bottom takes 1 away. Disabling the edit disables the
// up-down too and changes the base colour.
TEST_F(ValEdit, TheUpDownStandsAtTheRightEdgeAndStepsByOne)
{
    QWidget window;
    edit.setParent(&window);
    edit.setGeometry(10, 20, 80, 21);
    auto* upDown = new TLumUpDown(&window);
    edit.SetUpDown(upDown);
    window.show();
    EXPECT_EQ(upDown->pos(), QPoint(90, 20));
    edit.move(30, 40);
    EXPECT_EQ(upDown->pos(), QPoint(110, 40)) << "follows the box";
    edit.SetValue(4);
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_EQ(edit.text(), "5.000");
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(5, upDown->height() - 2));
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(5, upDown->height() - 2));
    EXPECT_EQ(edit.text(), "3.000");
    edit.setEnabled(false);
    EXPECT_FALSE(upDown->isEnabled());
    EXPECT_EQ(FromQColor(edit.palette().color(QPalette::Base)), ColorToRGB(clBtnFace));
    edit.setEnabled(true);
    EXPECT_EQ(FromQColor(edit.palette().color(QPalette::Base)), ColorToRGB(clWindow));
    // The edit notices the up-down's destruction and clears its pointer.
    delete upDown;
    EXPECT_EQ(edit.UpDown(), nullptr);
    edit.move(0, 0);  // nothing to keep in place any more
    edit.setParent(nullptr);
}

}  // namespace
}  // namespace lum::test
