/*
 * Turns focus-in and opening the list into one onEnter call, and a real loss of focus into one
 * onLeave call. entered_ records whether the user is already inside, so a popup or repeated focus
 * events do not fire onEnter twice. Both callbacks run through PanelGuarded.
 */
#include "designer/ui/data_panels/panel_combo.h"

#include "designer/ui/data_panels/edit_panel.h"

#include <QAbstractItemView>
#include <QFocusEvent>

namespace lum {

TLumPanelCombo::TLumPanelCombo(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

// Both showPopup and focusInEvent arrive here, so onEnter runs once per stay.
void TLumPanelCombo::Enter()
{
    if (entered_)
        return;
    entered_ = true;
    if (onEnter)
        PanelGuarded(onEnter);
}

void TLumPanelCombo::showPopup()
{
    Enter();
    QComboBox::showPopup();
}

void TLumPanelCombo::focusInEvent(QFocusEvent* event)
{
    Enter();
    QComboBox::focusInEvent(event);
}

void TLumPanelCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The list popping up takes the focus for a while: still inside.
    if (event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible()))
        return;
    // Clearing the flag lets the next focus or popup count as a new entry.
    entered_ = false;
    if (onLeave)
        PanelGuarded(onLeave);
}

}  // namespace lum
