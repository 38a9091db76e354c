// The edit manager's registry: which editing panel the database manager
// shows for a data set of a class. A registration stores a factory that
// makes the panel, so the panels (Qt widgets) register from the designer's
// ui library while the headless designer only looks them up and passes the
// made panels on. One registry for the program, filled at start-up.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace lum {

class TMetaClass;

// Makes a class's editing panel on parent (the manager's page), owned by
// parent and hidden until the manager shows it.
using TLumEditPanelFactory = std::function<QObject*(QObject* parent)>;

// One registration: the data-set class and its panel.
struct TLumEditInfo {
    const TMetaClass* componentClass = nullptr;
    QString panelClassName;
    TLumEditPanelFactory create;
};

// Appends the registration and puts componentClass into the class registry.
void RegisterLumEditor(const TMetaClass* componentClass, const QString& panelClassName, TLumEditPanelFactory create);
// The registration whose component class is exactly componentClass (a
// descendant finds none); nullptr when none.
const TLumEditInfo* FindLumEditor(const TMetaClass* componentClass);
// The registrations in registration order.
const std::vector<TLumEditInfo>& LumEditors();
// One panel per registration, in registration order, each made on parent.
std::vector<QObject*> CreateLumEditors(QObject* parent);
// Empties the registry (tests; the program keeps its registry to the end).
void ResetLumEditors();

}  // namespace lum
