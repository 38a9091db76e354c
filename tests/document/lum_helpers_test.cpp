// The small helpers: lenient texts of settings, character-set names,
// component names after their class, the font sizes, the modifier keys.
#include "document/lum_helpers.h"
#include "document_fixture.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/combo_box.h"

namespace lum::test {
namespace {

// The fixture supplies the application that owns the forms and the scripted UI that drives the
// modifier keys.
class Helpers : public DocumentTest {};

TEST_F(Helpers, TextsOfSettings)
{
    const struct Case {
        const char* text;
        bool isTrue;
        double number;  // with default -1
    } cases[] = {
        {"true", true, -1}, {"TRUE", true, -1},  {"True ", false, -1}, {"1", false, 1},
        {"", false, -1},    {"2.5", false, 2.5}, {"2,5", false, -1},   {"abc", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrIsTrue(QLatin1String(c.text)), c.isTrue) << c.text;
        EXPECT_EQ(StrToFloatDef(QLatin1String(c.text), -1), c.number) << c.text;
    }
    EXPECT_EQ(BoolToText(true), QStringLiteral("true"));
    EXPECT_EQ(BoolToText(false), QStringLiteral("false"));
}

TEST_F(Helpers, CharacterSetNames)
{
    const struct Case {
        const char* name;
        int value;
    } cases[] = {
        {"ANSI_CHARSET", 0},  {"symbol_charset", 2},  {"EASTEUROPE_CHARSET", 238},
        {"OEM_CHARSET", 255}, {"NO_SUCH_CHARSET", 1}, {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToCharset(QLatin1String(c.name)), c.value) << c.name;
}

TEST_F(Helpers, ComponentsAreNamedAfterTheirClassWithTheFirstFreeNumber)
{
    TLumReportForm* form = NewForm();
    auto* first = new TQRLabel(form);
    SetUniqueName(first);
    EXPECT_EQ(first->Name(), QStringLiteral("QRLabel1"));
    // The number 2 is already taken, so the third label skips it and gets 3.
    auto* taken = new TQRLabel(form);
    taken->SetName(QStringLiteral("QRLabel2"));
    auto* third = new TQRLabel(form);
    SetUniqueName(third);
    EXPECT_EQ(third->Name(), QStringLiteral("QRLabel3"));
}

TEST_F(Helpers, FontSizesAndModifierKeys)
{
    TLumReportForm* form = NewForm();
    auto* sizes = new TComboBox(form);
    // This item is added first to show that FillFontSizes replaces the items rather than adding to
    // them.
    sizes->Items()->Add(QStringLiteral("old"));
    FillFontSizes(sizes);
    EXPECT_EQ(
        sizes->Items()->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"}));
    // The first flag is Shift and the second is Ctrl, as the checks below show.
    Ui().SetModifiers(true, false, false);
    EXPECT_TRUE(ShiftDown());
    EXPECT_FALSE(CtrlDown());
    Ui().SetModifiers(false, true, false);
    EXPECT_FALSE(ShiftDown());
    EXPECT_TRUE(CtrlDown());
    // A name that was never opened finds no database.
    EXPECT_EQ(FindSessionDatabase(QStringLiteral("NeverOpened")), nullptr);
}

}  // namespace
}  // namespace lum::test
