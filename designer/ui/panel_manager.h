// The tool strip of the main window: TPanelManager stacks tool panels
// (TMPanel) in rows, draws a grip left of each, lets the user drag a panel
// to another place, collapse it to a tab (a click on its grip) and back (a
// click on the tab), and tear it off into a floating tool window that docks
// back when it closes. The rules of the tables are in designer/panel_layout.h.
//
// Mouse state: a press remembers the panel under it (hit_, -1 none) and the
// point; a move of 4 pixels or more with the button down starts a drag
// (dragging_), which shows the outline until the release. The release
// either floats the panel (outline far enough outside the strip and the
// panel Floatable), places it at the outline, or, without a drag, toggles
// the panel's visibility. Every release clears the state.
#pragma once

#include "designer/panel_layout.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/controls/menus.h"
#include "framework/core/colors.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TMPanel;
class TPanelManager;
class TDragOutline;

// The component through which a panel counts among its owner's components:
// the owner's walks (speed bars by name, in component order) find panels
// through it. It goes with its panel; the panel forgets it when the owner
// frees it first.
class TPanelComponent : public TComponent {
    LUM_OBJECT(TPanelComponent, TComponent)
public:
    explicit TPanelComponent(TComponent* owner) : TComponent(owner) {}
    TMPanel* Panel() const { return panel_; }

private:
    friend class TMPanel;
    QPointer<TMPanel> panel_;
};

// The panel of a component, nullptr when it is none.
TMPanel* PanelOfComponent(TComponent* component);

using TResizeToolWindowEvent = std::function<void(TMPanel* panel, int width, int height)>;
using TEndFloatEvent = std::function<void(TMPanel* panel, TCloseAction action)>;
using TPanelActionEvent = std::function<void(TMPanel* panel, int action, bool& canDo)>;

// Panel actions the strip asks about.
constexpr int kPanelActionFloat = 4;
constexpr int kPanelActionDock = 6;

class TMPanel : public QFrame {
    Q_OBJECT
public:
    // owner: the component that owns the panel in the owner tree (may be
    // nullptr); parent: the strip or any widget.
    explicit TMPanel(TComponent* owner, QWidget* parent = nullptr);
    ~TMPanel() override;

    TComponent* Owner() const;
    TPanelComponent* Component() const { return component_.Get(); }
    QString Name() const { return objectName(); }
    // A name the owner refuses (invalid or taken) leaves the old one.
    void SetName(const QString& name);

    TColor TabColor() const { return tabColor_; }
    void SetTabColor(TColor v);
    TColor TabHighColor() const { return tabHighColor_; }
    void SetTabHighColor(TColor v);
    bool ParentTabColor() const { return parentTabColor_; }
    void SetParentTabColor(bool v);
    const QString& TabCaption() const { return tabCaption_; }
    void SetTabCaption(const QString& v);
    bool Floatable() const { return floatable_; }
    void SetFloatable(bool v) { floatable_ = v; }
    bool FloatStayOnTop() const { return floatStayOnTop_; }
    void SetFloatStayOnTop(bool v) { floatStayOnTop_ = v; }
    bool FloatSizeable() const { return floatSizeable_; }
    void SetFloatSizeable(bool v) { floatSizeable_ = v; }
    bool Maximize() const { return maximize_; }
    void SetMaximize(bool v);
    int MinWidth() const { return minWidth_; }
    // Taken only when greater than 5.
    void SetMinWidth(int v);
    // The panel's own visibility (not its window's): a collapsed panel is
    // not visible.
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    // The menu a right click on the panel pops up.
    TPopupMenu* PopUpMenu() const { return popUpMenu_.Get(); }
    void SetPopUpMenu(TPopupMenu* menu) { popUpMenu_ = menu; }
    TResizeToolWindowEvent OnResizeToolWindow;
    TEndFloatEvent OnEndFloat;

    // While floating with a handler, the handler decides the window's size;
    // a call from inside the handler is ignored.
    virtual void ResizeToolWindow(int width, int height);
    // The bounds moved to whole rows of the strip.
    virtual QRect ClipToRows(const QRect& bounds, int rowUnit) const;
    // Called before the panel moves into its floating window.
    virtual void SaveFloatState() {}
    // The floating window closed with action: OnEndFloat, then the window
    // is forgotten.
    virtual void EndFloat(TCloseAction action);

    // 1: the floating window's height, 2: its width; 0 when docked or for
    // any other kind.
    int GetFloatExtent(int kind) const;
    // The greatest right and bottom of the child widgets, at least 10 each,
    // plus the margins.
    void GetContentSize(int& width, int& height) const;
    // The rows the panel covers, from 0.
    int FirstRow(int rowUnit) const;
    int LastRow(int rowUnit) const;

    bool Floating() const { return floating_; }
    QWidget* FloatWindow() const { return floatWindow_; }
    // The strip the panel docks in (also while it floats).
    TPanelManager* Manager() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool resizingToolWindow_ = false;

private:
    friend class TPanelManager;

    TOwned<TPanelComponent> component_;
    TColor tabColor_ = clBlue;
    TColor tabHighColor_ = 0xFFC0C0;
    bool parentTabColor_ = true;
    QString tabCaption_;
    bool floatable_ = true;
    bool floatStayOnTop_ = true;
    bool floatSizeable_ = false;
    bool maximize_ = false;
    bool visible_ = true;
    int minWidth_ = 100;
    TBevelCut bevelOuter_ = bvRaised;
    TWeak<TPopupMenu> popUpMenu_;

    QPointer<QWidget> floatWindow_;
    QPointer<TPanelManager> dock_;
    bool floating_ = false;
    int marginWidth_ = 0;
    int marginHeight_ = 0;
    QRect savedBounds_;
    bool savedVisible_ = true;
    TBevelCut savedBevel_ = bvRaised;
};

class TPanelManager : public QWidget {
    Q_OBJECT
public:
    explicit TPanelManager(QWidget* parent = nullptr);
    ~TPanelManager() override;

    TPanelKind PanelKind() const { return kind_; }
    void SetPanelKind(TPanelKind v);
    // The row height; 1 in pkNetScape, where panels stack by the pixel.
    int ButtonHeight() const { return kind_ == pkNetScape ? 1 : buttonHeight_; }
    void SetButtonHeight(int v);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int v);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int v);
    TColor TabColor() const { return tabColor_; }
    // Also sets TabHighColor: 192 added to each byte, capped at 255.
    void SetTabColor(TColor v);
    TColor TabHighColor() const { return tabHighColor_; }
    void SetTabHighColor(TColor v);
    bool TabHighLight() const { return tabHighLight_; }
    void SetTabHighLight(bool v) { tabHighLight_ = v; }
    bool TabText3D() const { return tabText3D_; }
    void SetTabText3D(bool v);
    bool BlackTabLine() const { return blackTabLine_; }
    void SetBlackTabLine(bool v);
    TColor CheckColor() const { return checkColor_; }
    void SetCheckColor(TColor v) { checkColor_ = v; }
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);

    std::function<void(TMPanel* panel)> OnPanelChange;  // kept for the owner; the strip never fires it
    TPanelActionEvent OnPanelAction;
    std::function<void(TPanelManager* sender)> OnResize;

    // Brackets bulk changes; EndUpdate repaints.
    void BeginUpdate() { updating_ = true; }
    void EndUpdate();
    bool Updating() const { return updating_; }

    // Rebuilds the table, resolves overlaps and arranges; after every change
    // of the set of panels.
    void Rearrange();
    // Tears a panel off into a tool window at a screen position.
    void FloatPanel(TMPanel* panel, int top, int left);
    // What closing a floating window does: docks the panel back unless the
    // owner refuses (then false and the window stays open).
    bool DockPanel(TMPanel* panel, TCloseAction action = caHide);
    // The child index of the panel whose grip holds the point, else of the
    // tab that holds it, else -1.
    int PanelAt(int x, int y) const;

    // The TMPanel children in child order (the index is the child index).
    std::vector<TMPanel*> Panels() const;
    TMPanel* PanelByIndex(int childIndex) const;
    const std::vector<TPanelEntry>& PanelTable() const { return table_; }
    const std::vector<TTabEntry>& TabTable() const { return tabs_; }
    int HighlightIndex() const { return highlight_; }
    bool Dragging() const { return dragging_; }
    // The drag outline in the strip's coordinates, and whether the drop
    // would float the panel.
    QRect DragOutline() const { return outline_; }
    bool DropFloats() const { return dropFloats_; }
    TDragOutline* OutlineWindow() const { return outlineWindow_.get(); }
    // The strip as painted, for a person or a test to look at.
    QImage PaintImage();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildTable();
    void Resolve();
    void Arrange();
    bool TableMatches() const;
    void SetHighlight(int index);
    QRect PanelRectOf(int childIndex) const;
    bool OutlineFloats(const QRect& outline, const TMPanel* panel) const;
    void DropAt(TMPanel* panel, const QRect& outline);
    void ClearMouse();
    void PaintGrips(QPainter& painter);
    void PaintTabs(QPainter& painter);
    TColor GripColor(const TMPanel* panel, bool highlighted) const;

    TPanelKind kind_ = pkNetScape;
    int buttonHeight_ = 26;
    int tabWidth_ = 10;
    int tabHeight_ = 10;
    TColor tabColor_ = clBlue;
    TColor tabHighColor_ = 0xFFC0C0;
    bool tabHighLight_ = false;
    bool tabText3D_ = false;
    bool blackTabLine_ = false;
    TColor checkColor_ = clBlack;
    TBevelCut bevelOuter_ = bvNone;
    TColor color_ = clBtnFace;

    std::vector<TPanelEntry> table_;
    std::vector<TTabEntry> tabs_;
    int highlight_ = -1;
    int hit_ = -1;
    QPoint downPoint_;   // the outline's origin: the press, or a collapsed panel's own corner
    QPoint pressPoint_;  // where the button went down: the drag threshold counts from here
    bool pressed_ = false;
    bool dragging_ = false;
    QRect outline_;
    bool dropFloats_ = false;
    bool updating_ = false;
    bool arranging_ = false;
    std::unique_ptr<TDragOutline> outlineWindow_;
};

// The 3D tab look both the grips and the tabs use.
void DrawTab3D(QPainter& painter, const QRect& rect, TColor color);

}  // namespace lum
