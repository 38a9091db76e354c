// The widget that shows a form (or any root control): paints the control
// tree, hit-tests the deepest control and routes input to it, first through
// the form's designer hook. Scroll boxes in the tree are shown by scroll
// areas whose surfaces paint and route the same way. Windowed standard
// controls show through widgets of their own (peers, peer_layer.h). As a
// child widget of a Qt window the host embeds a control tree there.
#pragma once

#include "framework/controls/form.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/ui/peer_layer.h"

#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <map>

namespace lum {

class TFormHost;

// A drag whose source is a framework object (a field list, a palette item).
class TDragSourceData : public QMimeData {
    Q_OBJECT
public:
    explicit TDragSourceData(TObject* source) : source_(source) {}
    TObject* Source() const { return source_.Get(); }

private:
    TWeak<TObject> source_;
};

// Paints one root's tree and passes its mouse, wheel and drag input to the host.
class TControlSurface : public QWidget {
    Q_OBJECT
public:
    TControlSurface(TFormHost* host, TWinControl* root, QWidget* parent);
    TWinControl* RootControl() const { return root_.Get(); }
    // Where the root's client (0, 0) lies in this widget.
    virtual TPoint Origin() const;
    // The deepest control at a point of this widget.
    TControl* ControlAt(const QPoint& pos) const;

protected:
    // Hints of painted controls.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    TFormHost* host_;
    TWeak<TWinControl> root_;
};

// A scroll box's view: a scroll area kept in step with the box's scroll bars.
class TScrollBoxView : public QScrollArea {
    Q_OBJECT
public:
    TScrollBoxView(TFormHost* host, TScrollBox* box, QWidget* parent);
    TScrollBox* Box() const { return box_.Get(); }
    TControlSurface* Surface() const { return surface_; }
    // Size, scroll bars and positions from the model.
    void Sync();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScrolledTo(TScrollBarKind kind, int value);

    TWeak<TScrollBox> box_;
    TControlSurface* surface_;
    bool syncing_ = false;
};

class TFormHost : public TControlSurface, public IControlHost {
    Q_OBJECT
public:
    // Shows root; a form's host becomes its window. The host is freed with
    // its root.
    explicit TFormHost(TWinControl* root, QWidget* parent = nullptr);
    ~TFormHost() override;

    // The host of a root, made when it has none.
    static TFormHost* For(TWinControl* root);

    TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(root_.Get()); }
    TScrollBoxView* ViewOf(const TWinControl* box) const;
    // The surface that shows control (a scroll box's view, else the host).
    TControlSurface* SurfaceOf(const TControl* control) const;
    // Where control lies on surface; empty when the surface does not show it.
    QRect AreaOf(const TControl* control, const TControlSurface* surface) const;
    // The widget that shows a windowed control; nullptr for painted ones.
    TControlPeer* PeerOf(const TControl* control) const;
    TPeerLayer* Peers() const { return peers_; }
    // How often the views and peers were brought in line with the tree.
    int SyncCount() const { return syncCount_; }

    // Routing, used by the surfaces.
    void RouteMouse(TControlSurface* surface, QMouseEvent* event, uint32_t msg);
    void RouteWheel(TControlSurface* surface, QWheelEvent* event);
    void RouteDrag(TControlSurface* surface, QDropEvent* event, bool drop);
    void EndDrag();
    void MouseLeft();
    void PaintSurface(TControlSurface* surface, const QRect& rect);
    TControl* HoverControl() const { return hover_.Get(); }

    // IControlHost
    void InvalidateControl(TControl* control) override;
    void RepaintControl(TControl* control) override;
    void TreeChanged() override;
    void ControlChanged(TControl* control) override;
    void ActiveControlChanged() override;
    void FocusControl(TWinControl* control) override;
    void ScrollChanged(TWinControl* scrollBox) override;
    TPoint RootScreenOrigin() const override;
    void BeginUpdate() override;
    void EndUpdate() override;
    int UpdateLockCount() const override { return updateLock_; }
    void RootDestroyed() override;
    void SyncWindow() override;
    void FocusWindow() override;
    int ExecModal() override;
    void SetCaptureControl(TControl* control) override;
    TControl* CaptureControl() const override { return captured_ ? capture_.Get() : nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Deliver(TControl* target, TMessage& message);
    void SetHover(TControl* control);
    void UpdateDesignCursor(TControlSurface* surface, const QPoint& pos);
    void SyncViews();
    // The sync that tree changes under the update lock left for later.
    void SyncIfPending();
    void RaiseWindow();
    // Keys that reached the host from a peer were handled there already.
    bool KeyFromPeer() const;

    TPeerLayer* peers_;
    std::map<const TWinControl*, QPointer<TScrollBoxView>> views_;
    TWeak<TControl> hover_;
    TWeak<TControl> capture_;
    TWeak<TControl> dragTarget_;
    TShiftState latched_;  // keyboard part of the shift state at the press
    bool pressed_ = false;
    bool captured_ = false;
    int updateLock_ = 0;
    int handling_ = 0;  // depth of input being handled: the host cannot go then
    bool doomed_ = false;
    bool syncing_ = false;
    bool syncPending_ = false;  // the tree changed under the update lock
    int syncCount_ = 0;
};

// Makes every form get a host window when it is shown.
void InstallFormHosts();

}  // namespace lum
