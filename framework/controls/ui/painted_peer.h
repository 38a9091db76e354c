// The widget of a windowed control that paints itself (the code editor):
// it paints the control through a canvas, keeps the control's scroll bars
// at its right and bottom edges, blinks the control's caret, scrolls and
// repaints parts of its area, shows a hint window at a point, passes mouse
// moves, the wheel, input-method text and dropped local files to the
// control, and shows the cursor the control names for each point. Keys,
// presses and the focus reach the control through the peer layer.
#pragma once

#include "framework/controls/ui/control_peer.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

namespace lum {

class TPaintedWindow;

class TPaintedPeer : public TControlPeer {
    Q_OBJECT
public:
    TPaintedPeer(TWinControl* control, QWidget* parent);
    ~TPaintedPeer() override;
    static TControlPeer* Make(TWinControl* control, QWidget* parent) { return new TPaintedPeer(control, parent); }
    TPaintedWindow* Window() const { return window_; }

protected:
    void SyncState() override;

private:
    TPaintedWindow* window_;
};

class TPaintedWindow : public QWidget, public IControlWindow {
    Q_OBJECT
public:
    TPaintedWindow(TWinControl* control, QWidget* parent);
    ~TPaintedWindow() override;

    // IControlWindow
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetScrollInfo(TScrollBarKind kind, const TScrollInfo& info) override;
    void ScrollArea(int dx, int dy, const TRect& area) override;
    void InvalidateRect(const TRect& r) override;
    void Update() override { repaint(); }
    void ShowHintAt(const QString& text, const TRect& screenRect) override;
    void HideHint() override;
    void BeginDrag(TObject* source) override;

    QScrollBar* Bar(TScrollBarKind kind) const { return kind == sbHorizontal ? hbar_ : vbar_; }
    bool CaretShown() const { return caretVisible_; }
    QRect CaretRect() const { return caret_; }
    // The one hint window of the program (nullptr before the first hint).
    static QWidget* HintWindow();
    // Local files of mime dropped at a point go to the control when it
    // takes files; false when none went.
    bool DropFiles(const QMimeData* mime, QPoint point);
    // Places the bars at the edges (after a resize or a style change).
    void LayoutBars();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BarAction(TScrollBarKind kind, int action);
    void BarReleased(TScrollBarKind kind);
    void Send(uint32_t msg, intptr_t code, int pos);
    void Blink();
    // A drag of a framework object over the control: DragOver (or
    // DragDrop); false when the data is something else.
    bool ObjectDrag(QDropEvent* event, bool drop);
    // A drag entered or moves: an object drag, or local files when the
    // control takes them.
    void DragOverWindow(QDropEvent* event);

    TWeak<TWinControl> control_;
    QScrollBar* hbar_;
    QScrollBar* vbar_;
    std::array<TScrollInfo, 2> info_{};
    QTimer blink_;
    QRect caret_;
    bool caretExists_ = false;
    bool caretVisible_ = false;
    bool blinkOn_ = true;
    bool syncing_ = false;
    bool painting_ = false;  // the caret is drawn after the control: no repaint for it
};

}  // namespace lum
