// TLumPropEditor: a small panel that edits one property (or one aspect of
// one) of the selected printable or band, and the program-wide registry that
// names the editors of each class under "Class.Property" keys. The editors
// live on their home forms (the inspector and the large property window);
// the main window borrows those of the selected component's class onto its
// property panel, fills them from the component, and sends each change of an
// editor to the selection.
//
// State: an editor is Filling while it is re-parented onto a panel and while
// its component-to-editor handler runs; widget changes then are neither
// written back nor beeped. OnChanged is set while the editor stands on a
// borrowing panel (AssignedChanged) and cleared when it goes home.
#pragma once

#include "framework/core/object.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace lum {

class TComponent;
class TCustomLumDesignForm;
class TMetaClass;
class TLumPropEditor;

// A transfer between a component and an editor: (editor, component, the
// property name the registry gives).
using TLumCompSet = std::function<void(TLumPropEditor* editor, TComponent* component, const QString& property)>;
// Told that an editor's widgets changed (the borrowing main window).
using TPropChangeProc = std::function<void(TLumPropEditor* editor)>;

class TLumPropEditor : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 23;
    // The home forms' sizes: a button, and editors of one button, one list
    // and one edit.
    static constexpr int kButtonSize = 23;
    static constexpr int kOneButtonWidth = 27;
    static constexpr int kListWidth = 127;
    static constexpr int kEditWidth = 125;

    explicit TLumPropEditor(QWidget* parent = nullptr);

    TLumCompSet OnCompToEd;
    TLumCompSet OnEdToComp;

    const QString& DefProperty() const { return defProperty_; }
    void SetDefProperty(const QString& v) { defProperty_ = v; }
    // False: a change reaches the first selected component only.
    bool MultiEdit() const { return multiEdit_; }
    void SetMultiEdit(bool v) { multiEdit_ = v; }
    // The property a transfer is about: the one the registry gave, else
    // DefProperty.
    QString PropertyName(const QString& given) const { return given.isEmpty() ? defProperty_ : given; }
    // Whether a borrowing panel listens to the editor.
    bool AssignedChanged() const { return static_cast<bool>(onChanged_); }

    // Where the editor stood before it was first borrowed (nullptr until).
    QWidget* HomeParent() const { return homeParent_; }
    bool Filling() const { return filling_; }

    // Runs OnCompToEd when set.
    void CompToEd(TComponent* component, const QString& property);
    // Beeps and does nothing while Filling or without OnEdToComp.
    void EdToComp(TComponent* component, const QString& property);
    // A widget of the editor changed: tells the listener unless Filling.
    void Change();

private:
    friend void ShowPropEditors(TComponent*, QWidget*, const TPropChangeProc&);
    friend class TFillingScope;

    QString defProperty_;
    bool multiEdit_ = true;
    QPointer<QWidget> homeParent_;
    TPropChangeProc onChanged_;
    bool filling_ = false;
};

// One registry entry: "Class.Property" (or "Class") and its editor.
struct TPropEditorEntry {
    QString key;
    QPointer<TLumPropEditor> editor;
};

// The registry in registration order, duplicates kept.
const std::vector<TPropEditorEntry>& PropEditorRegistry();

// Appends "Class.Property" for editor. The class may be given by name for
// classes that register their streaming elsewhere.
void RegisterPropEditor(const TMetaClass* componentClass, const QString& propertyName, TLumPropEditor* editor);
void RegisterPropEditor(const QString& className, const QString& propertyName, TLumPropEditor* editor);
// Each editor under its DefProperty, in the order given.
void RegisterPropEditors(const TMetaClass* componentClass, std::initializer_list<TLumPropEditor*> editors);
void RegisterPropEditors(const QString& className, std::initializer_list<TLumPropEditor*> editors);
// Takes out every entry of an editor that home holds (its home form goes).
void UnregisterPropEditors(const QObject* home);

// The first entry of editor whose class part is component's class name (any
// case): property becomes the text after the first "." (empty without one).
// False, property untouched, when there is none.
bool FindEditorProperty(const TComponent* component, const TLumPropEditor* editor, QString& property);

// Shows the editors of component's class on panel, filled from component;
// nullptr takes them off. change is what each editor tells on a change.
void ShowPropEditors(TComponent* component, QWidget* panel, const TPropChangeProc& change);
// The component last shown; nullptr once it is freed.
TComponent* LastShownComponent();

// A change of editor goes to the selection of form: under the form's update
// lock, the form marked modified, each selected component of a class the
// editor is registered for takes it (the first only without MultiEdit);
// then the grab handles follow.
void ApplyEditorToSelection(TCustomLumDesignForm* form, TLumPropEditor* editor);

// The editor that holds widget (walking up its parents); nullptr when none.
TLumPropEditor* PropEditorOf(QObject* widget);

// Runs action and swallows only the failure of a missing or unsuitable
// property (anything else still reaches the error display); true when it
// ran through.
bool TryProperty(const std::function<void()>& action);
// GetObjectProp, for ObjectOf.
TObject* GetObjectPropOf(const TComponent* component, const QString& property);

// The object property of component as a T; nullptr when it is empty, of
// another class, or missing.
template <class T>
T* ObjectOf(const TComponent* component, const QString& property)
{
    T* object = nullptr;
    TryProperty([&] { object = ObjectCast<T>(GetObjectPropOf(component, property)); });
    return object;
}

}  // namespace lum
