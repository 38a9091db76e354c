// Shortcut values and their texts: the bits of the modifiers, the names menus
// show, and reading those names back.
#include "framework/controls/shortcuts.h"
#include "framework/controls/virtual_keys.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(ShortCut, CombinesTheKeyWithTheModifierBits)
{
    EXPECT_EQ(ShortCut('C', {ssCtrl}), 0x4043);
    EXPECT_EQ(ShortCut(VK_INSERT, {ssShift}), 0x202D);
    EXPECT_EQ(ShortCut(VK_BACK, {ssAlt, ssShift}), 0xA008);
    EXPECT_EQ(ShortCut(VK_NEXT, {}), 0x0022);
    // Mouse buttons in the shift state are no part of a shortcut.
    EXPECT_EQ(ShortCut('A', {ssCtrl, ssLeft, ssDouble}), 0x4041);
    // A key code that does not fit the low byte has no shortcut.
    EXPECT_EQ(ShortCut(0x1FF, {ssCtrl}), 0);

    uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(0xE05A, key, shift);
    EXPECT_EQ(key, 'Z');
    EXPECT_EQ(shift, (TShiftState{ssShift, ssCtrl, ssAlt}));
    ShortCutToKey(0, key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(shift.Empty());
}

TEST(ShortCut, TextsNameTheModifiersAndTheKey)
{
    const struct {
        TShortCut shortCut;
        const char* text;
    } cases[] = {
        {0x4043, "Ctrl+C"},
        {0x202D, "Shift+Ins"},
        {0x8008, "Alt+BkSp"},
        {0xA008, "Shift+Alt+BkSp"},
        {0x6049, "Shift+Ctrl+I"},
        {0xE041, "Shift+Ctrl+Alt+A"},
        {0x0022, "PgDn"},
        {0x0021, "PgUp"},
        {0x0009, "Tab"},
        {0x000D, "Enter"},
        {0x001B, "Esc"},
        {0x0020, "Space"},
        {0x002E, "Del"},
        {0x0025, "Left"},
        {0x0070, "F1"},
        {0x0087, "F24"},
        {0x4030, "Ctrl+0"},
        {0x0060, "Num 0"},
        {0x006B, "Num +"},
        {0x40BB, "Ctrl+="},
        {0x00DC, "\\"},
        // No name: no text, modifiers or not.
        {0x0000, ""},
        {0x4000, ""},
        {0x40FF, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.shortCut), QString::fromLatin1(c.text)) << std::hex << c.shortCut;
        if (*c.text) {
            EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.shortCut) << c.text;
        }
    }
}

TEST(ShortCut, ReadsModifiersInAnyOrderAndCase)
{
    const struct {
        const char* text;
        TShortCut shortCut;
    } cases[] = {
        {"ctrl+c", 0x4043},
        {"Alt+Shift+BkSp", 0xA008},
        {"CTRL+SHIFT+z", 0x605A},
        {"Ctrl+Num +", 0x406B},
        {"pgdn", 0x0022},
        // Nothing that names a key.
        {"", 0},
        {"Ctrl+", 0},
        {"Ctrl+Nothing", 0},
        {"Meta+C", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.shortCut) << c.text;
}

}  // namespace
}  // namespace lum
