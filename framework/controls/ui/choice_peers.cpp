// Peers of the controls that choose: button, check box, radio button,
// radio group and list box.
#include "framework/controls/button.h"
#include "framework/controls/check_box.h"
#include "framework/controls/group_box.h"
#include "framework/controls/list_box.h"
#include "framework/controls/ui/control_peer.h"
#include "framework/controls/ui/standard_peers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <vector>

namespace lum {

namespace {

// The caption with its "&" marks shown; the key is the form's business, so
// Qt makes no shortcut of it.
void SetCaption(QAbstractButton* button, const QString& caption)
{
    // Returning early keeps an unchanged caption from touching the widget on every sync; the
    // shortcut was already cleared when this text was first set.
    if (button->text() == caption)
        return;
    button->setText(caption);
    // QAbstractButton::setText makes a mnemonic shortcut from an "&" in the text, so it is cleared
    // straight after every new caption.
    button->setShortcut(QKeySequence());
}

// ---- button

class TButtonPeer : public TControlPeer {
public:
    TButtonPeer(TButton* button, QPushButton* widget) : TControlPeer(button, widget), push_(widget)
    {
        // With autoDefault off, a push button does not become the default just by taking the
        // focus; only the model's Default decides that.
        widget->setAutoDefault(false);
        widget->setFocusPolicy(Qt::StrongFocus);
        // Clicks go through FromUser, so a click raised while the peer is syncing is dropped and
        // the button is synced again afterwards.
        QObject::connect(widget, &QPushButton::clicked, this, [this] {
            FromUser([this] {
                // Control() is a weak reference and may be null once the model control has been
                // freed.
                if (auto* b = static_cast<TButton*>(Control()))
                    b->UserClicked();
            });
        });
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        // The new QPushButton is a child of parent, and the peer becomes a child of the button
        // (see the TControlPeer constructor), so both go when parent does.
        return new TButtonPeer(static_cast<TButton*>(control), new QPushButton(parent));
    }

protected:
    void SyncState() override
    {
        auto* b = static_cast<TButton*>(Control());
        SetCaption(push_, b->Caption());
        if (push_->isDefault() != b->Default())
            push_->setDefault(b->Default());  // the look only; Enter is the form's
    }

private:
    QPushButton* push_;
};

// ---- check box and radio button

// A caption beside a mark: the check box's three states or the radio
// button's one.
class TMarkPeer : public TControlPeer {
public:
    // One peer class serves both kinds; the widget type chosen in Make decides which branch of
    // SyncState runs.
    TMarkPeer(TButtonControl* control, QAbstractButton* widget) : TControlPeer(control, widget), mark_(widget)
    {
        // Radio buttons of different parents share one widget parent; the
        // model keeps each parent's set exclusive.
        widget->setAutoExclusive(false);
        // The model's UserClicked decides the new state; FromUser then syncs, so the mark ends up
        // showing whatever the model chose.
        QObject::connect(widget, &QAbstractButton::clicked, this, [this] {
            FromUser([this] {
                if (auto* c = static_cast<TButtonControl*>(Control()))
                    c->UserClicked();
            });
        });
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        auto* c = static_cast<TButtonControl*>(control);
        // Any control that is not a TCustomCheckBox gets a QRadioButton.
        if (dynamic_cast<TCustomCheckBox*>(c))
            return new TMarkPeer(c, new QCheckBox(parent));
        return new TMarkPeer(c, new QRadioButton(parent));
    }

protected:
    void SyncState() override
    {
        auto* c = static_cast<TButtonControl*>(Control());
        // Blocks the widget's signals for this whole scope, so setting the caption or state here
        // cannot call back into the model.
        const QSignalBlocker block(mark_);
        SetCaption(mark_, c->Caption());
        // taLeftJustify puts the caption on the left, so the widget is laid right-to-left, which
        // puts the mark on the right.
        const Qt::LayoutDirection side = c->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight;
        if (mark_->layoutDirection() != side)
            mark_->setLayoutDirection(side);
        if (auto* box = dynamic_cast<TCustomCheckBox*>(c)) {
            auto* check = static_cast<QCheckBox*>(mark_);
            // cbChecked maps to Qt::Checked and cbGrayed to Qt::PartiallyChecked; every other
            // state maps to Qt::Unchecked.
            const Qt::CheckState state = box->State() == cbChecked ? Qt::Checked
                : box->State() == cbGrayed                         ? Qt::PartiallyChecked
                                                                   : Qt::Unchecked;
            // Tristate stays on while the model is grayed even when AllowGrayed is false, so the
            // partial state can show; it goes off again once the model leaves cbGrayed.
            check->setTristate(box->AllowGrayed() || state == Qt::PartiallyChecked);
            if (check->checkState() != state)
                check->setCheckState(state);
        } else if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && mark_->isChecked() != radio->Checked()) {
            // Reached only for a radio button whose shown state differs from the model's Checked.
            mark_->setChecked(radio->Checked());
        }
    }

private:
    QAbstractButton* mark_;
};

// ---- radio group

// A framed set of radio buttons laid out in columns, filled down each
// column first.
class TRadioGroupPeer : public TControlPeer {
public:
    TRadioGroupPeer(TCustomRadioGroup* group, QGroupBox* widget) : TControlPeer(group, widget), box_(widget)
    {
        // The frame itself takes no focus; FocusWidget hands the focus to one of the radio buttons
        // instead.
        widget->setFocusPolicy(Qt::NoFocus);
        // The layout is created with the group box as its parent, so the box owns it.
        layout_ = new QGridLayout(widget);
        layout_->setContentsMargins(8, 2, 4, 2);
        layout_->setSpacing(0);
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TRadioGroupPeer(static_cast<TCustomRadioGroup*>(control), new QGroupBox(parent));
    }

    QWidget* FocusWidget() const override
    {
        auto* g = static_cast<TCustomRadioGroup*>(Control());
        // With no control, or with ItemIndex at -1, no item is chosen, and the first button gets
        // the focus; with no buttons at all, the box does.
        const int index = g ? g->ItemIndex() : -1;
        if (index >= 0 && index < static_cast<int>(buttons_.size()))
            return buttons_[index];
        return buttons_.empty() ? Widget() : buttons_.front();
    }

protected:
    void SyncState() override
    {
        auto* g = static_cast<TCustomRadioGroup*>(Control());
        if (box_->title() != g->Caption())
            box_->setTitle(g->Caption());
        const QStringList items = g->Items()->ToStringList();
        // Buttons are made again only when the item count or the column count changes; captions
        // and checks are updated in place below.
        if (static_cast<int>(buttons_.size()) != items.size() || columns_ != g->Columns()) {
            Rebuild(static_cast<int>(items.size()), g->Columns());
            // Tells the host that the buttons are new widgets, so it can watch their input again.
            WidgetsChanged();
        }
        for (size_t i = 0; i < buttons_.size(); ++i) {
            QRadioButton* button = buttons_[i];
            const QSignalBlocker block(button);
            SetCaption(button, items[static_cast<qsizetype>(i)]);
            // Only the button at ItemIndex is checked; at -1 none is.
            const bool checked = static_cast<int>(i) == g->ItemIndex();
            if (button->isChecked() != checked)
                button->setChecked(checked);
        }
    }

private:
    void Rebuild(int count, int columns)
    {
        // Deleting a widget also takes it out of the layout.
        for (QRadioButton* b : buttons_)
            delete b;
        buttons_.clear();
        columns_ = columns;
        // Rounds up: 7 items in 3 columns gives 3 per column, so item i goes to row i % 3 and
        // column i / 3, which puts items 0-2 in the first column, 3-5 in the second and 6 in the
        // third. With count 0 the loop below never runs, so the modulo by perColumn is never
        // reached.
        const int perColumn = count > 0 ? (count + columns - 1) / columns : 0;
        for (int i = 0; i < count; ++i) {
            auto* button = new QRadioButton(box_);
            // Exclusivity is the model's: each button only reports its own index, and SyncState
            // sets the checks afterwards.
            button->setAutoExclusive(false);
            button->setFocusPolicy(Qt::StrongFocus);
            layout_->addWidget(button, i % perColumn, i / perColumn);
            QObject::connect(button, &QRadioButton::clicked, this, [this, i] {
                FromUser([this, i] {
                    if (auto* g = static_cast<TCustomRadioGroup*>(Control()))
                        g->UserClicked(i);
                });
            });
            buttons_.push_back(button);
        }
    }

    QGroupBox* box_;
    QGridLayout* layout_;
    std::vector<QRadioButton*> buttons_;
    int columns_ = 0;
};

// ---- list box

class TListBoxPeer : public TControlPeer {
public:
    TListBoxPeer(TCustomListBox* list, QListWidget* widget) : TControlPeer(list, widget), list_(widget)
    {
        // The selection is read back whole on every change; one flag per row, with the true ones
        // at the selected rows.
        QObject::connect(widget, &QListWidget::itemSelectionChanged, this, [this] {
            FromUser([this] {
                auto* l = static_cast<TCustomListBox*>(Control());
                if (!l)
                    return;
                std::vector<bool> flags(list_->count(), false);
                int index = -1;
                for (QListWidgetItem* item : list_->selectedItems()) {
                    flags[list_->row(item)] = true;
                    // In single selection this leaves index at the one selected row, or -1 when
                    // none is selected.
                    index = list_->row(item);
                }
                if (l->MultiSelect())
                    index = list_->currentRow();
                l->UserSelected(index, flags);
            });
        });
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TListBoxPeer(static_cast<TCustomListBox*>(control), new QListWidget(parent));
    }

protected:
    void SyncState() override
    {
        auto* l = static_cast<TCustomListBox*>(Control());
        // Blocks itemSelectionChanged while the list is rebuilt and reselected, so syncing never
        // reports a selection to the model.
        const QSignalBlocker block(list_);
        const QStringList items = l->Items()->ToStringList();
        // The items are compared text by text, and the list is only rebuilt when they differ, so
        // an unchanged list keeps its scroll position.
        bool same = list_->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = list_->item(i)->text() == items[i];
        if (!same) {
            list_->clear();
            list_->addItems(items);
        }
        const auto mode = l->MultiSelect() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
        if (list_->selectionMode() != mode)
            list_->setSelectionMode(mode);
        if (list_->currentRow() != l->ItemIndex())
            list_->setCurrentRow(l->ItemIndex(), QItemSelectionModel::NoUpdate);
        for (int i = 0; i < list_->count(); ++i) {
            QListWidgetItem* item = list_->item(i);
            const bool selected = l->Selected(i);
            if (item->isSelected() != selected)
                item->setSelected(selected);
        }
    }

private:
    QListWidget* list_;
};

}  // namespace

void RegisterChoicePeers()
{
    // The lookup takes the nearest registered class in a control's line, so a derived class with
    // no factory of its own gets the peer of its nearest registered ancestor.
    RegisterPeerClass(TButton::StaticClass(), &TButtonPeer::Make);
    RegisterPeerClass(TButtonControl::StaticClass(), &TMarkPeer::Make);
    RegisterPeerClass(TCustomRadioGroup::StaticClass(), &TRadioGroupPeer::Make);
    RegisterPeerClass(TCustomListBox::StaticClass(), &TListBoxPeer::Make);
}

}  // namespace lum
