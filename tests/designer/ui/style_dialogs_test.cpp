// The frame, brush and pen dialogs on a label's frame and a shape's brush and
// pen: the real widgets, filled and pressed by a scripted user. What each
// dialog writes back, and that a dialog without an object, or cancelled,
// changes nothing.
#include "designer/ui/brush_dialog.h"
#include "designer/ui/frame_dialog.h"
#include "designer/ui/pen_dialog.h"
#include "designer/ui/style_sample.h"
#include "engine/model/frame.h"
#include "engine/printables/shapes.h"
#include "engine/printables/text_controls.h"
#include "framework/system/scripted_services.h"
#include "tests/designer/ui/dialog_test_support.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// The sides of a frame as flags: 1 top, 2 bottom, 4 left, 8 right.
int Sides(const TQRFrame& frame)
{
    // Top plus left, for example, gives 1 | 4 = 5.
    return (frame.DrawTop() ? 1 : 0) | (frame.DrawBottom() ? 2 : 0) | (frame.DrawLeft() ? 4 : 0) |
        (frame.DrawRight() ? 8 : 0);
}

void SetSides(TQRFrame& frame, int sides)
{
    // Any set bit turns its side on; the other bits of `sides` are ignored.
    frame.SetDrawTop(sides & 1);
    frame.SetDrawBottom(sides & 2);
    frame.SetDrawLeft(sides & 4);
    frame.SetDrawRight(sides & 8);
}

class StyleDialogsTest : public ::testing::Test {
protected:
    // The scripted services are installed when the fixture is built, so every dialog opened in a
    // test body is answered by the queues on `ui_`. The raw pointer is taken before the unique_ptr
    // is moved into the scope.
    StyleDialogsTest()
    {
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_.emplace(std::move(ui));
    }

    TScriptedUiServices* ui_;
    std::optional<TUiScope> scope_;
    TOwned<TQRLabel> label_{new TQRLabel(nullptr)};
    TOwned<TQRShape> shape_{new TQRShape(nullptr)};
};

// ---- frame

TEST_F(StyleDialogsTest, FrameButtonsAreDownWhenEverySideOfTheirsIsDrawn)
{
    // As the cases show, Frame1 stands for all four sides, Frame2 top, Frame3 bottom, Frame4 left
    // and Frame5 right. Frame10 stands for none.
    struct Case {
        int sides;
        std::vector<const char*> down;
    };
    // "None" stands for no side at all, which every set of sides holds.
    const Case cases[] = {
        {1, {"Frame2", "Frame10"}},
        {0, {"Frame10"}},
        {15, {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame10"}},
        {4 | 8, {"Frame4", "Frame5", "Frame10"}},
    };
    for (const Case& c : cases) {
        SetSides(*label_->Frame(), c.sides);
        // A new dialog for each case, so it reads the sides just set.
        TfrmFrame dialog;
        ASSERT_TRUE(dialog.Open(label_->Frame()));
        // Every button the model lists must be checked exactly when its name is in the case's
        // `down` list.
        for (const TFrameDialogModel::TButton& button : TFrameDialogModel::Buttons()) {
            const bool expected = std::find_if(c.down.begin(), c.down.end(), [&](const char* name) {
                                      return QLatin1String(name) == QLatin1String(button.name);
                                  }) != c.down.end();
            EXPECT_EQ(dialog.Button(QLatin1String(button.name))->isChecked(), expected)
                << "sides " << c.sides << ", " << button.name;
        }
    }
}

TEST_F(StyleDialogsTest, ASideButtonFlipsItsSidesAndEndsWithOk)
{
    struct Case {
        const char* why;
        int sides;
        const char* button;
        int expected;
    };
    // Each side button toggles its sides. Frame1 on top-only gives 1 ^ 15 = 14, the other three
    // sides. Frame2 on top-only gives 0. Frame10 always clears.
    const Case cases[] = {
        {"all sides on a top line gives the other three", 1, "Frame1", 2 | 4 | 8},
        {"all sides on none gives all", 0, "Frame1", 15},
        {"top on a top line takes it away", 1, "Frame2", 0},
        {"bottom adds to the top", 1, "Frame3", 3},
        {"left", 8, "Frame4", 12},
        {"right", 0, "Frame5", 8},
        {"none clears every side", 15, "Frame10", 0},
    };
    for (const Case& c : cases) {
        SetSides(*label_->Frame(), c.sides);
        label_->Frame()->SetWidth(3);
        // One click both applies and closes the dialog as accepted, so the dialog's own result is
        // returned.
        ui_->QueueQtDialog([&c](QDialog& dialog) {
            Find<QToolButton>(dialog, c.button)->click();
            return dialog.result();
        });
        EXPECT_TRUE(TfrmFrame::Execute(label_->Frame(), QRect(10, 10, 20, 20))) << c.why;
        EXPECT_EQ(Sides(*label_->Frame()), c.expected) << c.why;
        // Toggling sides leaves the frame width alone.
        EXPECT_EQ(label_->Frame()->Width(), 3) << c.why;
    }
}

TEST_F(StyleDialogsTest, AWidthChangeAppliesAlsoThroughTheCloseBox)
{
    SetSides(*label_->Frame(), 2);
    label_->Frame()->SetWidth(1);
    ui_->QueueQtDialog([](QDialog& dialog) {
        Find<QSpinBox>(dialog, "PenWidth")->setValue(5);
        // A rejected close still writes the changed width and counts as a change.
        return static_cast<int>(QDialog::Rejected);  // the close box
    });
    EXPECT_TRUE(TfrmFrame::Execute(label_->Frame(), QRect(0, 0, 20, 20)));
    EXPECT_EQ(label_->Frame()->Width(), 5);
    EXPECT_EQ(Sides(*label_->Frame()), 2);
}

TEST_F(StyleDialogsTest, AFrameDialogClosedWithoutAChangeWritesNothing)
{
    SetSides(*label_->Frame(), 5);
    // Nothing was edited, so the out-of-range width survives untouched and Execute returns false.
    label_->Frame()->SetWidth(30);  // wider than the edit goes
    ui_->QueueQtDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    EXPECT_FALSE(TfrmFrame::Execute(label_->Frame(), QRect(0, 0, 20, 20)));
    EXPECT_EQ(Sides(*label_->Frame()), 5);
    EXPECT_EQ(label_->Frame()->Width(), 30);
    // A null frame opens no dialog, which is why only one dialog has been counted.
    EXPECT_FALSE(TfrmFrame::Execute(nullptr, QRect(0, 0, 20, 20)));
    EXPECT_EQ(ui_->QtDialogCount(), 1) << "no dialog without a frame";
}

TEST_F(StyleDialogsTest, TheWidthStaysWithinZeroToTwenty)
{
    struct Case {
        int typed;
        int expected;
    };
    for (const Case c : {Case{99, 20}, Case{-4, 0}, Case{7, 7}, Case{20, 20}}) {
        TFrameDialogModel model;
        ASSERT_TRUE(model.Open(label_->Frame()));
        // The model clamps to 0..20: 99 becomes 20 and -4 becomes 0, while 7 and 20 pass through.
        // Finish(false) still writes the width.
        model.SetWidth(c.typed);
        EXPECT_TRUE(model.Finish(false));
        EXPECT_EQ(label_->Frame()->Width(), c.expected) << c.typed;
    }
    // Text that is no number does not reach the width at all.
    label_->Frame()->SetWidth(2);
    ui_->QueueQtDialog([](QDialog& dialog) {
        auto* edit = Find<QSpinBox>(dialog, "PenWidth");
        // Selecting the current text first makes the typed letters replace it.
        edit->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(TfrmFrame::Execute(label_->Frame(), QRect(0, 0, 20, 20)));
    EXPECT_EQ(label_->Frame()->Width(), 2);
}

TEST_F(StyleDialogsTest, FrameButtonsShowTheirGlyphsOrElseTheirNames)
{
    TfrmFrame dialog;
    // The fixed size that the placement test's frame width of 135 also relies on.
    EXPECT_EQ(dialog.size(), QSize(135, 76));
    for (const TFrameDialogModel::TButton& button : TFrameDialogModel::Buttons()) {
        QToolButton* b = dialog.Button(QLatin1String(button.name));
        EXPECT_FALSE(b->icon().isNull()) << button.name;
        EXPECT_TRUE(b->text().isEmpty()) << button.name;
    }
    QToolButton lost;
    // An unknown glyph name leaves the button without an icon and shows the name as its text
    // instead.
    TfrmFrame::SetGlyph(&lost, QStringLiteral("Frame99"));
    EXPECT_TRUE(lost.icon().isNull());
    EXPECT_EQ(lost.text(), QStringLiteral("Frame99"));
}

// ---- placement of all three

TEST_F(StyleDialogsTest, EachDialogOpensUnderItsButtonInsideTheScreen)
{
    // On an 800x600 screen, the button at x 790 with width 10 touches the right edge. Its bottom
    // is 300 + 20 = 320.
    ui_->SetScreen(QSize(800, 600), 96);
    const QRect button(790, 300, 10, 20);
    std::vector<QPoint> corners;
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i)
        ui_->QueueQtDialog([&](QDialog& dialog) {
            corners.push_back(dialog.pos());
            widths.push_back(dialog.width());
            return static_cast<int>(QDialog::Rejected);
        });
    TfrmFrame::Execute(label_->Frame(), button);
    TfrmBrush::Execute(shape_->Brush(), button);
    TfrmPen::Execute(shape_->Pen(), button);
    ASSERT_EQ(corners.size(), 3U);
    for (size_t i = 0; i < corners.size(); ++i) {
        // Every dialog opens two pixels below the button's bottom and is pushed left so its right
        // edge sits on the screen edge at 800.
        EXPECT_EQ(corners[i].y(), 322) << i;
        EXPECT_EQ(corners[i].x() + widths[i], 800) << i;
    }
    EXPECT_EQ(widths[0], 135);
}

// ---- brush

TEST_F(StyleDialogsTest, BrushOkCopiesTheChosenStyleAndColour)
{
    struct Case {
        const char* why;
        TBrushStyle style;
        // The colour answer is consumed when the BrushColor button opens the colour dialog.
        std::optional<TColor> color;  // nullopt: the colour dialog is cancelled
        TBrushStyle expectedStyle;
        TColor expectedColor;
    };
    const Case cases[] = {
        {"style and colour", bsCross, 0x0000FF, bsCross, 0x0000FF},
        {"a cancelled colour keeps the brush's", bsVertical, std::nullopt, bsVertical, clWhite},
        {"a colour on a clear brush keeps it clear", bsClear, 0x00FF00, bsClear, 0x00FF00},
    };
    for (const Case& c : cases) {
        // The brush is reset to solid white before each case, so the cancelled-colour case expects
        // white.
        shape_->Brush()->SetStyle(bsSolid);
        shape_->Brush()->SetColor(clWhite);
        ui_->QueueColor(c.color);
        ui_->QueueQtDialog([&c](QDialog& dialog) {
            auto* list = Find<QComboBox>(dialog, "Style");
            list->setCurrentIndex(c.style);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand as a
            // user's pick would.
            emit list->activated(c.style);
            Find<QPushButton>(dialog, "BrushColor")->click();
            Find<QPushButton>(dialog, "btnOK")->click();
            return dialog.result();
        });
        EXPECT_TRUE(TfrmBrush::Execute(shape_->Brush(), QRect())) << c.why;
        EXPECT_EQ(shape_->Brush()->Style(), c.expectedStyle) << c.why;
        EXPECT_EQ(shape_->Brush()->Color(), c.expectedColor) << c.why;
    }
    // Every queued colour and dialog answer must have been consumed, so no answer went unused.
    EXPECT_TRUE(ui_->AllAnswersUsed());
}

TEST_F(StyleDialogsTest, BrushChangesGoToTheSampleUntilOk)
{
    shape_->Brush()->SetStyle(bsHorizontal);
    shape_->Brush()->SetColor(0x123456);
    ui_->QueueColor(TColor(0x00FFFF));
    ui_->QueueQtDialog([](QDialog& dialog) {
        auto* list = Find<QComboBox>(dialog, "Style");
        EXPECT_EQ(list->count(), 8);
        EXPECT_EQ(list->itemText(0), QStringLiteral("bsSolid"));
        EXPECT_EQ(list->itemText(7), QStringLiteral("bsDiagCross"));
        // The list starts at the brush's current style.
        EXPECT_EQ(list->currentText(), QStringLiteral("bsHorizontal"));
        emit list->activated(bsFDiagonal);
        Find<QPushButton>(dialog, "BrushColor")->click();
        // Both the picked style and the picked colour already show in the sample while the dialog
        // is still open.
        const TBrush& sample = dialog.findChild<TStyleSample*>()->Brush();
        EXPECT_EQ(sample.Style(), bsFDiagonal);
        EXPECT_EQ(sample.Color(), TColor(0x00FFFF));
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->text().isEmpty());
        return static_cast<int>(QDialog::Rejected);
    });
    // Rejecting leaves the brush exactly as it was, despite the changes shown in the sample.
    EXPECT_FALSE(TfrmBrush::Execute(shape_->Brush(), QRect()));
    EXPECT_EQ(shape_->Brush()->Style(), bsHorizontal);
    EXPECT_EQ(shape_->Brush()->Color(), TColor(0x123456));
    // A null brush opens no dialog, so the count stays at one.
    EXPECT_FALSE(TfrmBrush::Execute(nullptr, QRect()));
    EXPECT_EQ(ui_->QtDialogCount(), 1);
}

// ---- pen

TEST_F(StyleDialogsTest, PenOkCopiesModeStyleWidthAndColour)
{
    shape_->Pen()->SetStyle(psDot);
    shape_->Pen()->SetMode(pmXor);
    shape_->Pen()->SetWidth(2);
    ui_->QueueColor(TColor(0xFF0000));
    ui_->QueueQtDialog([](QDialog& dialog) {
        auto* style = Find<QComboBox>(dialog, "Style");
        auto* mode = Find<QComboBox>(dialog, "Mode");
        EXPECT_EQ(style->count(), 7);
        EXPECT_EQ(style->itemText(6), QStringLiteral("psInsideFrame"));
        EXPECT_EQ(mode->count(), 16);
        EXPECT_EQ(mode->itemText(0), QStringLiteral("pmBlack"));
        EXPECT_EQ(mode->itemText(15), QStringLiteral("pmNotXor"));
        // The lists and the width box start from the pen's current style, mode and width.
        EXPECT_EQ(style->currentText(), QStringLiteral("psDot"));
        EXPECT_EQ(mode->currentText(), QStringLiteral("pmXor"));
        EXPECT_EQ(Find<QSpinBox>(dialog, "UDWidth")->value(), 2);
        emit style->activated(psDashDot);
        emit mode->activated(pmNotCopy);
        Find<QSpinBox>(dialog, "UDWidth")->setValue(4);
        Find<QPushButton>(dialog, "PenColor")->click();
        // The sample follows the new width and mode before OK is pressed.
        const TPen& sample = dialog.findChild<TStyleSample*>()->Pen();
        EXPECT_EQ(sample.Width(), 4);
        EXPECT_EQ(sample.Mode(), pmNotCopy);
        Find<QPushButton>(dialog, "btnOK")->click();
        return dialog.result();
    });
    EXPECT_TRUE(TfrmPen::Execute(shape_->Pen(), QRect()));
    EXPECT_EQ(shape_->Pen()->Style(), psDashDot);
    EXPECT_EQ(shape_->Pen()->Mode(), pmNotCopy);
    EXPECT_EQ(shape_->Pen()->Width(), 4);
    EXPECT_EQ(shape_->Pen()->Color(), TColor(0xFF0000));
}

TEST_F(StyleDialogsTest, ACancelledPenDialogAndOneWithoutAPenChangeNothing)
{
    shape_->Pen()->SetWidth(3);
    ui_->QueueQtDialog([](QDialog& dialog) {
        emit Find<QComboBox>(dialog, "Style")->activated(psClear);
        Find<QSpinBox>(dialog, "UDWidth")->setValue(9);
        Find<QPushButton>(dialog, "btnCancel")->click();
        return dialog.result();
    });
    EXPECT_FALSE(TfrmPen::Execute(shape_->Pen(), QRect()));
    // The cancelled style change is dropped, leaving the shape's starting pen style of psSolid.
    EXPECT_EQ(shape_->Pen()->Style(), psSolid);
    EXPECT_EQ(shape_->Pen()->Width(), 3);
    EXPECT_FALSE(TfrmPen::Execute(nullptr, QRect()));
    EXPECT_EQ(ui_->QtDialogCount(), 1);
    TPenDialogModel model;
    // Without a pen, the model neither opens nor finishes.
    EXPECT_FALSE(model.Open(nullptr));
    EXPECT_FALSE(model.Finish(true));
}

// ---- texts

TEST_F(StyleDialogsTest, EveryCaptionAndHintComesFromItsText)
{
    const TNumberedLanguage language;
    // The numbered texts must be active, otherwise Text(id) would not be what the dialogs show.
    ASSERT_TRUE(language.Selected());
    const auto text = [](int id) { return TNumberedLanguage::Text(id); };

    TfrmFrame frame;
    EXPECT_EQ(frame.windowTitle(), text(33419));
    for (const auto& [name, id] : std::vector<std::pair<const char*, int>>{{"Frame1", 33420},
                                                                           {"Frame2", 33421},
                                                                           {"Frame3", 33422},
                                                                           {"Frame4", 33424},
                                                                           {"Frame5", 33423},
                                                                           {"Frame10", 33429}})
        EXPECT_EQ(frame.Button(QLatin1String(name))->toolTip(), text(id)) << name;

    TfrmBrush brush;
    EXPECT_EQ(brush.windowTitle(), text(33235));
    EXPECT_EQ(Find<QLabel>(brush, "lbStyle")->text(), text(33236));
    EXPECT_EQ(Find<QComboBox>(brush, "Style")->toolTip(), text(33236));
    EXPECT_EQ(Find<QPushButton>(brush, "BrushColor")->toolTip(), text(33237));

    TfrmPen pen;
    EXPECT_EQ(pen.windowTitle(), text(33230));
    EXPECT_EQ(Find<QLabel>(pen, "lbStyle")->text(), text(33231));
    EXPECT_EQ(Find<QComboBox>(pen, "Style")->toolTip(), text(33231));
    EXPECT_EQ(Find<QLabel>(pen, "lbMode")->text(), text(33232));
    EXPECT_EQ(Find<QComboBox>(pen, "Mode")->toolTip(), text(33232));
    EXPECT_EQ(Find<QPushButton>(pen, "PenColor")->toolTip(), text(33233));
    EXPECT_EQ(Find<QPushButton>(pen, "btnOK")->text(), text(33264));
    EXPECT_EQ(Find<QPushButton>(pen, "btnCancel")->text(), text(33266));

    // A dialog open while the language changes follows it.
    UseBuiltInTexts();
    // Switching to the built-in texts retitles the dialogs that are already open.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Frames"));
    EXPECT_EQ(pen.windowTitle(), QStringLiteral("Pen"));
}

}  // namespace
}  // namespace lum::test
