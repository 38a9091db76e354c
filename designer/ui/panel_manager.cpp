/*
 * Docking panels are laid out as a strip of rows inside TPanelManager. Each visible TMPanel has a
 * grip column of tabWidth_ pixels to its left, and each hidden one is shown as a captioned tab
 * below the rows. Rearrange rebuilds table_ from the visible panels, resolves overlaps, then
 * Arrange sets their geometry, lays out the tabs and fixes the manager's height. Mouse handling
 * uses one path: a press on a grip or tab, a drag past 4 pixels that shows an outline, then a
 * release that either floats the panel into a TFloatWindow or drops it at a new place in the
 * table. A click without a drag toggles visibility. FloatPanel saves bounds, visibility and bevel,
 * and DockPanel restores them. Painting composes an image of grips, tabs and the top bevel.
 */
#include "designer/ui/panel_manager.h"

#include "designer/ui/drag_outline.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/system/ui_services.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace lum {

LUM_REGISTER(TPanelComponent)

namespace {

// The tool window a panel floats in; closing it docks the panel back.
class TFloatWindow : public QWidget {
public:
    // The manager is the window's parent, so the float window lives and dies with it.
    TFloatWindow(TPanelManager* manager, TMPanel* panel, Qt::WindowFlags flags)
        : QWidget(manager, flags), manager_(manager), panel_(panel)
    {
        setObjectName(QStringLiteral("FloatWindow"));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // A window whose panel has gone, has docked already or belongs to another window closes
        // normally.
        if (!panel_ || !manager_ || !panel_->Floating() || panel_->FloatWindow() != this) {
            event->accept();
            return;
        }
        // A refused dock keeps the window open: hiding it would hide the
        // panel with no way back for the user.
        bool docked = false;
        try {
            // DockPanel returns false when the panel action handler refuses. Exceptions are shown
            // and also leave the window open.
            docked = manager_->DockPanel(panel_, caHide);
        } catch (const Exception& e) {
            ShowException(e.Message());
        }
        if (docked)
            event->accept();
        else
            event->ignore();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Only a sizeable floating panel is told about the new client size.
        if (panel_ && panel_->Floating() && panel_->FloatSizeable()) {
            try {
                panel_->ResizeToolWindow(width(), height());
            } catch (const Exception& e) {
                ShowException(e.Message());
            }
        }
    }

private:
    QPointer<TPanelManager> manager_;
    QPointer<TMPanel> panel_;
};

QColor Q(TColor c) { return ToQColor(c); }

// Lightens one colour channel by 192, capped at 255. For example, 40 becomes 232 and 100 becomes
// 255.
int CapByte(int v) { return std::min(255, v + 192); }

}  // namespace

TMPanel* PanelOfComponent(TComponent* component)
{
    // Returns null for any component that is not a panel component, and for one whose panel was
    // destroyed.
    auto* c = dynamic_cast<TPanelComponent*>(component);
    return c ? c->Panel() : nullptr;
}

// ---- TMPanel

TMPanel::TMPanel(TComponent* owner, QWidget* parent) : QFrame(parent)
{
    // Without an owner the panel has no component and cannot be named through one.
    if (owner) {
        component_.Reset(new TPanelComponent(owner));
        component_->panel_ = this;
    }
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Q(clBtnFace));
    setPalette(pal);
    SetBevelOuter(bvRaised);
    resize(185, 41);
}

TMPanel::~TMPanel()
{
    // Breaks the back link, so PanelOfComponent yields null once the panel is gone.
    if (component_)
        component_->panel_ = nullptr;
}

TComponent* TMPanel::Owner() const { return component_ ? component_->Owner() : nullptr; }

void TMPanel::SetName(const QString& name)
{
    // If the component rejects the name, the widget keeps its old object name, so the two stay in
    // step.
    if (component_) {
        try {
            component_->SetName(name);
        } catch (const Exception&) {
            return;
        }
    }
    setObjectName(name);
}

void TMPanel::SetTabColor(TColor v)
{
    tabColor_ = v;
    // A panel's tab colours are painted by its manager, so the manager repaints.
    if (Manager())
        Manager()->update();
}

void TMPanel::SetTabHighColor(TColor v)
{
    tabHighColor_ = v;
    if (Manager())
        Manager()->update();
}

void TMPanel::SetParentTabColor(bool v)
{
    parentTabColor_ = v;
    if (Manager())
        Manager()->update();
}

void TMPanel::SetTabCaption(const QString& v)
{
    tabCaption_ = v;
    // A floating panel's caption is also its window title.
    if (floatWindow_)
        floatWindow_->setWindowTitle(v);
    if (Manager())
        Manager()->update();
}

void TMPanel::SetMaximize(bool v) { maximize_ = v; }

void TMPanel::SetVisible(bool v)
{
    visible_ = v;
    setVisible(v);
}

void TMPanel::SetMinWidth(int v)
{
    // Values of 5 or less are ignored and the previous minimum stays.
    if (v > 5)
        minWidth_ = v;
}

void TMPanel::SetBevelOuter(TBevelCut v)
{
    bevelOuter_ = v;
    switch (v) {
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    default: setFrameStyle(QFrame::NoFrame); break;
    }
    // Each bevel kind maps to a frame style with a one-pixel line. Any kind other than raised or
    // lowered draws no frame.
    setLineWidth(1);
}

void TMPanel::ResizeToolWindow(int width, int height)
{
    // The flag stops a handler that resizes the window from calling this again. A throw clears it
    // before rethrowing, so later resizes still run.
    if (!floating_ || !OnResizeToolWindow || resizingToolWindow_)
        return;
    resizingToolWindow_ = true;
    try {
        OnResizeToolWindow(this, width, height);
    } catch (...) {
        resizingToolWindow_ = false;
        throw;
    }
    resizingToolWindow_ = false;
}

QRect TMPanel::ClipToRows(const QRect& bounds, int rowUnit) const
{
    const int unit = std::max(1, rowUnit);
    // Rows round to the nearest unit. For example, top 37, height 50 and unit 25 give first row
    // (37+12)/25 = 1 and (50+12)/25 = 2 rows, so the result is y = 25 and height = 50.
    const int first = (bounds.top() + unit / 2) / unit;
    const int rows = std::max(1, (bounds.height() + unit / 2) / unit);
    return QRect(bounds.left(), first * unit, bounds.width(), rows * unit);
}

void TMPanel::EndFloat(TCloseAction action)
{
    if (OnEndFloat)
        OnEndFloat(this, action);
    // Cleared after the handler runs, so the handler can still reach the window.
    floatWindow_ = nullptr;
}

int TMPanel::GetFloatExtent(int kind) const
{
    if (!floating_ || !floatWindow_)
        return 0;
    // Kind 1 asks for the height and kind 2 for the width. Any other kind, or a docked panel,
    // gives 0.
    if (kind == 1)
        return floatWindow_->height();
    if (kind == 2)
        return floatWindow_->width();
    return 0;
}

void TMPanel::GetContentSize(int& width, int& height) const
{
    // Starts at 10 so an empty panel still has a size. Child geometry then extends it, and the
    // margins are added on top.
    int right = 10;
    int bottom = 10;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
            right = std::max(right, w->geometry().right() + 1);
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
    width = right + marginWidth_;
    height = bottom + marginHeight_;
}

int TMPanel::FirstRow(int rowUnit) const
{
    const int unit = std::max(1, rowUnit);
    return (y() + unit / 2) / unit;
}

// Example: y = 37, height 50 and unit 25 give first row 1 and last row 1 + 49/25 = 2.
int TMPanel::LastRow(int rowUnit) const { return FirstRow(rowUnit) + (height() - 1) / std::max(1, rowUnit); }

void TMPanel::contextMenuEvent(QContextMenuEvent* event)
{
    if (TPopupMenu* menu = popUpMenu_.Get()) {
        try {
            // With a popup menu set, the event is consumed even when the popup throws.
            menu->Popup(event->globalPos().x(), event->globalPos().y());
        } catch (const Exception& e) {
            ShowException(e.Message());
        }
        event->accept();
        return;
    }
    QFrame::contextMenuEvent(event);
}

TPanelManager* TMPanel::Manager() const
{
    if (auto* m = qobject_cast<TPanelManager*>(parentWidget()))
        return m;
    // A floating panel's parent is its float window, so the manager is found through dock_
    // instead.
    return dock_;
}

void TMPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const TPanelManager* m = qobject_cast<TPanelManager*>(parentWidget());
    if (m && m->PanelKind() == pkMicroSoft) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Window));
        // In the pkMicroSoft kind, a line in the window colour covers the frame's left edge next
        // to the bar grip.
        p.drawLine(0, 1, 0, height() - 1);
    }
}

// ---- TPanelManager

TPanelManager::TPanelManager(QWidget* parent) : QWidget(parent), outlineWindow_(std::make_unique<TDragOutline>())
{
    setObjectName(QStringLiteral("PanelManager"));
    setMouseTracking(true);
    // PaintImage fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TPanelManager::~TPanelManager() = default;

void TPanelManager::SetPanelKind(TPanelKind v)
{
    kind_ = v;
    Rearrange();
}

void TPanelManager::SetButtonHeight(int v)
{
    buttonHeight_ = ClampButtonHeight(v);
    Rearrange();
}

void TPanelManager::SetTabWidth(int v)
{
    tabWidth_ = ClampTabSize(v);
    Rearrange();
}

void TPanelManager::SetTabHeight(int v)
{
    tabHeight_ = ClampTabSize(v);
    Rearrange();
}

void TPanelManager::SetTabColor(TColor v)
{
    tabColor_ = v;
    // Setting the tab colour also derives the highlight colour. For example, red 128, green 0 and
    // blue 0 become 255, 192 and 192, packed with red in the low byte.
    const int rgb = ToQColor(v).rgb();
    const int r = CapByte(qRed(rgb)), g = CapByte(qGreen(rgb)), b = CapByte(qBlue(rgb));
    tabHighColor_ = static_cast<TColor>(r | (g << 8) | (b << 16));
    update();
}

void TPanelManager::SetTabHighColor(TColor v)
{
    tabHighColor_ = v;
    update();
}

void TPanelManager::SetTabText3D(bool v)
{
    tabText3D_ = v;
    update();
}

void TPanelManager::SetBlackTabLine(bool v)
{
    blackTabLine_ = v;
    update();
}

void TPanelManager::SetBevelOuter(TBevelCut v)
{
    bevelOuter_ = v;
    update();
}

void TPanelManager::SetColor(TColor v)
{
    color_ = v;
    update();
}

void TPanelManager::EndUpdate()
{
    updating_ = false;
    update();
}

std::vector<TMPanel*> TPanelManager::Panels() const
{
    std::vector<TMPanel*> list;
    for (QObject* o : children())
        if (auto* p = qobject_cast<TMPanel*>(o))
            list.push_back(p);
    return list;
}

TMPanel* TPanelManager::PanelByIndex(int childIndex) const
{
    const std::vector<TMPanel*> list = Panels();
    // Out-of-range indexes, including -1, give null.
    return childIndex >= 0 && childIndex < static_cast<int>(list.size()) ? list[childIndex] : nullptr;
}

void TPanelManager::BuildTable()
{
    table_.clear();
    const int unit = PanelRowUnit(kind_, buttonHeight_);
    const std::vector<TMPanel*> list = Panels();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TMPanel* p = list[i];
        // Hidden panels get no table entry and appear as tabs instead.
        if (!p->Visible())
            continue;
        table_.push_back(MakePanelEntry({p->geometry(), i, p->Maximize(), p->MinWidth()}, unit, tabWidth_));
    }
}

void TPanelManager::Resolve()
{
    // The second pass works on the table as the first pass left it, so overlaps created by the
    // first pass's moves are checked again.
    for (int run = 0; run < 2; ++run)
        ResolvePanelOverlaps(table_, kind_, width());
}

void TPanelManager::Arrange()
{
    const int unit = PanelRowUnit(kind_, buttonHeight_);
    std::vector<QRect> bounds;
    const int bottom = ArrangePanels(table_, unit, tabWidth_, width(), bounds);
    const std::vector<TMPanel*> list = Panels();
    // bounds is aligned with table_. childIndex maps each entry back to Panels(), so the table
    // must have been built from the current children.
    for (size_t i = 0; i < table_.size(); ++i)
        list[table_[i].childIndex]->setGeometry(bounds[i]);

    std::vector<TTabRequest> requests;
    if (kind_ != pkMicroSoft) {
        const QFontMetrics fm(font());
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const TMPanel* p = list[i];
            // Only hidden panels get tabs, so a panel appears either in a row or as a tab.
            if (p->Visible())
                continue;
            const QString caption = p->TabCaption();
            // The caption is measured with padding text appended. An empty caption requests width
            // 0.
            const int textWidth = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption + QStringLiteral("1234a"));
            requests.push_back({i, TabWidthFor(!caption.isEmpty(), textWidth, p->height())});
        }
    }
    const int rows = LayoutTabs(requests, bottom, tabHeight_, width(), tabs_);
    const int h = bottom + rows * tabHeight_;
    // The height changes only when the layout needs it. Its resize keeps the width, which
    // resizeEvent ignores, and OnResize fires only on a real change.
    if (h != height()) {
        setFixedHeight(h);
        resize(width(), h);
        if (OnResize)
            OnResize(this);
    }
}

void TPanelManager::Rearrange()
{
    // The flag stops a nested call, for example from a resize raised by Arrange, from rebuilding
    // the table halfway through.
    if (arranging_)
        return;
    arranging_ = true;
    BuildTable();
    Resolve();
    Arrange();
    arranging_ = false;
    update();
}

bool TPanelManager::TableMatches() const
{
    const std::vector<TMPanel*> list = Panels();
    size_t shown = 0;
    for (const TMPanel* p : list)
        if (p->Visible())
            ++shown;
    // A different count of visible panels means a panel was shown or hidden since the table was
    // built.
    if (shown != table_.size())
        return false;
    for (const TPanelEntry& e : table_) {
        if (e.childIndex < 0 || e.childIndex >= static_cast<int>(list.size()))
            return false;
        const TMPanel* p = list[e.childIndex];
        // Entries store the grip's left edge, which lies tabWidth_ to the left of the panel.
        if (!p->Visible() || p->x() - tabWidth_ != e.left || p->y() != e.top)
            return false;
    }
    return true;
}

int TPanelManager::PanelAt(int x, int y) const
{
    const std::vector<TMPanel*> list = Panels();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TMPanel* p = list[i];
        // Grips are tested first, then tabs. The result is a child index into Panels(), or -1 on a
        // miss.
        if (p->Visible() && x >= p->x() - tabWidth_ && x < p->x() && y >= p->y() && y < p->y() + p->height())
            return i;
    }
    for (const TTabEntry& t : tabs_)
        if (x >= t.left && x < t.left + t.width && y >= t.top && y < t.top + tabHeight_)
            return t.childIndex;
    return -1;
}

void TPanelManager::SetHighlight(int index)
{
    if (index == highlight_)
        return;
    highlight_ = index;
    update();
}

QRect TPanelManager::PanelRectOf(int childIndex) const
{
    const TMPanel* p = PanelByIndex(childIndex);
    return p ? p->geometry() : QRect();
}

bool TPanelManager::OutlineFloats(const QRect& r, const TMPanel* panel) const
{
    if (!panel || !panel->Floatable())
        return false;
    // Example: with width 400, an outline whose left edge is at 410 floats, and one at 409 stays
    // docked. Panels that are not floatable never float.
    return r.left() < -9 || r.left() >= width() + 10 || r.top() < -10 || r.top() > height() + 10;
}

void TPanelManager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    pressPoint_ = event->position().toPoint();
    hit_ = PanelAt(pressPoint_.x(), pressPoint_.y());
    downPoint_ = pressPoint_;
    // For a panel pressed on its tab, the outline later starts with its top-left at the pointer
    // rather than at the panel's old place.
    if (const TMPanel* p = PanelByIndex(hit_); p && !p->Visible())
        downPoint_ = p->pos();
    // The table is rebuilt at press time, so a drop works on the layout as it stands now.
    BuildTable();
    Resolve();
}

void TPanelManager::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (tabHighLight_ && !dragging_ && kind_ != pkMicroSoft)
        SetHighlight(PanelAt(pos.x(), pos.y()));
    if (!pressed_ || hit_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // Moves of under 4 pixels on both axes do not start a drag, so they stay a click.
    if (!dragging_ && std::abs(pos.x() - pressPoint_.x()) < 4 && std::abs(pos.y() - pressPoint_.y()) < 4)
        return;
    dragging_ = true;
    const TMPanel* panel = PanelByIndex(hit_);
    outline_ = PanelRectOf(hit_).translated(pos - downPoint_);
    dropFloats_ = OutlineFloats(outline_, panel);
    // The outline window shows in screen coordinates, and dropFloats_ tells it how to draw a
    // floating drop.
    outlineWindow_->Show(QRect(mapToGlobal(outline_.topLeft()), outline_.size()), dropFloats_, window());
}

void TPanelManager::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    TMPanel* panel = PanelByIndex(hit_);
    // Copied first, because ClearMouse resets all of them.
    const bool dragged = dragging_;
    const bool floats = dropFloats_;
    const QRect outline = outline_;
    ClearMouse();
    try {
        if (dragged && panel) {
            if (floats) {
                bool canDo = true;
                // The handler can veto the float by clearing canDo.
                if (OnPanelAction)
                    OnPanelAction(panel, kPanelActionFloat, canDo);
                if (canDo) {
                    const QPoint screen = mapToGlobal(outline.topLeft());
                    FloatPanel(panel, screen.y(), screen.x());
                }
            } else {
                DropAt(panel, outline);
            }
        } else if (panel && kind_ != pkMicroSoft) {
            // A click without a drag shows or hides the panel, except in the pkMicroSoft kind.
            panel->SetVisible(!panel->Visible());
            Rearrange();
        }
    } catch (const Exception& e) {
        // Both flags are reset, so a throw midway does not block later arranging or painting.
        updating_ = false;
        arranging_ = false;
        ShowException(e.Message());
    }
}

void TPanelManager::ClearMouse()
{
    outlineWindow_->Hide();
    pressed_ = false;
    dragging_ = false;
    dropFloats_ = false;
    hit_ = -1;
    outline_ = QRect();
    SetHighlight(-1);
}

void TPanelManager::DropAt(TMPanel* panel, const QRect& outline)
{
    updating_ = true;
    // A hidden panel is first shown at the drop place and given a table entry, so the loop below
    // finds it.
    if (!panel->Visible()) {
        panel->move(outline.topLeft());
        panel->SetVisible(true);
        BuildTable();
        Resolve();
    }
    const int unit = PanelRowUnit(kind_, buttonHeight_);
    const std::vector<TMPanel*> list = Panels();
    const int index = static_cast<int>(std::find(list.begin(), list.end(), panel) - list.begin());
    for (TPanelEntry& e : table_)
        if (e.childIndex == index) {
            // The entry keeps its row count and moves to the outline's top and grip edge, with its
            // rows recomputed from the new top.
            const int rows = e.Rows();
            e.top = outline.top();
            e.left = outline.left() - tabWidth_;
            e.firstRow = PanelFirstRow(e.top, unit);
            e.lastRow = e.firstRow + rows - 1;
        }
    // arranging_ stops child and resize events from starting a full Rearrange that would rebuild
    // the table and lose the move.
    arranging_ = true;
    Resolve();
    Arrange();
    arranging_ = false;
    updating_ = false;
    update();
}

void TPanelManager::leaveEvent(QEvent* event)
{
    // During a drag the highlight stays on the dragged panel's grip.
    if (!dragging_)
        SetHighlight(-1);
    QWidget::leaveEvent(event);
}

bool TPanelManager::event(QEvent* event)
{
    // A panel added or taken away changes the strip.
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) && !arranging_)
        update();
    return QWidget::event(event);
}

void TPanelManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only width changes rearrange. Height changes come from Arrange itself.
    if (event->oldSize().width() != event->size().width())
        Rearrange();
}

// Before the first layout gives a width, 400 is suggested.
QSize TPanelManager::sizeHint() const { return {width() > 0 ? width() : 400, height()}; }

void TPanelManager::FloatPanel(TMPanel* panel, int top, int left)
{
    if (!panel || panel->Floating())
        return;
    // Saved for DockPanel, which restores them when the panel comes back.
    panel->savedBounds_ = panel->geometry();
    panel->savedVisible_ = panel->Visible();
    panel->savedBevel_ = panel->BevelOuter();
    panel->SaveFloatState();

    Qt::WindowFlags flags = Qt::Tool;
    if (panel->FloatStayOnTop())
        flags |= Qt::WindowStaysOnTopHint;
    auto* window = new TFloatWindow(this, panel, flags);
    // Closing does not delete the window. Its closeEvent docks the panel, and DockPanel deletes
    // the window.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Its buttons' hints show also while another window is active.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->setWindowTitle(panel->TabCaption());
    // dock_ lets Manager() find this manager once the float window is the parent.
    panel->dock_ = this;
    panel->setParent(window);
    panel->move(0, 0);
    panel->SetBevelOuter(bvNone);
    window->resize(panel->size());
    if (!panel->FloatSizeable())
        window->setFixedSize(panel->size());
    window->move(left, top);
    window->show();
    panel->SetVisible(true);
    // Set after the window is shown, and before ResizeToolWindow, which does nothing unless
    // floating_ is true.
    panel->floating_ = true;
    panel->floatWindow_ = window;
    panel->ResizeToolWindow(panel->width(), panel->height());
    Rearrange();
}

bool TPanelManager::DockPanel(TMPanel* panel, TCloseAction action)
{
    // A panel that is not floating counts as docked already.
    if (!panel || !panel->Floating())
        return true;
    bool canDo = true;
    if (OnPanelAction)
        OnPanelAction(panel, kPanelActionDock, canDo);
    if (!canDo)
        return false;
    QWidget* window = panel->floatWindow_;
    if (window)
        window->hide();
    panel->floating_ = false;
    panel->EndFloat(action);
    panel->setParent(this);
    panel->SetBevelOuter(panel->savedBevel_);
    panel->setGeometry(panel->savedBounds_);
    panel->SetVisible(panel->savedVisible_);
    // Deleted later, because this can run inside the window's own closeEvent.
    if (window)
        window->deleteLater();
    Rearrange();
    return true;
}

// ---- painting

void DrawTab3D(QPainter& painter, const QRect& r, TColor color)
{
    // An empty or inverted rectangle draws nothing.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.fillRect(r, Q(color));
    painter.setPen(Q(clBtnHighlight));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(Q(clBtnShadow));
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
    painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
}

TColor TPanelManager::GripColor(const TMPanel* panel, bool highlighted) const
{
    // A panel set to use its parent's tab colour takes the manager's colours. Otherwise it uses
    // its own normal or highlight colour.
    const bool own = panel && !panel->ParentTabColor();
    if (highlighted)
        return own ? panel->TabHighColor() : tabHighColor_;
    return own ? panel->TabColor() : tabColor_;
}

void TPanelManager::PaintGrips(QPainter& painter)
{
    const std::vector<TMPanel*> list = Panels();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const TMPanel* p = list[i];
        if (!p->Visible() || tabWidth_ <= 0)
            continue;
        const QRect grip(p->x() - tabWidth_, p->y(), tabWidth_, p->height());
        if (kind_ == pkMicroSoft) {
            // Two raised bars.
            for (int k = 0; k < 2; ++k) {
                // Two bars, at 2 and 5 pixels into the grip, each made of a light line and a
                // shadow line.
                const int x = grip.left() + 2 + k * 3;
                painter.setPen(Q(clBtnHighlight));
                painter.drawLine(x, grip.top() + 2, x, grip.bottom() - 2);
                painter.setPen(Q(clBtnShadow));
                painter.drawLine(x + 1, grip.top() + 2, x + 1, grip.bottom() - 2);
            }
            continue;
        }
        DrawTab3D(painter, grip, GripColor(p, i == highlight_));
        // The dotted grip pattern down the middle.
        const int cx = grip.left() + tabWidth_ / 2 - 1;
        // Dots every 3 pixels, each with a light dot and a shadow dot one pixel down and right.
        for (int y = grip.top() + 3; y < grip.bottom() - 2; y += 3) {
            painter.setPen(Q(clBtnHighlight));
            painter.drawPoint(cx, y);
            painter.setPen(Q(clBtnShadow));
            painter.drawPoint(cx + 1, y + 1);
        }
        if (blackTabLine_) {
            painter.setPen(Qt::black);
            painter.drawLine(grip.right(), grip.top(), grip.right(), grip.bottom());
        }
    }
}

void TPanelManager::PaintTabs(QPainter& painter)
{
    const QFontMetrics fm(font());
    // The height of a sample with ascender and descender centres the caption's baseline in the
    // tab.
    const int textHeight = fm.boundingRect(QStringLiteral("Ayq")).height();
    for (const TTabEntry& t : tabs_) {
        const TMPanel* p = PanelByIndex(t.childIndex);
        const QRect r(t.left, t.top, t.width, tabHeight_);
        const TColor color = GripColor(p, t.childIndex == highlight_);
        DrawTab3D(painter, r, color);
        if (!p || p->TabCaption().isEmpty())
            continue;
        const int y = t.top + (tabHeight_ - textHeight) / 2 + fm.ascent();
        painter.setFont(font());
        if (tabText3D_) {
            painter.setPen(Qt::white);
            // A white copy one pixel down and right, under the caption drawn below, gives the 3D
            // look.
            painter.drawText(t.left + 14 + 1, y + 1, p->TabCaption());
        }
        // Dark tabs (the default blue) carry light captions.
        painter.setPen(qGray(Q(color).rgb()) < 128 && !tabText3D_ ? Qt::white : Qt::black);
        painter.drawText(t.left + 14, y, p->TabCaption());
    }
}

QImage TPanelManager::PaintImage()
{
    // A stale table is only rebuilt, not resolved, so painting never moves panels.
    if (!TableMatches())
        BuildTable();
    // At least 1x1, so a manager not yet sized still gets a valid image.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(Q(color_));
    QPainter painter(&image);
    PaintGrips(painter);
    PaintTabs(painter);
    if (bevelOuter_ != bvNone) {
        painter.setPen(Q(bevelOuter_ == bvRaised ? clBtnHighlight : clBtnShadow));
        painter.drawLine(0, 0, width() - 1, 0);
    }
    return image;
}

void TPanelManager::paintEvent(QPaintEvent*)
{
    const QImage image = PaintImage();
    QPainter p(this);
    p.drawImage(0, 0, image);
}

}  // namespace lum
