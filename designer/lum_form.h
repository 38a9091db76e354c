// The form family of the designer. TCustomLumBasicForm is what every form of
// it can be told (Notify); TCustomLumForm is the base of the main window: it
// holds the one designer object, the open design forms, the listeners, the
// three recent-file lists and the speed-bar command catalogue, and gives the
// designer its route to the main window. It is widget-free: the desktop's
// main window derives from it and supplies the abstract operations.
//
// There is one main window at a time (LumMainForm); every designer
// operation that asks the main window for something does nothing without it.
#pragma once

#include "designer/recent_files.h"
#include "framework/controls/form.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace lum {

class TCustomLumDesignForm;
class TLumDataModule;
class TImageList;
class TPopupMenu;
class TLumPropEditor;
class TSpeedButtonItem;

// What Notify is told (sender, text):
inline constexpr int kNotifyInsert = 0;        // a component was inserted into a design form (it; "")
inline constexpr int kNotifyRemove = 1;        // a component was removed from a design form (it; "")
inline constexpr int kNotifyRename = 2;        // a component of a design form was renamed (it; the new name)
inline constexpr int kNotifyActiveForm = 3;    // the active design form changed (it or nullptr; "")
inline constexpr int kNotifyReportLoaded = 4;  // a report finished loading (the design form; "")

// A mixin, not a form of its own: the design form is a report form and the
// main window a plain form, and both are told the same news.
class TCustomLumBasicForm {
public:
    virtual ~TCustomLumBasicForm() = default;
    virtual void Notify(TObject* sender, int kind, const QString& text) = 0;
};

// A command of the main window as a speed button borrows it.
struct TLumCommandInfo {
    int tag = 0;
    TNotifyEvent onClick;
    bool enabled = false;
};

// One category of the speed-bar command catalogue: a top menu's caption
// without "&" and its commands as (caption, item).
struct TSpeedBarCategory {
    QString name;
    std::vector<std::pair<QString, TSpeedButtonItem*>> commands;
};

class TCustomLumForm : public TForm, public TCustomLumBasicForm {
    LUM_OBJECT(TCustomLumForm, TForm)
public:
    // Becomes the main window (LumMainForm) and holds designer, which may be
    // nullptr (a main window without design input, tests).
    TCustomLumForm(TComponent* owner, std::unique_ptr<IQRDesigner2> designer);
    ~TCustomLumForm() override;

    // Relays to every listener in registration order.
    void Notify(TObject* sender, int kind, const QString& text) override;

    // Operations in the order the main window's table gives them.
    virtual bool Modified();
    virtual void LoadSpeedBars() {}
    virtual void SaveSpeedBars() {}
    virtual void SaveConfig() {}
    virtual void LoadConfig() {}
    // The main window's View menu (a desktop menu); nullptr in the base.
    virtual QObject* GetViewMenu() { return nullptr; }
    virtual void UpdateCaption();
    virtual void BuildComponentBar() {}
    // The open design form or loaded data module of a file (canonical
    // absolute paths compared); nullptr when none, or when the design form
    // found is closing.
    virtual TComponent* FindDesignForm(const QString& fileName);
    virtual void DisableFormCommands() = 0;
    virtual void DisableCommands() = 0;
    virtual void EnableFormCommands() = 0;
    virtual void EnableCommands() = 0;
    virtual void AddDesignForm(TCustomLumDesignForm* form);
    virtual void RemoveDesignForm(TCustomLumDesignForm* form);
    virtual void AddListener(TCustomLumBasicForm* listener);
    virtual void RemoveListener(TCustomLumBasicForm* listener);
    virtual void SetActiveDesignForm(TCustomLumDesignForm* form);
    // nullptr: the active design form.
    virtual void SetCurrentRoot(TComponent* root);
    // True while a palette class is chosen.
    virtual bool IsInsertMode() = 0;
    // An instance of the chosen palette class at (x, y) in parent, owned by
    // owner; nullptr when none was made.
    virtual TComponent* DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y) = 0;
    virtual void UpdatePropertyPanel();
    virtual void ClearPropertyPanel();
    // A key typed on a design form that starts a value: the property
    // panel's first edit box (depth first) gets the focus and the key, as a
    // posted key press, then the main window gets the focus. False, with
    // nothing moved, when there is no such edit box (and in the base, which
    // has no panel).
    virtual bool HandKeyToPropertyPanel(uint16_t key, TShiftState shift) { return false; }
    // A property editor's value goes to the active form's selection.
    virtual void ApplyToSelection(TLumPropEditor* editor);
    // Puts name on top of list kind, or takes it out (remove): the list
    // rule of TRecentFiles.
    virtual void AddRecentFile(int kind, bool remove, const QString& name);
    virtual void UpdateEditMenu() {}
    virtual void SelFirst();
    virtual TControl* SelNext();
    // The design form's right-click menu; the designer puts the verbs of the
    // clicked control's editor on top for the while.
    virtual TPopupMenu* GetDesignPopupMenu() { return nullptr; }
    virtual TPopupMenu* GetSpeedBarPopupMenu() { return nullptr; }
    virtual TImageList* GetSpeedBarImages() { return nullptr; }
    // The control the speed bars dock into (a desktop widget); nullptr in
    // the base.
    virtual QObject* GetSpeedBarDockParent() { return nullptr; }
    // The command whose number is command: its Tag, click and enabled state.
    virtual TLumCommandInfo FindCommand(int command) { return {}; }
    virtual void SetSpeedHints() = 0;

    // A data module changed: every open design form linked to it drops its
    // collected fields and is marked modified.
    void NotifyDataModule(TLumDataModule* module);

    IQRDesigner2* Designer2() const { return designer_.get(); }
    const std::vector<TCustomLumDesignForm*>& DesignForms() const { return designForms_; }
    TCustomLumDesignForm* ActiveDesignForm() const { return activeForm_; }
    TComponent* CurrentRoot() const { return currentRoot_.Get(); }
    const std::vector<TCustomLumBasicForm*>& Listeners() const { return listeners_; }
    // The three recent-file lists (kind 0 the reports); the configuration
    // reads and writes them here.
    TRecentFiles& RecentLists() { return recent_; }
    // Out-of-range kinds give an empty list.
    QStringList RecentFiles(int kind) const { return recent_.List(kind); }
    void SetRecentFiles(int kind, const QStringList& names) { recent_.SetList(kind, names); }

    // The control last right-clicked in a design form.
    TControl* PopupControl() const { return popupControl_.Get(); }
    void SetPopupControl(TControl* control) { popupControl_ = control; }

    // The speed-bar command catalogue, for the speed-bar editor.
    const std::vector<TSpeedBarCategory>& SpeedBarCatalogue() const { return catalogue_; }
    // Files item under the category (made on first use).
    void AddSpeedBarCommand(const QString& category, TSpeedButtonItem* item);
    // Frees every item and empties the catalogue.
    void ClearSpeedBarCatalogue();

    // SaveConfig, once; the destructor cannot call it (no virtual work
    // there), so whoever ends the main window calls this first.
    void Shutdown();

protected:
    void Activate() override;
    // Frees the catalogue's items while the form still stands.
    void BeforeDestruction() override;

private:
    bool firstActivation_ = true;
    bool shutDown_ = false;
    std::unique_ptr<IQRDesigner2> designer_;
    std::vector<TCustomLumDesignForm*> designForms_;  // each removes itself as it goes
    std::vector<TCustomLumBasicForm*> listeners_;     // each removes itself as it goes
    TRecentFiles recent_;
    TCustomLumDesignForm* activeForm_ = nullptr;
    TWeak<TComponent> currentRoot_;
    TWeak<TControl> popupControl_;
    std::vector<TSpeedBarCategory> catalogue_;
};

// The main window; nullptr before one is made and after it is gone.
TCustomLumForm* LumMainForm();

// Whether two names are one file: equal canonical absolute paths (links of
// an existing file followed). Never true for an empty name.
bool SamePath(const QString& a, const QString& b);

}  // namespace lum
