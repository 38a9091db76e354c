// The in-place editors of the text and expression controls: each control
// names its editor class, and the editor reads and writes the control's own
// value, colour, font and alignment; without a desktop Edit shows nothing.
#include "engine/printables/expr_text.h"
#include "engine/printables/printable_editor.h"
#include "engine/printables/text_controls.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

// Each control goes onto a band of its own, named "Band" followed by the control's name. The
// control is created with the form as its owner argument, and the test never deletes it.
class TextEditorsTest : public ModelTest {
protected:
    template <class T>
    T* Add(const QString& name)
    {
        auto* control = new T(form_.Get());
        control->SetName(name);
        control->SetParent(AddBand(QStringLiteral("Band") + name));
        return control;
    }
};

// Compares each control's GetEditorClass with the metaclass it should name. A memo gets the base
// TQRPrintableEditor and not a label editor.
TEST_F(TextEditorsTest, EachTextControlNamesItsEditor)
{
    struct TCase {
        const char* sentence;
        TQRPrintable* control;
        const TMetaClass* editor;
    };
    const TCase cases[] = {
        {"a label", Add<TQRLabel>(QStringLiteral("Label1")), TQRLabelEditor::StaticClass()},
        {"an expression", Add<TQRExpr>(QStringLiteral("Expr1")), TQRExprEditor::StaticClass()},
        {"a memo keeps the base", Add<TQRMemo>(QStringLiteral("Memo1")), TQRPrintableEditor::StaticClass()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.control->GetEditorClass(), c.editor) << c.sentence;
    // This inheritance is what lets the value test below reach an expression editor through a
    // TQRLabelEditor pointer.
    EXPECT_TRUE(TQRExprEditor::StaticClass()->InheritsFrom(TQRLabelEditor::StaticClass()));
}

TEST_F(TextEditorsTest, EditorsDescribeTheirControls)
{
    auto* label = Add<TQRLabel>(QStringLiteral("Label1"));
    auto* expr = Add<TQRExpr>(QStringLiteral("Expr1"));
    // The editors are built straight on the control pointers, with no designer in between.
    TQRLabelEditor labelEditor(label);
    TQRExprEditor exprEditor(expr);
    struct TCase {
        TQRPrintableEditor* editor;
        const TMetaClass* printableClass;
        const char* glyph;
        const char* name;
    };
    const TCase cases[] = {
        {&labelEditor, TQRLabel::StaticClass(), "QRLABEL", "Text Control"},
        {&exprEditor, TQRExpr::StaticClass(), "QREXPR", "Expression Control"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.editor->GetPrintableClass(), c.printableClass) << c.name;
        EXPECT_EQ(c.editor->GetGlyphResName(), QLatin1String(c.glyph)) << c.name;
        EXPECT_EQ(c.editor->GetControlName(), QLatin1String(c.name)) << c.name;
    }
}

TEST_F(TextEditorsTest, EditorsReadAndWriteTheControlsOwnValues)
{
    auto* label = Add<TQRLabel>(QStringLiteral("Label1"));
    auto* expr = Add<TQRExpr>(QStringLiteral("Expr1"));
    TQRLabelEditor labelEditor(label);
    TQRExprEditor exprEditor(expr);

    labelEditor.SetValue(QStringLiteral("Total"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Total"));
    EXPECT_EQ(labelEditor.GetValue(), QStringLiteral("Total"));
    exprEditor.SetValue(QStringLiteral("1+1"));
    EXPECT_EQ(expr->Expression(), QStringLiteral("1+1"));
    EXPECT_EQ(exprEditor.GetValue(), QStringLiteral("1+1"));
    // The expression editor's SetValue writes the Expression, and the design caption is expected
    // to change with it.
    EXPECT_EQ(expr->Caption(), QStringLiteral("1+1")) << "the design caption follows the expression";

    // Both editors get the same colour, alignment and font checks through the label editor type.
    // The static_cast holds because TQRExprEditor inherits from TQRLabelEditor, as the previous
    // test asserts.
    for (TQRLabelEditor* editor : {&labelEditor, static_cast<TQRLabelEditor*>(&exprEditor)}) {
        TQRPrintable* control = editor->Control();
        editor->SetColor(clYellow);
        EXPECT_EQ(control->Color(), clYellow);
        EXPECT_EQ(editor->GetColor(), clYellow);
        editor->SetAlignment(taRightJustify);
        EXPECT_EQ(control->Alignment(), taRightJustify);
        EXPECT_EQ(editor->GetAlignment(), taRightJustify);
        TFont font;
        font.SetName(QStringLiteral("Courier New"));
        font.SetSize(14);
        editor->SetFont(&font);
        EXPECT_EQ(control->Font()->Name(), QStringLiteral("Courier New"));
        // GetFont hands back the control's own font object and not the local TFont that was passed
        // in, so the pointers compare equal.
        EXPECT_EQ(editor->GetFont(), control->Font());
    }
}

TEST_F(TextEditorsTest, EditWithoutTheDesktopShowsNothing)
{
    // While this override is in scope the settings dialog hook is null, so Edit shows nothing and
    // returns false.
    TScopedOverride<TQRLabelSettingsDialog> none(QRLabelSettingsDialog(), nullptr);
    auto* label = Add<TQRLabel>(QStringLiteral("Label1"));
    TQRLabelEditor editor(label);
    EXPECT_FALSE(editor.Edit());

    int shown = 0;
    // A second override in the same scope counts its calls and returns true only when it is given
    // this editor. Edit returning true with a count of 1 shows the editor passes itself to the
    // dialog exactly once.
    TScopedOverride<TQRLabelSettingsDialog> counting(QRLabelSettingsDialog(), [&](TQRLabelEditor& e) {
        ++shown;
        return &e == &editor;
    });
    EXPECT_TRUE(editor.Edit());
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace lum
