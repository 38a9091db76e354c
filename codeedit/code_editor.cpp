/*
 * Keeps one program-wide editor class that CreateCodeEditor instantiates for an owner. That class
 * is the plain memo at first, and SetCodeEditorClass can replace it only with a class that
 * descends from TWinControl. QueryCodeEditor finds a component's ICodeEditor side by a dynamic
 * cast.
 */
#include "codeedit/code_editor.h"

namespace lum {

LUM_REGISTER(TLumStandardMemo)

namespace {

const TMetaClass*& EditorClass()
{
    // A function-local static gives the default on first use; returning a reference lets
    // SetCodeEditorClass overwrite it.
    static const TMetaClass* meta = TLumStandardMemo::StaticClass();
    return meta;
}

}  // namespace

ICodeEditor* QueryCodeEditor(TComponent* component) { return dynamic_cast<ICodeEditor*>(component); }

const TMetaClass* CodeEditorClass() { return EditorClass(); }

void detail::SetCodeEditorClass(const TMetaClass* meta)
{
    if (meta && meta->InheritsFrom(TWinControl::StaticClass()))
        EditorClass() = meta;
}

TWinControl* CreateCodeEditor(TComponent* owner)
{
    TObject* made = CodeEditorClass()->Create(owner);
    auto* editor = dynamic_cast<TWinControl*>(made);
    // An object that is no TWinControl and has no owner is deleted here; nullptr is returned
    // either way.
    if (!editor && made && !owner)
        delete made;
    return editor;
}

TLumStandardMemo::TLumStandardMemo(TComponent* owner) : TMemo(owner)
{
    SetScrollBars(ssBoth);
    SetWordWrap(false);
}

QString TLumStandardMemo::GetText() const
{
    // Every line followed by CR LF, as the lines' text always reads.
    QString text;
    for (int i = 0; i < Lines()->Count(); ++i)
        text += Lines()->Get(i) + QStringLiteral("\r\n");
    return text;
}

void TLumStandardMemo::SetText(const QString& value) { Lines()->SetText(value); }

}  // namespace lum
