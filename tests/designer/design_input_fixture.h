// A design form on the screen (offscreen) with the designer as its hook and
// a main window that arms the palette, lends its popup menu and counts its
// property-panel updates: input is synthesized on the surface that shows the
// report, keys on the form's host.
#pragma once

#include "designer/design_settings.h"
#include "designer/designer.h"
#include "designer/lum_form.h"
#include "designer/ui/lum_design.h"
#include "designer_fixture.h"
#include "engine/model/bands.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/menus.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/scoped_override.h"
#include "shell/command_scheme.h"

#include <functional>
#include <vector>

namespace lum::test {

class TInputMainForm : public TCustomLumForm {
public:
    TInputMainForm() : TCustomLumForm(nullptr, std::make_unique<TLumDesigner>()) {}

    void DisableFormCommands() override {}
    void DisableCommands() override {}
    void EnableFormCommands() override {}
    void EnableCommands() override {}
    void SetSpeedHints() override {}
    bool IsInsertMode() override { return insertClass != nullptr; }
    // A new control of the armed class at (x, y) in parent; the palette is
    // disarmed, as the component bar does.
    TComponent* DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y) override;
    TPopupMenu* GetDesignPopupMenu() override { return withMenu ? menu : nullptr; }
    void UpdatePropertyPanel() override { ++panelUpdates; }

    const TMetaClass* insertClass = nullptr;
    bool withMenu = false;
    TPopupMenu* menu = new TPopupMenu(this);
    int panelUpdates = 0;
    std::vector<std::tuple<TComponent*, TWinControl*, int, int>> drops;
};

class TNoteListener : public TCustomLumBasicForm {
public:
    struct TNote {
        TObject* sender;
        int kind;
        QString text;
    };
    std::vector<TNote> notes;
    void Notify(TObject* sender, int kind, const QString& text) override { notes.push_back({sender, kind, text}); }
};

class DesignInputTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Labels "First" (40,10 100x20) and "Second" (200,10 80x20) on the detail
    // band "Detail" of the design form's report.
    TQRLabel* Label(const QString& name, int left, int top, int width, int height);
    TLumDesigner& Designer() const { return *static_cast<TLumDesigner*>(main_->Designer2()); }

    // The widget that shows the report, and a point of a control on it.
    QWidget* Surface() const;
    QPoint At(const TControl* control, int x, int y) const;
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton);
    void MoveTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton);
    // Press, moves in steps of at most 2 pixels, release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    std::vector<QString> Selected() const;

    // Pop-up menus show through the scripted user.
    TScopedOverride<TPopupPresenter> presenter_{PopupPresenter(), UiServicesPopupPresenter()};
    TInputMainForm* main_ = nullptr;
    TNoteListener listener_;
    TfrmLumDesign* design_ = nullptr;
    TQRBand* detail_ = nullptr;
    TQRLabel* a_ = nullptr;
    TQRLabel* b_ = nullptr;
    TFormHost* host_ = nullptr;
    // Settings put back after each test.
    bool keepInParent_ = true;
    bool gridOn_ = false;
    int gridX_ = 10;
    int gridY_ = 10;
};

}  // namespace lum::test
