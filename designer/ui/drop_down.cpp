/*
 * Implements a drop-down whose items are "text|value" strings: a borderless line edit shows the
 * selected item's text, the control paints its own frame and arrow button, and a parentless popup
 * list opens below it. The selection lives in itemIndex_, and SetItemIndex is the one path that
 * changes it and rewrites the edit through ShowItemText. settingText_ marks those writes so the
 * edit handler ignores them. Arrow keys and the open list emit OnChange only when the index moved,
 * while typing emits it on every edit. The list keeps a guarded pointer to its owner and frees
 * itself when closed.
 */
#include "designer/ui/drop_down.h"

#include "designer/popup_placement.h"

#include "framework/system/ui_services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace lum {

namespace {

// GetValue cuts the returned value part to this many characters.
constexpr int kMaxValueLength = 255;
// SetText compares only this many leading characters of an item without a '|'; an item with a '|'
// is compared by its whole text part.
constexpr int kMaxMatchLength = 254;

// Headings of a list with Lines are drawn bold.
class THeadingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // DropDown stores IsHeading(i) under Qt::UserRole on each list item; the base option is filled
    // first, so only the font weight changes.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(Qt::UserRole).toBool())
            option->font.setBold(true);
    }
};

}  // namespace

// The control itself takes no focus: clicks hand focus to the edit, and this widget filters the
// edit's events for focus signals and arrow keys.
TDropDown::TDropDown(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    edit_->setFrame(false);
    edit_->installEventFilter(this);
    // The typed text is matched against the items, and OnChange follows every edit, even when no
    // item matches.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (settingText_)
            return;
        SetText(text);
        emit OnChange();
    });
    // The edit is laid out once at this default size; later sizes go through resizeEvent.
    resize(100, 17);
    LayoutTextPart();
}

// The list has no parent widget, so it is not freed with the control; the guarded pointer is
// already null if the list closed and deleted itself.
TDropDown::~TDropDown()
{
    if (list_)
        delete list_.data();
}

// Everything before the first '|', so "Red|1" gives "Red"; without a bar, the whole item.
QString TDropDown::ItemText(const QString& item)
{
    const qsizetype bar = item.indexOf(QLatin1Char('|'));
    return bar < 0 ? item : item.left(bar);
}

// Everything after the first '|', so "a|b|c" gives "b|c"; without a bar, the whole item.
QString TDropDown::ItemValue(const QString& item)
{
    const qsizetype bar = item.indexOf(QLatin1Char('|'));
    return bar < 0 ? item : item.mid(bar + 1);
}

bool TDropDown::IsHeading(int index) const
{
    // Only with Lines on; indexes out of range, including -1, are never headings.
    return lines_ && index >= 0 && index < items_.size() && items_[index].startsWith(QLatin1Char('-'));
}

QString TDropDown::GetText() const { return edit_->text(); }

// The first match wins, ignoring case. If the matching item is already selected, SetItemIndex
// returns early and the typed casing stays in the edit; otherwise the edit is rewritten with the
// item's own text.
void TDropDown::SetText(const QString& v)
{
    for (int i = 0; i < items_.size(); ++i) {
        const QString& item = items_[i];
        const QString text = item.contains(QLatin1Char('|')) ? ItemText(item) : item.left(kMaxMatchLength);
        if (text.compare(v, Qt::CaseInsensitive) == 0) {
            SetItemIndex(i);
            return;
        }
    }
    // Nothing matches: no item is selected, and what was typed stays.
    itemIndex_ = -1;
    // The edit is written only when it differs, so text the user just typed is not set again.
    if (edit_->text() != v) {
        settingText_ = true;
        edit_->setText(v);
        settingText_ = false;
    }
}

void TDropDown::SetItemIndex(int i)
{
    // Anything below -1 means no selection; -1 itself clears the edit through ShowItemText.
    if (i < -1)
        i = -1;
    // The current index or one past the end changes nothing and leaves the edit as it is.
    if (i == itemIndex_ || i >= items_.size())
        return;
    if (IsHeading(i)) {
        // Headings are passed over in the direction the selection moves.
        const int step = itemIndex_ >= i && i > 0 ? -1 : 1;
        while (IsHeading(i))
            i += step;
        // Walking off either end, or back onto the selected row, keeps the selection as it was.
        if (i < 0 || i >= items_.size() || i == itemIndex_)
            return;
    }
    itemIndex_ = i;
    ShowItemText();
}

// The text part is selected so that typing replaces it; with no selection the edit is emptied.
void TDropDown::ShowItemText()
{
    settingText_ = true;
    if (itemIndex_ < 0) {
        edit_->clear();
    } else {
        edit_->setText(ItemText(items_[itemIndex_]));
        edit_->selectAll();
    }
    settingText_ = false;
}

QString TDropDown::GetValue() const
{
    // Also covers an index left over from a longer item list.
    if (itemIndex_ < 0 || itemIndex_ >= items_.size())
        return {};
    return ItemValue(items_[itemIndex_]).left(kMaxValueLength);
}

void TDropDown::SelectByValue(const QString& value)
{
    for (int i = 0; i < items_.size(); ++i)
        if (ItemValue(items_[i]).compare(value, Qt::CaseInsensitive) == 0) {
            SetItemIndex(i);
            return;
        }
}

bool TDropDown::SetBorderWidth(int v)
{
    // Accepts 2 to 255; the edit is then laid out again inside the new border.
    if (v <= 1 || v > 255)
        return false;
    borderWidth_ = v;
    LayoutTextPart();
    update();
    return true;
}

bool TDropDown::SetDropDownCount(int v)
{
    // Negative counts are refused. DropDownGeometry sizes the list by item count only for the
    // default -1, so once any count is accepted, the list opens ten rows high.
    if (v < 0)
        return false;
    dropDownCount_ = v;
    return true;
}

void TDropDown::SetButtonWidth(int v)
{
    // Negative widths become 0.
    buttonWidth_ = std::max(v, 0);
    LayoutTextPart();
    update();
}

void TDropDown::SetItems(const QStringList& items)
{
    // The selection is kept by index. An index still in range stays selected even if a different
    // item now sits there, and the edit is not rewritten.
    items_ = items;
    if (itemIndex_ >= items_.size()) {
        itemIndex_ = -1;
        ShowItemText();
    }
}

void TDropDown::SetLines(bool v)
{
    lines_ = v;
    update();
}

QRect TDropDown::ButtonRect() const
{
    // Right edge inside the border: at 100 wide, border 2 and button 9, it spans x 89..97 and y 2
    // down to height-3.
    return QRect(width() - buttonWidth_ - borderWidth_, borderWidth_, buttonWidth_, height() - 2 * borderWidth_);
}

void TDropDown::LayoutTextPart()
{
    // The edit fills the rest inside the border, clamped at zero; 100x17 with border 2 and button
    // 9 gives 87x13 at (2,2).
    edit_->setGeometry(borderWidth_, borderWidth_, std::max(width() - buttonWidth_ - 2 * borderWidth_, 0),
                       std::max(height() - 2 * borderWidth_, 0));
}

void TDropDown::Beep() { Ui().Beep(); }

QRect TDropDown::DropDownGeometry(const QRect& control, int count, int rowUnit, int widest, int dropDownCount,
                                  const QRect& screen)
{
    // The list is at least the control's width and at least widest + 20; PlaceBelowButton picks
    // its top-left corner.
    const int width = std::max(control.width(), widest + 20);
    const QPoint corner = PlaceBelowButton(control, width, screen);
    const int top = corner.y();
    // Ten rows by default.
    int height = 10 * rowUnit;
    if (dropDownCount == -1 && rowUnit > 0) {
        height = count * rowUnit;
        const int room = screen.bottom() + 1 - top;
        // With rowUnit 15 and 30 items, 200 pixels left below the control gives 195 (13 rows), but
        // 60 pixels left gives 60, which is under 75, so the height goes back to 150.
        if (top + height > screen.bottom() + 1) {
            // Cut to the rows that fit; too few of them and it stays ten high.
            height = std::max(room, 0) / rowUnit * rowUnit;
            if (height < 5 * rowUnit)
                height = 10 * rowUnit;
        }
    }
    return QRect(corner.x(), top, width, height);
}

void TDropDown::DropDown()
{
    // Emitted before the items are read, so a handler can still change them for this opening.
    emit OnDropDown();
    // An open list closes and frees itself before the new one is made.
    if (list_)
        list_->close();
    auto* list = new TDropDownList(this);
    list_ = list;
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QString text = ItemText(items_[i]);
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, IsHeading(i));
        // The row height is the width of "qPf", the same unit DropDownGeometry gets, so the
        // computed height holds whole rows.
        item->setSizeHint(QSize(0, fm.horizontalAdvance(QStringLiteral("qPf"))));
        // Each text is measured with an extra "X" as spare room.
        widest = std::max(widest, fm.horizontalAdvance(text + QLatin1Char('X')));
    }
    const int unit = fm.horizontalAdvance(QStringLiteral("qPf"));
    const QRect control(mapToGlobal(QPoint(0, 0)), size());
    // Falls back to the primary screen, then to a fixed 1024x768 area.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The rows get the whole height; the list's thin frame comes on top.
    QRect where = DropDownGeometry(control, static_cast<int>(items_.size()), unit, widest, dropDownCount_, area);
    where.setHeight(where.height() + 2 * list->frameWidth());
    list->setGeometry(where);
    // Set while the list is still hidden, so the currentRowChanged handler, which checks
    // isVisible, does not treat it as a move.
    if (itemIndex_ >= 0)
        list->setCurrentRow(itemIndex_);
    list->show();
    // Keys go to the list, not the edit, until it closes.
    list->setFocus();
}

void TDropDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor textBack = edit_->palette().color(QPalette::Base);
    p.fillRect(rect(), textBack);
    const QRect button = ButtonRect();
    p.fillRect(button, pal.color(QPalette::Button));
    // The small downward triangle.
    const int cx = button.center().x(), cy = button.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::ButtonText));
    // A triangle 5 pixels wide and 3 high around the button's centre.
    const QPoint tri[3] = {{cx - 2, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    p.drawPolygon(tri, 3);
    p.setBrush(Qt::NoBrush);
    // Pulling the right and bottom in by one keeps the drawn outline inside the widget.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    // While hovered or focused, the control looks sunken (dark top-left) and the button raised
    // (light top-left).
    if (hover_ || edit_->hasFocus()) {
        // 3D edges around the control and its button.
        auto edge = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        };
        edge(outer, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        edge(button.adjusted(0, 0, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
    } else {
        // Otherwise a flat dark frame, with the button's edge painted in the text background.
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(outer);
        p.setPen(textBack);
        p.drawRect(button.adjusted(0, 0, -1, -1));
    }
}

void TDropDown::resizeEvent(QResizeEvent* event)
{
    // The edit follows no layout, so each resize places it again.
    LayoutTextPart();
    QWidget::resizeEvent(event);
}

void TDropDown::mousePressEvent(QMouseEvent* event)
{
    // Clicks reach here only outside the edit (border or button). Any left click focuses the edit;
    // one at or right of the button's left edge also opens the list.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    edit_->setFocus();
    if (event->position().x() >= width() - buttonWidth_ - borderWidth_)
        DropDown();
}

void TDropDown::enterEvent(QEnterEvent* event)
{
    // hover_ selects the 3D edges in paintEvent.
    hover_ = true;
    update();
    QWidget::enterEvent(event);
}

void TDropDown::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QWidget::leaveEvent(event);
}

bool TDropDown::eventFilter(QObject* watched, QEvent* event)
{
    // Only the edit's events are handled; all pass on except Alt+Down and the arrows, which are
    // consumed.
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Repainted because paintEvent picks the edges by the edit's focus.
        update();
        emit OnEnter();
        break;
    case QEvent::FocusOut:
        update();
        emit OnExit();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
            DropDown();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Steps one item and beeps at either end. Because SetItemIndex skips headings, a step
            // can move two rows, or none if only headings lie beyond; then nothing is emitted.
            const int next = itemIndex_ + (key->key() == Qt::Key_Up ? -1 : 1);
            const int before = itemIndex_;
            if (next < 0 || next >= items_.size())
                Beep();
            else
                SetItemIndex(next);
            if (itemIndex_ != before)
                emit OnChange();
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the open list

TDropDownList::TDropDownList(TDropDown* owner) : QListWidget(nullptr), owner_(owner)
{
    // Qt::Popup closes the list on a click outside. Being parentless, it gets the owner's font
    // explicitly.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Deleting on close is what nulls TDropDown's guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(owner->font());
    setItemDelegate(new THeadingDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setUniformItemSizes(true);
    setSpacing(0);
    // Moving the selection with the keys selects at once.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // isVisible filters out the row set before show(); the owner is checked through its
        // guarded pointer.
        if (owner_ && isVisible() && row >= 0) {
            const int before = owner_->ItemIndex();
            owner_->SetItemIndex(row);
            if (owner_->ItemIndex() != before)
                emit owner_->OnChange();
        }
    });
}

void TDropDownList::Accept()
{
    // Runs once: close() hides the window, and the Hide event would otherwise enter Accept again
    // through event().
    if (closing_)
        return;
    closing_ = true;
    if (owner_ && currentRow() >= 0) {
        const int before = owner_->ItemIndex();
        owner_->SetItemIndex(currentRow());
        if (owner_->ItemIndex() != before)
            emit owner_->OnChange();
    }
    // Frees the list, since WA_DeleteOnClose is set.
    close();
}

void TDropDownList::keyPressEvent(QKeyEvent* event)
{
    // Tab, Return, Enter, Escape, Space and Alt+Up all keep the current row and close. Plain
    // arrows go to the base class, and the row change selects at once.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space: Accept(); return;
    case Qt::Key_Up:
        if (event->modifiers() & Qt::AltModifier) {
            Accept();
            return;
        }
        break;
    default: break;
    }
    QListWidget::keyPressEvent(event);
}

void TDropDownList::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first. A release over empty space below the rows leaves the list open.
    QListWidget::mouseReleaseEvent(event);
    if (QListWidgetItem* item = itemAt(event->position().toPoint())) {
        setCurrentItem(item);
        Accept();
    }
}

bool TDropDownList::event(QEvent* event)
{
    // Leaving the list (a click elsewhere, another window) takes its entry.
    if ((event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) && !closing_) {
        // Consumed here. Accept's own close() later hides the window with closing_ set, so that
        // Hide reaches the base class.
        Accept();
        return true;
    }
    return QListWidget::event(event);
}

}  // namespace lum
