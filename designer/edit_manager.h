// The edit manager's registry: which editing panel the database manager
// shows for a data set of a class. A registration stores a factory that
// makes the panel, so the panels (Qt widgets) register from the designer's
// ui library while the headless designer only looks them up and passes the
// made panels on. One registry for the program, filled at start-up.
#pragma once

#include "framework/core/component.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace lum {

class TMetaClass;
class TStrings;

// Makes a class's editing panel on parent (the manager's page), owned by
// parent and hidden until the manager shows it.
using TLumEditPanelFactory = std::function<QObject*(QObject* parent)>;

// One registration: the data-set class and its panel. An object, so a name
// list can carry it.
class TLumEditInfo : public TObject {
public:
    TLumEditInfo(const TMetaClass* component, QString panelName, TLumEditPanelFactory factory)
        : componentClass(component), panelClassName(std::move(panelName)), create(std::move(factory))
    {}
    const TMetaClass* componentClass = nullptr;
    QString panelClassName;
    TLumEditPanelFactory create;
};

// The program's registrations in registration order; it frees them with
// itself. It lives as long as the program, so start-up registers once.
class TLumEditManager {
public:
    static TLumEditManager& Instance();

    void Register(const TMetaClass* componentClass, const QString& panelClassName, TLumEditPanelFactory create);
    const TLumEditInfo* Find(const TMetaClass* componentClass) const;
    int Count() const { return static_cast<int>(items_.size()); }
    const TLumEditInfo& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TLumEditInfo>> items_;
};

// Appends the registration and puts componentClass into the class registry.
void RegisterLumEditor(const TMetaClass* componentClass, const QString& panelClassName, TLumEditPanelFactory create);
// The registration whose component class is exactly componentClass (a
// descendant finds none); nullptr when none.
const TLumEditInfo* FindLumEditor(const TMetaClass* componentClass);
// Clears list, then adds per registration its component class name with the
// registration as object.
void GetLumEditorClassNames(TStrings* list);
// One panel per registration, in registration order, each made on parent.
std::vector<QObject*> CreateLumEditors(QObject* parent);
// Empties the registry (tests; the program keeps its registry to the end).
void ResetLumEditors();

// Entries that each carry a component: the manager's panels with the data
// set each one edits.
class TLumList {
public:
    struct TEntry {
        QObject* item = nullptr;
        TWeak<TComponent> component;
    };
    void Add(QObject* item, TComponent* component = nullptr) { entries_.push_back({item, component}); }
    int Count() const { return static_cast<int>(entries_.size()); }
    QObject* Items(int index) const { return entries_.at(static_cast<size_t>(index)).item; }
    TComponent* Components(int index) const { return entries_.at(static_cast<size_t>(index)).component.Get(); }
    void SetComponent(int index, TComponent* component)
    {
        entries_.at(static_cast<size_t>(index)).component = component;
    }
    // The position of the entry carrying component; -1 when none does.
    int IndexOf(const TComponent* component) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<TEntry> entries_;
};

}  // namespace lum
