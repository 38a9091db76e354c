// The Qt side of the edit manager: a panel class registers for a data-set
// class here, and the registry's factory makes it hidden on the manager's
// page, filling the page once shown.
#pragma once

#include "designer/edit_manager.h"

#include <QWidget>

namespace lum {

// Puts a made panel on its page: hidden, filling the page when shown.
QObject* PlaceLumEditPanel(QWidget* panel);

// Makes one panel per registration on page (hidden, filling the page when
// shown) and appends each to list, in registration order.
void CreateLumEditors(QWidget* page, TLumList& list);

// TPanel is a QWidget taking its parent widget.
template <class TPanel>
void RegisterLumEditPanel(const TMetaClass* componentClass, const QString& panelClassName)
{
    RegisterLumEditor(componentClass, panelClassName,
                      [](QObject* parent) { return PlaceLumEditPanel(new TPanel(qobject_cast<QWidget*>(parent))); });
}

}  // namespace lum
