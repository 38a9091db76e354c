/*
 * Keeps one process-wide registry of editors keyed "Class.Property" and shows the ones registered
 * for a component's class on a panel. ShowPropEditors moves the matching editors onto the panel in
 * wrapping rows and sends editors back to their home parents when the shown class changes. It
 * remembers the component in LastShown, so showing the same one again only refills the editors
 * through CompToEd under a TFillingScope. While filling, Change stays silent and EdToComp only
 * beeps. ApplyEditorToSelection goes the other way, from one editor to the form's selected
 * controls.
 */
#include "designer/ui/prop_editor.h"

#include "designer/design_form.h"
#include "framework/controls/control.h"
#include "framework/core/component.h"
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

namespace {

// A function-local static is built at first use, so registering from other static initialisers
// does not depend on their order.
std::vector<TPropEditorEntry>& Registry()
{
    static std::vector<TPropEditorEntry> registry;
    return registry;
}

TWeak<TComponent>& LastShown()
{
    static TWeak<TComponent> last;
    return last;
}

QString ClassPart(const QString& key)
{
    // The split is at the first dot: "A.B.C" gives class "A" and property "B.C"; a key without a
    // dot is all class and has an empty property.
    const qsizetype dot = key.indexOf(u'.');
    return dot < 0 ? key : key.left(dot);
}

QString PropertyPart(const QString& key)
{
    const qsizetype dot = key.indexOf(u'.');
    return dot < 0 ? QString() : key.mid(dot + 1);
}

bool SameClass(const QString& key, const TComponent* component)
{
    // The match is by class name, ignoring case.
    return component && ClassPart(key).compare(component->ClassName(), Qt::CaseInsensitive) == 0;
}

// The editors standing on panel, in child order.
std::vector<TLumPropEditor*> EditorsOn(QWidget* panel)
{
    std::vector<TLumPropEditor*> editors;
    for (QObject* child : panel->children())
        if (auto* editor = qobject_cast<TLumPropEditor*>(child))
            editors.push_back(editor);
    return editors;
}

}  // namespace

// Sets an editor's Filling for a scope, cleared also when an exception passes.
class TFillingScope {
public:
    // The QPointer lets the destructor skip an editor that was destroyed inside the scope.
    explicit TFillingScope(TLumPropEditor* editor) : editor_(editor) { editor_->filling_ = true; }
    ~TFillingScope()
    {
        if (editor_)
            editor_->filling_ = false;
    }
    TFillingScope(const TFillingScope&) = delete;
    TFillingScope& operator=(const TFillingScope&) = delete;

private:
    QPointer<TLumPropEditor> editor_;
};

TLumPropEditor::TLumPropEditor(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(width(), kDefaultHeight);
}

void TLumPropEditor::CompToEd(TComponent* component, const QString& property)
{
    if (OnCompToEd)
        OnCompToEd(this, component, property);
}

void TLumPropEditor::EdToComp(TComponent* component, const QString& property)
{
    // While filling, a write into the component would send back the value just loaded, so the call
    // only beeps.
    if (filling_ || !OnEdToComp) {
        Ui().Beep();
        return;
    }
    OnEdToComp(this, component, property);
}

void TLumPropEditor::Change()
{
    if (!filling_ && onChanged_)
        onChanged_(this);
}

const std::vector<TPropEditorEntry>& PropEditorRegistry() { return Registry(); }

void RegisterPropEditor(const QString& className, const QString& propertyName, TLumPropEditor* editor)
{
    // Entries are appended and never replaced: a duplicate key stays, and lookups take the first
    // match.
    Registry().push_back({className + u'.' + propertyName, editor});
}

void RegisterPropEditor(const TMetaClass* componentClass, const QString& propertyName, TLumPropEditor* editor)
{
    if (componentClass)
        RegisterPropEditor(componentClass->ClassName(), propertyName, editor);
}

void RegisterPropEditors(const QString& className, std::initializer_list<TLumPropEditor*> editors)
{
    for (TLumPropEditor* editor : editors)
        if (editor)
            RegisterPropEditor(className, editor->DefProperty(), editor);
}

void RegisterPropEditors(const TMetaClass* componentClass, std::initializer_list<TLumPropEditor*> editors)
{
    if (componentClass)
        RegisterPropEditors(componentClass->ClassName(), editors);
}

void UnregisterPropEditors(const QObject* home)
{
    // Also drops entries whose editor is gone; an editor with no recorded home parent is judged by
    // its current parent.
    std::erase_if(Registry(), [home](const TPropEditorEntry& entry) {
        if (!entry.editor)
            return true;
        const TLumPropEditor* editor = entry.editor;
        const QObject* homeParent = editor->HomeParent() ? editor->HomeParent() : editor->parent();
        return homeParent == home;
    });
}

bool FindEditorProperty(const TComponent* component, const TLumPropEditor* editor, QString& property)
{
    if (!component || !editor)
        return false;
    for (const TPropEditorEntry& entry : Registry()) {
        if (entry.editor == editor && SameClass(entry.key, component)) {
            property = PropertyPart(entry.key);
            return true;
        }
    }
    return false;
}

TComponent* LastShownComponent() { return LastShown().Get(); }

void ShowPropEditors(TComponent* component, QWidget* panel, const TPropChangeProc& change)
{
    TComponent* last = LastShown().Get();
    // A null component always clears; the same component again skips the layout and goes straight
    // to the refill.
    if (component != last || !component) {
        // Editors go back home only when the class changes or either side is null; with the same
        // class they stay on the panel and are placed again.
        const bool classChanged = !component || !last || component->ClassType() != last->ClassType();
        if (panel && classChanged) {
            const std::vector<TLumPropEditor*> editors = EditorsOn(panel);
            for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
                TLumPropEditor* editor = *it;
                // An editor never placed has no recorded home and stays where it is; its change
                // callback is cleared either way.
                if (editor->homeParent_)
                    editor->setParent(editor->homeParent_);
                editor->onChanged_ = nullptr;
            }
        }
        if (!component) {
            LastShown() = nullptr;
            return;
        }
        if (panel) {
            int x = 2;
            int y = 2;
            int rowHeight = 0;
            int bottom = 0;
            bool placed = false;
            for (const TPropEditorEntry& entry : Registry()) {
                TLumPropEditor* editor = entry.editor;
                if (!editor || !SameClass(entry.key, component))
                    continue;
                editor->onChanged_ = change;
                // The first placement records the home parent that later class changes return the
                // editor to.
                if (!editor->homeParent_)
                    editor->homeParent_ = editor->parentWidget();
                {
                    TFillingScope filling(editor);
                    editor->setParent(panel);
                }
                editor->move(x, y);
                x += editor->width();
                // A row wraps only once it holds an editor. Example: panel width 200 and editors
                // 120 wide; the first ends at 122, the second would end at 242, so it moves to x
                // 2, one pixel below the row.
                if (x > panel->width() && rowHeight > 0) {
                    // The row it leaves is measured without it: a taller
                    // editor that starts a new row leaves no gap above.
                    y += rowHeight + 1;
                    editor->move(2, y);
                    x = 2 + editor->width();
                    rowHeight = editor->height();
                } else {
                    rowHeight = std::max(rowHeight, editor->height());
                }
                // The panel grows to each editor's bottom plus 2.
                if (editor->y() + editor->height() > panel->height())
                    panel->resize(panel->width(), editor->y() + editor->height() + 2);
                editor->show();
                placed = true;
            }
            // The greatest bottom of the editors now on the panel.
            for (TLumPropEditor* editor : EditorsOn(panel))
                bottom = std::max(bottom, editor->y() + editor->height());
            // Here the panel can only shrink: to the lowest editor's bottom plus 2, or to 2 when
            // none was placed.
            const int fitted = placed ? bottom + 2 : 2;
            if (fitted < panel->height())
                panel->resize(panel->width(), fitted);
        }
    }
    // Remembered even without a panel, so the next call with this component skips the layout.
    LastShown() = component;
    if (!panel)
        return;
    // Refills every editor on the panel that is registered for the component's class.
    for (TLumPropEditor* editor : EditorsOn(panel)) {
        TFillingScope filling(editor);
        QString property;
        if (FindEditorProperty(component, editor, property))
            editor->CompToEd(component, property);
    }
}

void ApplyEditorToSelection(TCustomLumDesignForm* form, TLumPropEditor* editor)
{
    if (!form || !editor)
        return;
    // The lock brackets the loop; the catch unlocks and refreshes the handles before rethrowing,
    // so the count stays paired.
    form->IncLockCount();
    try {
        form->SelFirst();
        form->Modified();
        while (TControl* control = form->SelNext()) {
            QString property;
            // A class the editor is not registered for is passed over.
            if (!FindEditorProperty(control, editor, property))
                continue;
            editor->EdToComp(control, property);
            // A single-edit editor stops after the first control it applies to.
            if (!editor->MultiEdit())
                break;
        }
    } catch (...) {
        form->DecLockCount();
        form->RefreshHandles();
        throw;
    }
    form->DecLockCount();
    form->RefreshHandles();
}

TLumPropEditor* PropEditorOf(QObject* widget)
{
    // Starts at the widget itself and climbs the parents to the nearest editor.
    for (QObject* at = widget; at; at = at->parent())
        if (auto* editor = qobject_cast<TLumPropEditor*>(at))
            return editor;
    return nullptr;
}

TObject* GetObjectPropOf(const TComponent* component, const QString& property)
{
    return GetObjectProp(component, property);
}

bool TryProperty(const std::function<void()>& action)
{
    // Only the two property errors turn into false; any other exception passes through.
    try {
        action();
        return true;
    } catch (const EPropertyError&) {
    } catch (const EPropertyConvertError&) {
    }
    return false;
}

}  // namespace lum
