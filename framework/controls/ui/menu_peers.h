// The Qt side of the menu components: a TMainMenu shown as a QMenuBar and a
// TPopupMenu as a QMenu, one QAction an item, following every change of the
// components. Choosing an action clicks its item.
#pragma once

#include "framework/controls/menus.h"

#include <QKeySequence>
#include <QPointer>

#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace lum {

// The Qt key sequence of a shortcut; empty for none or a key Qt lacks.
QKeySequence KeySequenceOf(TShortCut shortCut);

// Mirrors a menu's items into a QMenuBar or a QMenu. The mirror goes with
// the menu (it stops following it then) or when destroyed.
class TMenuMirror {
public:
    TMenuMirror(TMenu* menu, QMenuBar* bar);
    TMenuMirror(TMenu* menu, QMenu* popup);
    ~TMenuMirror();
    TMenuMirror(const TMenuMirror&) = delete;
    TMenuMirror& operator=(const TMenuMirror&) = delete;

    // The action of an item; nullptr for one not shown.
    QAction* ActionOf(const TMenuItem* item) const;
    // Builds every action anew (done on every change of the items).
    void Rebuild();

private:
    void Listen();
    void Changed(TMenuItem* item, bool structure);
    void Fill(QWidget* target, TMenuItem* parent);
    void Apply(QAction* action, const TMenuItem* item) const;

    TMenu* menu_;
    QPointer<QMenuBar> bar_;
    QPointer<QMenu> popup_;
    int listener_ = 0;
    std::map<const TMenuItem*, QPointer<QAction>> actions_;
};

}  // namespace lum
