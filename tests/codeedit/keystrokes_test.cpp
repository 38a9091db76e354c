// Editor commands and key bindings: the command names and how they stream,
// the default table, refused duplicates, display names, and the way keys
// become commands (two-key bindings, the swallowed character, Tab).
#include "codeedit/ce_errors.h"
#include "codeedit_test_support.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/properties.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "framework/system/scripted_services.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::EditorWith;
using test::LinesOf;
using test::NewEditor;

// The command name table has 89 entries, ordered as the commands are declared, with ecNone as the
// first entry and value 0.
TEST(EditorCommands, NameEightyNineCommandsInTableOrder)
{
    const TIdentMap& idents = EditorCommandIdents();
    ASSERT_EQ(idents.size(), 89u);
    EXPECT_EQ(idents.front().value, 0);
    EXPECT_STREQ(idents.front().name, "ecNone");
    EXPECT_STREQ(idents[17].name, "ecGotoXY");
    // Entry 68 is the first user command at 1001, yet the last entry, ecSetMarker9, is 760, so the
    // table is not sorted by value.
    EXPECT_STREQ(idents[68].name, "ecUserFirst");
    EXPECT_EQ(idents[68].value, 1001);
    EXPECT_STREQ(idents.back().name, "ecSetMarker9");
    EXPECT_EQ(idents.back().value, 760);
    // Every selecting movement is its movement plus 100, under the name
    // with "Sel" after "ec".
    for (int c = ecLeft; c <= ecGotoXY; ++c) {
        QString plain;
        QString selecting;
        // Example: ecLeft plus 100 is ecSelLeft, whose name is "ec" followed by "Sel" and then
        // "Left".
        ASSERT_TRUE(EditorCommandToIdent(c, plain));
        ASSERT_TRUE(EditorCommandToIdent(c + 100, selecting));
        EXPECT_EQ(selecting, QStringLiteral("ecSel") + plain.mid(2)) << c;
    }
}

TEST(EditorCommands, ConvertBetweenNamesAndNumbers)
{
    // 1002 and 300 have no name in the table, so their name is just the decimal number.
    const struct {
        int command;
        const char* name;
    } cases[] = {{ecCopy, "ecCopy"},
                 {ecSelectAll, "ecSelectAll"},
                 {ecMatchBracket, "ecMatchBracket"},
                 {ecGotoMarker0 + 3, "ecGotoMarker3"},
                 {ecSetMarker0 + 7, "ecSetMarker7"},
                 {ecImeStr, "ecImeStr"},
                 {ecUserFirst, "ecUserFirst"},
                 {1002, "1002"},
                 {300, "300"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EditorCommandName(static_cast<TceEditorCommand>(c.command)), QString::fromLatin1(c.name));
        int back = -1;
        const bool named = IdentToEditorCommand(QString::fromLatin1(c.name), back);
        // Only real idents convert back; a bare number such as "1002" is not an ident.
        EXPECT_EQ(named, c.name[0] == 'e') << c.name;
        if (named) {
            EXPECT_EQ(back, c.command);
        }
    }
    int command = -1;
    // Names are matched without regard to case, and an unknown name gives false.
    EXPECT_TRUE(IdentToEditorCommand(QStringLiteral("ECPASTE"), command));  // without regard to case
    EXPECT_EQ(command, ecPaste);
    EXPECT_FALSE(IdentToEditorCommand(QStringLiteral("ecNothing"), command));
}

TEST(EditorCommands, StreamByNameAndUnnamedOnesAsNumbers)
{
    // The editor sits on a named form, so the form can be streamed to text and its editor found by
    // name afterwards.
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* edit = new TceCustomEdit(form.Get());
    edit->SetName(QStringLiteral("Script"));
    edit->SetParent(form.Get());
    TceKeyStrokes* strokes = edit->Keystrokes();
    // The default bindings are cleared first, so the stream holds just the two bindings added
    // here.
    strokes->Clear();
    // Two bindings that share their first key read back one after the other.
    TceKeyStroke* named = strokes->Add();
    named->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+K")));
    named->SetShortCut2(TextToShortCut(QStringLiteral("Ctrl+B")));
    named->SetCommand(ecDeleteLine);
    TceKeyStroke* user = strokes->Add();
    user->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+K")));
    user->SetShortCut2(TextToShortCut(QStringLiteral("Ctrl+J")));
    user->SetCommand(1005);

    // A command that has a name is written as its ident; a user command with no name is written as
    // its number.
    const QByteArray text = ComponentToText(form.Get());
    EXPECT_TRUE(text.contains("Command = ecDeleteLine")) << text.constData();
    EXPECT_TRUE(text.contains("Command = 1005")) << text.constData();

    // The class must be registered so that reading the text can create the editor from its class
    // name.
    RegisterClasses({TceCustomEdit::StaticClass()});
    TOwned<TForm> copy(new TForm(nullptr));
    ComponentFromText(text, copy.Get());
    // Reading fills the new form, and the editor is looked up again by the name it was saved with.
    auto* read = dynamic_cast<TceCustomEdit*>(copy->FindComponent(QStringLiteral("Script")));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Keystrokes()->Count(), 2);
    EXPECT_EQ(read->Keystrokes()->Items(0)->Command(), ecDeleteLine);
    EXPECT_EQ(read->Keystrokes()->Items(0)->Key(), 'K');
    EXPECT_EQ(read->Keystrokes()->Items(0)->Key2(), 'B');
    EXPECT_EQ(read->Keystrokes()->Items(1)->Command(), 1005);
    EXPECT_EQ(read->Keystrokes()->Items(1)->Key2(), 'J');
    EXPECT_EQ(read->Keystrokes()->Items(1)->Shift2(), TShiftState{ssCtrl});

    // A name or a number in text both set the property.
    SetPropValue(named, QStringLiteral("Command"), Variant(QStringLiteral("ecUndo")));
    EXPECT_EQ(named->Command(), ecUndo);
    // A number given as text is taken as the command even though it has no name.
    SetPropValue(named, QStringLiteral("Command"), Variant(QStringLiteral("1234")));
    EXPECT_EQ(named->Command(), 1234);
}

TEST(KeyStrokes, DefaultTableHasSeventyNineBindingsInOrder)
{
    // Each row gives an index into the default table with its key, shift state and command; the
    // checks skip the rows in between.
    const TShiftState none;
    const TShiftState shift{ssShift};
    const TShiftState ctrl{ssCtrl};
    const TShiftState alt{ssAlt};
    const TShiftState ctrlShift{ssCtrl, ssShift};
    const TShiftState altShift{ssAlt, ssShift};
    const struct {
        int index;
        uint16_t key;
        TShiftState shift;
        TceEditorCommand command;
    } rows[] = {
        {0, VK_UP, none, ecUp},
        {2, VK_UP, ctrl, ecScrollUp},
        {5, VK_DOWN, ctrl, ecScrollDown},
        {9, VK_LEFT, ctrlShift, ecSelWordLeft},
        {12, VK_RIGHT, ctrl, ecWordRight},
        {14, VK_NEXT, none, ecPageDown},
        {17, VK_NEXT, ctrlShift, ecSelPageBottom},
        {20, VK_PRIOR, ctrl, ecPageTop},
        {22, VK_HOME, none, ecLineStart},
        {25, VK_HOME, ctrlShift, ecSelEditorTop},
        {28, VK_END, ctrl, ecEditorBottom},
        {30, VK_INSERT, none, ecToggleMode},
        {31, VK_INSERT, ctrl, ecCopy},
        {32, VK_INSERT, shift, ecPaste},
        {33, VK_DELETE, none, ecDeleteChar},
        {34, VK_DELETE, shift, ecCut},
        {35, VK_BACK, none, ecDeleteLastChar},
        {36, VK_BACK, ctrl, ecDeleteLastWord},
        {37, VK_BACK, alt, ecUndo},
        {38, VK_BACK, altShift, ecRedo},
        {39, VK_RETURN, none, ecLineBreak},
        {40, 'A', ctrl, ecSelectAll},
        {41, 'C', ctrl, ecCopy},
        {42, 'I', ctrlShift, ecBlockIndent},
        {43, 'M', ctrl, ecLineBreak},
        {44, 'N', ctrl, ecInsertLine},
        {45, 'T', ctrl, ecDeleteWord},
        {46, 'U', ctrlShift, ecBlockUnindent},
        {47, 'V', ctrl, ecPaste},
        {48, 'X', ctrl, ecCut},
        {49, 'Y', ctrl, ecDeleteLine},
        {50, 'Y', ctrlShift, ecDeleteEOL},
        {51, 'Z', ctrl, ecUndo},
        {52, 'Z', ctrlShift, ecRedo},
        {53, '0', ctrl, ecGotoMarker0},
        {62, '9', ctrl, ecGotoMarker9},
        {63, '0', ctrlShift, ecSetMarker0},
        {72, '9', ctrlShift, ecSetMarker9},
        {73, 'N', ctrlShift, ecNormalSelect},
        {74, 'C', ctrlShift, ecColumnSelect},
        {75, 'L', ctrlShift, ecLineSelect},
        {76, VK_TAB, none, ecTab},
        {77, VK_TAB, shift, ecShiftTab},
        {78, 'B', ctrlShift, ecMatchBracket},
    };
    // A new editor starts with the 79 default bindings.
    TOwned<TceCustomEdit> edit = NewEditor();
    const TceKeyStrokes* strokes = edit->Keystrokes();
    ASSERT_EQ(strokes->Count(), 79);
    for (const auto& r : rows) {
        const TceKeyStroke* k = strokes->Items(r.index);
        EXPECT_EQ(k->Key(), r.key) << r.index;
        EXPECT_EQ(k->Shift(), r.shift) << r.index;
        EXPECT_EQ(k->Command(), r.command) << r.index;
    }
    // No default binding uses a second key, and no two share a shortcut.
    for (int i = 0; i < strokes->Count(); ++i) {
        EXPECT_EQ(strokes->Items(i)->Key2(), 0) << i;
        // Each default binding is the first one found for its own shortcut, so no two defaults
        // share a shortcut.
        EXPECT_EQ(strokes->FindShortcut2(strokes->Items(i)->ShortCut(), 0), i) << i;
    }
    // The binding collection's owner is the editor that holds it.
    EXPECT_EQ(strokes->GetOwner(), edit.Get());
}

TEST(KeyStrokes, FindsBindingsByKeysAndByShortcuts)
{
    TOwned<TceCustomEdit> edit = NewEditor();
    TceKeyStrokes* strokes = edit->Keystrokes();
    // FindKeycode gives the table index: Ctrl+C is row 41 (ecCopy) and Ctrl+Shift+C is row 74
    // (ecColumnSelect); -1 means no binding.
    EXPECT_EQ(strokes->FindKeycode('C', {ssCtrl}), 41);
    EXPECT_EQ(strokes->FindKeycode('C', {ssCtrl, ssShift}), 74);
    EXPECT_EQ(strokes->FindKeycode('Q', {ssCtrl}), -1);
    // The new binding is appended as index 79, after the 79 defaults.
    TceKeyStroke* two = strokes->Add();
    two->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Q")));
    two->SetShortCut2(TextToShortCut(QStringLiteral("Ctrl+W")));
    two->SetCommand(ecDeleteLine);
    EXPECT_EQ(strokes->FindKeycode('Q', {ssCtrl}), -1) << "a two-key binding is no one-key binding";
    // Both keys and both shift states must match; Ctrl+Q followed by a plain W finds nothing.
    EXPECT_EQ(strokes->FindKeycode2('Q', {ssCtrl}, 'W', {ssCtrl}), 79);
    EXPECT_EQ(strokes->FindKeycode2('Q', {ssCtrl}, 'W', {}), -1);
    // The same Ctrl+Q, Ctrl+W pair, given as raw shortcut values, finds index 79; with 0 as the
    // second shortcut it would have to be a one-key binding, and there is none.
    EXPECT_EQ(strokes->FindShortcut2(0x4051, 0x4057), 79);
    EXPECT_EQ(strokes->FindShortcut2(0x4051, 0), -1);

    // Assigning copies every binding in order; none clears them.
    TceKeyStrokes copy;
    copy.Assign(strokes);
    ASSERT_EQ(copy.Count(), 80);
    EXPECT_EQ(copy.Items(79)->Key2(), 'W');
    EXPECT_EQ(copy.Items(79)->Command(), ecDeleteLine);
    // nullptr clears the editor's bindings, and a collection passed in is copied into the editor's
    // own.
    edit->SetKeystrokes(nullptr);
    EXPECT_EQ(edit->Keystrokes()->Count(), 0);
    edit->SetKeystrokes(&copy);
    EXPECT_EQ(edit->Keystrokes()->Count(), 80);
}

TEST(KeyStrokes, RefusesAShortcutPairThatAnotherBindingHas)
{
    // Setting a shortcut checks it against the other bindings of the same collection and throws on
    // a clash.
    TOwned<TceCustomEdit> edit = NewEditor();
    TceKeyStrokes* strokes = edit->Keystrokes();
    TceKeyStroke* second = strokes->Add();
    second->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Q")));
    // Ctrl+C alone is already default row 41, so setting it as a one-key shortcut is refused.
    try {
        second->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+C")));
        FAIL() << "Ctrl+C is bound already";
    } catch (const EceKeyError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Shortcut already exists"));
    }
    EXPECT_EQ(ShortCutToText(second->ShortCut()), QStringLiteral("Ctrl+Q")) << "the old keys stay";
    // With a second key the pair differs from the one-key binding.
    second->SetShortCut2(TextToShortCut(QStringLiteral("Ctrl+W")));
    // With Ctrl+W as the second key, the pair Ctrl+C, Ctrl+W is new and is accepted.
    second->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(second->Key(), 'C');
    // Clearing a shortcut is never refused.
    EXPECT_NO_THROW(second->SetShortCut2(0));
    EXPECT_EQ(second->Key2(), 0);
    // 0 is never refused as the first shortcut, even twice.
    TceKeyStroke* third = strokes->Add();
    TceKeyStroke* fourth = strokes->Add();
    EXPECT_NO_THROW(third->SetShortCut(0));
    EXPECT_NO_THROW(fourth->SetShortCut(0));
    EXPECT_EQ(fourth->ShortCut(), 0);
    // An item alone in no collection checks nothing.
    TceKeyStroke loose(nullptr);
    loose.SetShortCut(0x4043);
    EXPECT_EQ(loose.ShortCut(), 0x4043);
}

TEST(KeyStrokes, DisplayNamesShowCommandAndShortcuts)
{
    // A free-standing collection: the display names need no editor.
    TceKeyStrokes strokes;
    const struct {
        TceEditorCommand command;
        const char* shortCut;
        const char* shortCut2;
        const char* display;
    } rows[] = {
        // A first shortcut brings a blank and the second's text, even when
        // it has none.
        {ecCopy, "Ctrl+C", "", "ecCopy - Ctrl+C "},
        {ecDeleteLine, "Ctrl+K", "Ctrl+L", "ecDeleteLine - Ctrl+K Ctrl+L"},
        {ecPageDown, "PgDn", "", "ecPageDown - PgDn "},
        {ecRedo, "Shift+Alt+BkSp", "", "ecRedo - Shift+Alt+BkSp "},
        {1001, "", "", "ecUserFirst - "},
        {1017, "Ins", "", "1017 - Ins "},
    };
    // The display name is the command's name, " - ", the first shortcut's text and, when there is
    // a first shortcut, a blank and the second's text; user command 1001 shows as ecUserFirst,
    // while 1017 has no name and shows its number.
    for (const auto& r : rows) {
        TceKeyStroke* k = strokes.Add();
        k->SetCommand(r.command);
        k->SetShortCut(TextToShortCut(QString::fromLatin1(r.shortCut)));
        k->SetShortCut2(TextToShortCut(QString::fromLatin1(r.shortCut2)));
        EXPECT_EQ(k->DisplayName(), QString::fromLatin1(r.display));
    }
}

// ---- Keys to commands

// Presses a key as the form host does: key-down, then the character when
// the key still stands.
void Press(TceCustomEdit& edit, uint16_t key, TShiftState shift = {}, QChar c = QChar())
{
    // KeyDown sets key to 0 when a binding used it up, and then the character must not be sent.
    edit.KeyDown(key, shift);
    if (key != 0 && !c.isNull())
        edit.KeyPress(c);
}

// Ctrl+Q, Ctrl+W deletes the line, while Ctrl+W alone moves to the line end.
TEST(EditorKeys, TryTheTwoKeyBindingBeforeTheOneKeyOne)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("one\ntwo"), {1, 1});
    TceKeyStroke* two = edit->Keystrokes()->Add();
    two->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+Q")));
    two->SetShortCut2(TextToShortCut(QStringLiteral("Ctrl+W")));
    two->SetCommand(ecDeleteLine);
    TceKeyStroke* one = edit->Keystrokes()->Add();
    one->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+W")));
    one->SetCommand(ecLineEnd);

    // Ctrl+Q is unbound (81): remembered. Ctrl+W then completes the pair.
    EXPECT_EQ(edit->TranslateKeyCode('Q', {ssCtrl}), ecNone);
    EXPECT_EQ(edit->TranslateKeyCode('W', {ssCtrl}), ecDeleteLine);
    // A found command forgets: Ctrl+W alone is the one-key binding.
    EXPECT_EQ(edit->TranslateKeyCode('W', {ssCtrl}), ecLineEnd);

    // Through the keys: the two-key binding deletes the caret line.
    Press(*edit, 'Q', {ssCtrl});
    Press(*edit, 'W', {ssCtrl});
    EXPECT_EQ(LinesOf(*edit), QStringList({"two"}));
}

TEST(EditorKeys, RememberOnlyUnboundKeysThatCanStartASequence)
{
    // F1 then A selects all; F1 has no binding of its own, so it is remembered as a possible first
    // key.
    TOwned<TceCustomEdit> edit = NewEditor();
    TceKeyStroke* afterF1 = edit->Keystrokes()->Add();
    afterF1->SetShortCut(TextToShortCut(QStringLiteral("F1")));
    afterF1->SetShortCut2(TextToShortCut(QStringLiteral("A")));
    afterF1->SetCommand(ecSelectAll);
    const struct {
        const char* why;
        uint16_t first;
        TShiftState firstShift;
        TceEditorCommand expected;  // F1 and then A
    } rows[] = {
        {"F1 (112) right before is remembered", 0, {}, ecSelectAll},
        {"Escape (27) forgets", VK_ESCAPE, {}, ecNone},
        {"a bound key forgets", VK_LEFT, {}, ecNone},
        {"a key above 145 forgets", VK_OEM_1, {}, ecNone},
        {"another unbound key replaces it", 'Q', {ssCtrl}, ecNone},
    };
    for (const auto& r : rows) {
        // Each row presses F1, and then the row's key between F1 and A when there is one.
        edit->TranslateKeyCode(VK_F1, {});
        if (r.first)
            edit->TranslateKeyCode(r.first, r.firstShift);
        EXPECT_EQ(edit->TranslateKeyCode('A', {}), r.expected) << r.why;
        // Escape clears anything remembered, so each row starts afresh.
        edit->TranslateKeyCode(VK_ESCAPE, {});
    }
}

TEST(EditorKeys, ABoundKeyGivesNoCharacterAndUnboundKeysType)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {3, 1});
    // Every typed character arrives as ecChar through OnProcessCommand, so chars counts the
    // characters that reached the text.
    int chars = 0;
    edit->OnProcessCommand = TProcessCommandEvent::FromFunction(
        [&](TObject*, TceEditorCommand& command, QChar&, void*) { chars += command == ecChar; });
    // Enter is bound: the line breaks and the CR that follows is dropped.
    uint16_t key = VK_RETURN;
    // Enter runs ecLineBreak at the line end, which adds an empty second line.
    edit->KeyDown(key, {});
    EXPECT_EQ(key, 0) << "a bound key is used up";
    // The CR that follows is dropped because the key was used up, so it adds neither a character
    // nor a line.
    QChar cr = QLatin1Char('\r');
    edit->KeyPress(cr);
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab", ""}));
    // An unbound key clears the flag, so its character is typed.
    Press(*edit, 'X', {ssShift}, QLatin1Char('X'));
    EXPECT_EQ(chars, 1);
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab", "X"}));
    // OnKeyPress may change the character.
    edit->OnKeyPress = TKeyPressEvent::FromFunction([](TObject*, QChar& c) { c = c.toUpper(); });
    Press(*edit, 'Y', {}, QLatin1Char('y'));
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab", "XY"}));
    // OnKeyDown runs first and may take the key away from the bindings.
    edit->OnKeyDown = TKeyEvent::FromFunction([](TObject*, uint16_t& k, TShiftState) {
        if (k == VK_HOME)
            k = 0;
    });
    Press(*edit, VK_HOME);
    EXPECT_EQ(edit->CaretXY(), (TPoint{3, 2}));
}

TEST(EditorKeys, AltBackspaceUndoesWithoutABeep)
{
    // The scripted UI services replace the real ones for this scope and count the beeps.
    auto services = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices* ui = services.get();
    TUiScope scope(std::move(services));
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {3, 1});
    // Shift+C with the character c types c at the end of "ab".
    Press(*edit, 'C', {ssShift}, QLatin1Char('c'));
    EXPECT_EQ(LinesOf(*edit), QStringList({"abc"}));
    // Backspace's character (8) follows the key and must not reach the text.
    Press(*edit, VK_BACK, {ssAlt}, QChar(8));
    // Alt+Backspace is bound to undo, so typing c is undone and the 8 that follows is dropped.
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab"}));
    // Alt+Shift+Backspace is bound to redo, which brings the c back.
    Press(*edit, VK_BACK, {ssAlt, ssShift}, QChar(8));
    EXPECT_EQ(LinesOf(*edit), QStringList({"abc"}));
    // The dropped character gives no beep either.
    EXPECT_EQ(ui->BeepCount(), 0);
}

TEST(EditorKeys, TabIsTheEditorsOnlyWithWantTabsAndWithoutCtrl)
{
    TOwned<TceCustomEdit> edit = EditorWith(QStringLiteral("ab"), {1, 1});
    // WantTabs is off by default, so the editor does not claim Tab.
    EXPECT_FALSE(edit->WantsKey(VK_TAB, {}));
    uint16_t key = VK_TAB;
    edit->KeyDown(key, {});
    EXPECT_EQ(key, VK_TAB) << "left for the form, which moves the focus";
    EXPECT_EQ(LinesOf(*edit), QStringList({"ab"}));

    // With WantTabs on, the editor claims Tab and Shift+Tab but not Ctrl+Tab, and it never claims
    // Enter through WantsKey.
    edit->SetWantTabs(true);
    EXPECT_TRUE(edit->WantsKey(VK_TAB, {}));
    EXPECT_TRUE(edit->WantsKey(VK_TAB, {ssShift}));
    EXPECT_FALSE(edit->WantsKey(VK_TAB, {ssCtrl}));
    EXPECT_FALSE(edit->WantsKey(VK_RETURN, {}));
    key = VK_TAB;
    edit->KeyDown(key, {});
    EXPECT_EQ(key, 0);
    // Tab is bound to ecTab, which inserts eight blanks at column 1 here and uses up the key.
    EXPECT_EQ(LinesOf(*edit), QStringList({"        ab"})) << "Tab inserts blanks";
}

}  // namespace
}  // namespace lum
