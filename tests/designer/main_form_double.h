// A main window for the design-form tests: the abstract operations of the
// base record that they ran, nothing more.
#pragma once

#include "designer/lum_form.h"

#include <QStringList>

namespace lum::test {

class TTestMainForm : public TCustomLumForm {
public:
    using TCustomLumForm::TCustomLumForm;
    explicit TTestMainForm(TComponent* owner) : TCustomLumForm(owner, nullptr) {}

    QStringList calls;  // the abstract and empty operations, in order
    bool insertMode = false;

    void DisableFormCommands() override { calls << QStringLiteral("DisableFormCommands"); }
    void DisableCommands() override { calls << QStringLiteral("DisableCommands"); }
    void EnableFormCommands() override { calls << QStringLiteral("EnableFormCommands"); }
    void EnableCommands() override { calls << QStringLiteral("EnableCommands"); }
    bool IsInsertMode() override { return insertMode; }
    TComponent* DropPaletteComponent(TComponent*, TWinControl*, int, int) override { return nullptr; }
    void SetSpeedHints() override { calls << QStringLiteral("SetSpeedHints"); }
    void SaveConfig() override { calls << QStringLiteral("SaveConfig"); }
    void LoadConfig() override { calls << QStringLiteral("LoadConfig"); }
    void UpdatePropertyPanel() override { calls << QStringLiteral("UpdatePropertyPanel"); }
    void ClearPropertyPanel() override { calls << QStringLiteral("ClearPropertyPanel"); }
};

// A listener that keeps what it was told.
class TTestListener : public TCustomLumBasicForm {
public:
    struct TNote {
        TObject* sender;
        int kind;
        QString text;
    };
    std::vector<TNote> notes;
    void Notify(TObject* sender, int kind, const QString& text) override { notes.push_back({sender, kind, text}); }
    int Count(int kind) const
    {
        int n = 0;
        for (const TNote& note : notes)
            n += note.kind == kind;
        return n;
    }
};

}  // namespace lum::test
