/*
 * Mirrors a framework menu into Qt. A TMenuMirror registers a change listener on the menu and
 * keeps one QAction for each item under a QMenuBar or a QMenu. A change to a single item's state
 * reapplies that item's action, and any structural change rebuilds every action. Fill walks the
 * item tree recursively, turning items with children into submenus and connecting leaf actions so
 * that triggering one clicks its item. KeySequenceOf converts a shortcut through a reverse key
 * table that is built once. When the menu reports that it is going, the mirror forgets the menu
 * and its actions.
 */
#include "framework/controls/ui/menu_peers.h"

#include "framework/controls/virtual_keys.h"
#include "framework/core/exceptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <cstdio>
#include <unordered_map>

namespace lum {

namespace {

// The Qt key of each virtual key, found by asking the other way round once.
const std::unordered_map<uint16_t, int>& QtKeysByVirtualKey()
{
    // The table is built on the first call only. Qt keys that map to no virtual key are skipped.
    // If several Qt keys share a virtual key, the first one found stays, because emplace never
    // overwrites.
    static const std::unordered_map<uint16_t, int> keys = [] {
        std::unordered_map<uint16_t, int> map;
        const auto add = [&map](int qtKey) {
            if (const uint16_t vk = VirtualKeyFromQt(qtKey, false))
                map.emplace(vk, qtKey);
        };
        // Covers printable ASCII first, then Qt's named keys from Escape up to Key_Direction_R.
        for (int k = 0x20; k <= 0x7e; ++k)
            add(k);
        for (int k = Qt::Key_Escape; k <= Qt::Key_Direction_R; ++k)
            add(k);
        return map;
    }();
    return keys;
}

}  // namespace

QKeySequence KeySequenceOf(TShortCut shortCut)
{
    uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    const auto& keys = QtKeysByVirtualKey();
    const auto it = keys.find(key);
    // Key 0 means no shortcut, and a key missing from the table has no Qt equivalent; either way
    // the empty sequence leaves the action without a shortcut.
    if (key == 0 || it == keys.end())
        return {};
    int modifiers = 0;
    if (shift.Contains(ssShift))
        modifiers |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl))
        modifiers |= Qt::ControlModifier;
    if (shift.Contains(ssAlt))
        modifiers |= Qt::AltModifier;
    // Each modifier in the shift state is ORed with the looked-up Qt key, so ssCtrl plus ssShift
    // adds both ControlModifier and ShiftModifier.
    return QKeySequence(QKeyCombination::fromCombined(modifiers | it->second));
}

TMenuMirror::TMenuMirror(TMenu* menu, QMenuBar* bar) : menu_(menu), bar_(bar)
{
    // Both constructors listen first and then build, so the target shows the items as soon as the
    // mirror exists.
    Listen();
    Rebuild();
}

TMenuMirror::TMenuMirror(TMenu* menu, QMenu* popup) : menu_(menu), popup_(popup)
{
    Listen();
    Rebuild();
}

TMenuMirror::~TMenuMirror()
{
    // menu_ is null once the menu has announced that it is going, so no removal is attempted on it
    // then.
    if (menu_)
        menu_->RemoveChangeListener(listener_);
}

void TMenuMirror::Listen()
{
    // The lambda captures this; the destructor removes the listener so it cannot call a destroyed
    // mirror.
    listener_ = menu_->AddChangeListener([this](TMenuItem* item, bool structure) { Changed(item, structure); });
}

QAction* TMenuMirror::ActionOf(const TMenuItem* item) const
{
    const auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second.data();
}

void TMenuMirror::Changed(TMenuItem* item, bool structure)
{
    // A null item is the menu's signal that it is being destroyed; later calls then find no menu
    // and build nothing.
    if (!item) {  // the menu goes
        menu_ = nullptr;
        actions_.clear();
        return;
    }
    QAction* action = ActionOf(item);
    // A state-only change with a known action updates just that action. A structural change, or an
    // item with no action yet, falls through to a full rebuild.
    if (!structure && action) {
        Apply(action, item);
        return;
    }
    Rebuild();
}

void TMenuMirror::Rebuild()
{
    // Old actions may be the one being triggered right now: they go later.
    for (auto& [item, action] : actions_)
        if (action) {
            // A submenu's entry is its menuAction, so both the submenu and the action are
            // scheduled for deletion.
            if (QMenu* sub = action->menu())
                sub->deleteLater();
            action->deleteLater();
        }
    actions_.clear();
    // Each constructor sets only one of the two targets. If that widget is already gone, the
    // QPointer is null and nothing is built.
    QWidget* target = bar_ ? static_cast<QWidget*>(bar_.data()) : static_cast<QWidget*>(popup_.data());
    if (!target)
        return;
    // Empties the target of every action it holds, not only the ones the mirror made.
    for (QAction* a : target->actions())
        target->removeAction(a);
    if (menu_)
        Fill(target, menu_->Items());
}

void TMenuMirror::Fill(QWidget* target, TMenuItem* parent)
{
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = new QAction(target);
            action->setSeparator(true);
        } else if (item->Count() > 0) {
            // The submenu is parented to the target, its menuAction is the entry added, and Fill
            // recurses into it so nested items get actions too.
            auto* sub = new QMenu(target);
            action = sub->menuAction();
            Fill(sub, item);
        } else {
            action = new QAction(target);
        }
        if (!item->Name().isEmpty())
            action->setObjectName(item->Name());
        target->addAction(action);
        // One flat map covers items at every depth, which is how ActionOf and Changed find nested
        // items.
        actions_[item] = action;
        Apply(action, item);
        // Only leaf items that are not separators click. The action is the connection context, so
        // the connection ends when the action is deleted.
        if (!item->IsLine() && item->Count() == 0)
            QObject::connect(action, &QAction::triggered, action, [item] {
                // Exceptions never cross the event loop.
                try {
                    item->Click();
                } catch (const std::exception& e) {
                    // The error is printed to stderr and swallowed.
                    std::fprintf(stderr, "%s\n", e.what());
                }
            });
    }
}

void TMenuMirror::Apply(QAction* action, const TMenuItem* item) const
{
    action->setVisible(item->Visible());
    if (item->IsLine())
        return;
    action->setText(item->Caption());
    action->setEnabled(item->Enabled());
    action->setStatusTip(item->Hint());
    action->setShortcut(KeySequenceOf(item->ShortCut()));
    // An item is checkable only while it is checked; an unchecked item shows as a plain action.
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    const TImageList* images = menu_ ? menu_->Images() : nullptr;
    // With no image list, or no image at that index, the action gets an empty icon.
    const QImage image = images ? images->Image(item->ImageIndex()) : QImage();
    action->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

}  // namespace lum
