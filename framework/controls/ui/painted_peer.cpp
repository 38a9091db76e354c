/*
 * Shows a windowed control through a Qt widget that the control paints itself. TPaintedPeer
 * creates a TPaintedWindow and installs it as the control's window. The window paints through a
 * canvas, draws an XOR caret and lays out its own scroll bars. It turns Qt mouse, wheel,
 * scroll-bar, input-method and drag events into messages or calls on the control, each run inside
 * Guarded. Scroll-bar state arrives from the control through SetScrollInfo, and user scrolling
 * goes back as WM_HSCROLL or WM_VSCROLL. A single shared label shows hints for all windows.
 */
#include "framework/controls/ui/painted_peer.h"

#include "framework/controls/ui/form_host.h"
#include "framework/controls/ui/qt_events.h"
#include "framework/graphics/painter_canvas.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

namespace lum {

namespace {

// Any cursor not listed here, including the plain arrow, falls back to Qt::ArrowCursor.
Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crIBeam: return Qt::IBeamCursor;
    case crCross: return Qt::CrossCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crNone: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
    }
}

// A bar whose wheel turns go to the control, like the rest of its area.
class TWheelPassingBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // Ignoring the event lets it propagate to the parent TPaintedWindow, whose wheelEvent sends
    // WM_MOUSEWHEEL.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QPointer<QLabel>& SharedHint()
{
    // One label serves every window. If the label is destroyed, the QPointer goes null and
    // ShowHintAt makes a new one.
    static QPointer<QLabel> hint;
    return hint;
}

// Keeps only local-file URLs. A null mime object, or one without URLs, yields an empty list, which
// callers read as "not a file drag".
QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

}  // namespace

// ---- the peer

TPaintedPeer::TPaintedPeer(TWinControl* control, QWidget* parent)
    : TControlPeer(control, new TPaintedWindow(control, parent)), window_(static_cast<TPaintedWindow*>(Widget()))
{
    // From here on the control paints, scrolls and handles its caret through window_.
    control->SetWindow(window_);
}

TPaintedPeer::~TPaintedPeer()
{
    // Control() is null if the control went first; then there is nothing to detach.
    if (TWinControl* c = Control())
        c->SetWindow(nullptr);
}

// A state sync repaints the whole window.
void TPaintedPeer::SyncState() { window_->update(); }

// ---- the window

TPaintedWindow::TPaintedWindow(TWinControl* control, QWidget* parent)
    : QWidget(parent), control_(control), hbar_(new TWheelPassingBar(Qt::Horizontal, this)),
      vbar_(new TWheelPassingBar(Qt::Vertical, this))
{
    // StrongFocus gives the window keyboard focus by tab and click. Mouse tracking delivers moves
    // with no button held, so mouseMoveEvent can set the cursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The control paints every pixel, so Qt skips erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every drag is looked at; the control says which it takes.
    setAcceptDrops(true);
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setCursor(Qt::ArrowCursor);
        bar->hide();
        // The bars take their own clicks; the control does not see them.
        bar->setProperty("lumOwnInput", true);
    }
    connect(hbar_, &QScrollBar::actionTriggered, this, [this](int a) { BarAction(sbHorizontal, a); });
    connect(vbar_, &QScrollBar::actionTriggered, this, [this](int a) { BarAction(sbVertical, a); });
    connect(hbar_, &QScrollBar::sliderReleased, this, [this] { BarReleased(sbHorizontal); });
    connect(vbar_, &QScrollBar::sliderReleased, this, [this] { BarReleased(sbVertical); });
    // The caret blinks at half the platform flash time; a non-positive flash time falls back to
    // 500 ms.
    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, &TPaintedWindow::Blink);
}

TPaintedWindow::~TPaintedWindow()
{
    // The control's window is cleared only if it still points here, so a window installed later is
    // left alone.
    if (TWinControl* c = control_.Get(); c && &c->Window() == this)
        c->SetWindow(nullptr);
}

void TPaintedWindow::LayoutBars()
{
    // Bars run along the bottom and right edges. When both are shown, each is shortened by
    // kScrollBarSize, leaving a corner square that paintEvent fills.
    const bool h = info_[sbHorizontal].Visible;
    const bool v = info_[sbVertical].Visible;
    hbar_->setVisible(h);
    vbar_->setVisible(v);
    if (h)
        hbar_->setGeometry(0, height() - kScrollBarSize, width() - (v ? kScrollBarSize : 0), kScrollBarSize);
    if (v)
        vbar_->setGeometry(width() - kScrollBarSize, 0, kScrollBarSize, height() - (h ? kScrollBarSize : 0));
}

void TPaintedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutBars();
}

void TPaintedWindow::paintEvent(QPaintEvent* event)
{
    TWinControl* c = control_.Get();
    if (!c)
        return;
    {
        // The canvas lives in its own block and is ended before QPainter opens on the same widget.
        TScreenCanvas canvas(this);
        canvas.SetClipRect(TRect::FromQRect(event->rect()));
        // While painting_ is set, caret calls made from Paint only record their state. The caret
        // is drawn below after Paint returns, so no extra update is scheduled.
        painting_ = true;
        Guarded("Paint", [&] { c->Paint(canvas); });
        painting_ = false;
        canvas.End();
    }
    QPainter painter(this);
    // The corner between the two bars.
    if (hbar_->isVisible() && vbar_->isVisible())
        painter.fillRect(width() - kScrollBarSize, height() - kScrollBarSize, kScrollBarSize, kScrollBarSize,
                         palette().color(QPalette::Button));
    // The caret is drawn only when it is shown, in its on phase, and the window has focus. XOR
    // with white inverts the pixels, so a second draw restores them.
    if (caretVisible_ && blinkOn_ && hasFocus()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caret_, Qt::white);
    }
}

// ---- caret

void TPaintedWindow::CreateCaret(int width, int height)
{
    // Repaints the old caret area before the size changes.
    if (caretVisible_)
        update(caret_);
    caret_.setSize(QSize(width, height));
    caretExists_ = true;
    // A new caret starts hidden; ShowCaret needs caretExists_ to show it.
    caretVisible_ = false;
}

void TPaintedWindow::DestroyCaret()
{
    if (caretVisible_)
        update(caret_);
    caretExists_ = caretVisible_ = false;
    blink_.stop();
}

void TPaintedWindow::SetCaretPos(int x, int y)
{
    // An unchanged position costs no repaint and does not restart the blink.
    if (caret_.topLeft() == QPoint(x, y))
        return;
    if (painting_) {
        caret_.moveTo(x, y);
        return;
    }
    if (caretVisible_)
        update(caret_);
    caret_.moveTo(x, y);
    // A move restarts the blink in its on phase, so the caret is seen at once at its new place.
    blinkOn_ = true;
    if (caretVisible_) {
        update(caret_);
        blink_.start();
    }
    // Lets the input method re-ask for the caret rectangle, which inputMethodQuery answers.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TPaintedWindow::ShowCaret()
{
    if (!caretExists_ || caretVisible_)
        return;
    // During Paint, setting the flag is enough because paintEvent draws the caret afterwards.
    if (painting_) {
        caretVisible_ = true;
        return;
    }
    caretVisible_ = true;
    blinkOn_ = true;
    update(caret_);
    blink_.start();
}

void TPaintedWindow::HideCaret()
{
    if (!caretVisible_)
        return;
    caretVisible_ = false;
    if (painting_)
        return;
    update(caret_);
    blink_.stop();
}

void TPaintedWindow::Blink()
{
    blinkOn_ = !blinkOn_;
    update(caret_);
}

// ---- scroll bars

void TPaintedWindow::SetScrollInfo(TScrollBarKind kind, const TScrollInfo& info)
{
    // Only a change in visibility needs a new layout.
    const bool layout = info.Visible != info_[kind].Visible;
    info_[kind] = info;
    QScrollBar* bar = Bar(kind);
    // While syncing_ is set, Send drops messages, so setting the bar from the model is not
    // reported back to the control.
    syncing_ = true;
    // The thumb stands at most at Max - Page + 1.
    bar->setRange(info.Min, std::max(info.Min, info.Max - std::max(info.Page, 1) + 1));
    bar->setPageStep(std::max(1, info.Page));
    bar->setSingleStep(1);
    bar->setValue(info.Pos);
    syncing_ = false;
    if (layout)
        LayoutBars();
}

void TPaintedWindow::BarAction(TScrollBarKind kind, int action)
{
    QScrollBar* bar = Bar(kind);
    // Any action not listed returns without a message.
    intptr_t code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    Send(kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL, code, bar->sliderPosition());
    // The bar shows where the control went, not where the bar would go.
    bar->setSliderPosition(info_[kind].Pos);
}

void TPaintedWindow::BarReleased(TScrollBarKind kind)
{
    // A slider release reports the final position, then the end of scrolling.
    const uint32_t msg = kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL;
    Send(msg, SB_THUMBPOSITION, Bar(kind)->sliderPosition());
    Send(msg, SB_ENDSCROLL, 0);
}

void TPaintedWindow::Send(uint32_t msg, intptr_t code, int pos)
{
    if (syncing_)
        return;
    TWinControl* c = control_.Get();
    if (!c)
        return;
    Guarded("Scroll", [&] {
        TMessage m;
        m.Msg = msg;
        m.WParam = code;
        m.LParam = pos;
        c->Dispatch(m);
    });
}

// QWidget::scroll moves the already painted pixels in area and repaints only the exposed strip.
void TPaintedWindow::ScrollArea(int dx, int dy, const TRect& area) { scroll(dx, dy, area.ToQRect()); }

void TPaintedWindow::InvalidateRect(const TRect& r) { update(r.ToQRect()); }

// ---- hint

QWidget* TPaintedWindow::HintWindow() { return SharedHint().data(); }

void TPaintedWindow::ShowHintAt(const QString& text, const TRect& screenRect)
{
    QPointer<QLabel>& hint = SharedHint();
    if (!hint) {
        // The label is a top-level tooltip window with no parent. It is kept on close, so it is
        // hidden and reused.
        hint = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        hint->setAttribute(Qt::WA_DeleteOnClose, false);
        hint->setPalette(QToolTip::palette());
        hint->setAutoFillBackground(true);
        hint->setFrameStyle(QFrame::Box | QFrame::Plain);
        hint->setMargin(2);
        hint->setObjectName(QStringLiteral("lumScrollHint"));
    }
    hint->setText(text);
    // screenRect is in screen coordinates, which a top-level widget's geometry uses.
    hint->setGeometry(screenRect.ToQRect());
    hint->show();
    hint->raise();
}

void TPaintedWindow::HideHint()
{
    if (QLabel* hint = SharedHint().data())
        hint->hide();
}

// ---- input

void TPaintedWindow::mouseMoveEvent(QMouseEvent* event)
{
    TWinControl* c = control_.Get();
    // In design mode this widget neither sets the cursor nor sends moves.
    if (!c || c->IsDesigning())
        return;
    const QPoint p = event->position().toPoint();
    Guarded("Mouse", [&] {
        setCursor(ShapeOf(c->CursorAt({p.x(), p.y()})));
        TMessage m;
        m.Msg = WM_MOUSEMOVE;
        m.Pos = {p.x(), p.y()};
        const QPoint global = event->globalPosition().toPoint();
        m.ScreenPos = {global.x(), global.y()};
        // Shift combines the keyboard modifiers with the mouse buttons that are held.
        m.Shift = KeysOf(event->modifiers()) + ButtonsOf(event->buttons());
        c->Dispatch(m);
    });
}

void TPaintedWindow::wheelEvent(QWheelEvent* event)
{
    TWinControl* c = control_.Get();
    if (!c)
        return;
    const QPoint global = event->globalPosition().toPoint();
    TMessage m;
    m.Msg = WM_MOUSEWHEEL;
    m.ScreenPos = {global.x(), global.y()};
    m.Pos = {static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
    m.Shift = KeysOf(event->modifiers()) + ButtonsOf(event->buttons());
    // Only the vertical wheel angle is passed on.
    m.WheelDelta = event->angleDelta().y();
    Guarded("Wheel", [&] { c->Dispatch(m); });
    // A zero Result means the control did not use the wheel, so the event goes on to the parent.
    event->setAccepted(m.Result != 0);
}

// Keys reach the control through the peer layer; the widget only keeps
// them from going further up.
void TPaintedWindow::keyPressEvent(QKeyEvent* event) { event->accept(); }

void TPaintedWindow::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

void TPaintedWindow::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text arrives as typed characters.
    TWinControl* c = control_.Get();
    const QString text = event->commitString();
    if (c && !text.isEmpty())
        Guarded("Keys", [&] {
            // A character's handler may destroy the control; the weak reference ends the loop
            // then. Each UTF-16 unit is sent as its own WM_CHAR.
            TWeak<TWinControl> weak(c);
            for (QChar ch : text) {
                if (!weak)
                    break;
                TMessage m;
                m.Msg = WM_CHAR;
                m.Char = ch;
                c->Dispatch(m);
            }
        });
    // Pre-edit text is not shown; the event is accepted even without committed text.
    event->accept();
}

QVariant TPaintedWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return caret_;
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}

void TPaintedWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus returns with the caret in its on phase; blinking restarts only if the caret is shown.
    blinkOn_ = true;
    if (caretVisible_)
        blink_.start();
    update(caret_);
}

void TPaintedWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // paintEvent skips the caret without focus, so this update erases it.
    blink_.stop();
    update(caret_);
}

void TPaintedWindow::BeginDrag(TObject* source)
{
    TWinControl* c = control_.Get();
    if (!c)
        return;
    TWeak<TWinControl> weak(c);
    // exec blocks until the drop or cancel. The mime data holds the source only weakly.
    auto* drag = new QDrag(this);
    drag->setMimeData(new TDragSourceData(source));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // The release ended the drag: the control sees it too.
    if (!weak)
        return;
    // No mouse event carries the release, so the cursor position is mapped into this widget and no
    // buttons are set.
    const QPoint p = mapFromGlobal(QCursor::pos());
    TMessage m;
    m.Msg = WM_LBUTTONUP;
    m.Pos = {p.x(), p.y()};
    m.Shift = KeysOf(QGuiApplication::keyboardModifiers());
    Guarded("Drag", [&] { c->Dispatch(m); });
}

bool TPaintedWindow::ObjectDrag(QDropEvent* event, bool drop)
{
    // Returns false only for drags that carry no TDragSourceData, so file handling can follow. A
    // drag the control refuses still returns true.
    const auto* dragged = qobject_cast<const TDragSourceData*>(event->mimeData());
    TWinControl* c = control_.Get();
    if (!dragged || !c)
        return false;
    const QPoint p = event->position().toPoint();
    bool accept = false;
    Guarded("Drag", [&] {
        if (drop) {
            // A drop is accepted once the control has been given it. Over a drag, the control's
            // DragOver decides.
            c->DragDrop(dragged->Source(), p.x(), p.y());
            accept = true;
        } else {
            c->DragOver(dragged->Source(), p.x(), p.y(), dsDragMove, accept);
        }
    });
    if (accept) {
        // Ctrl held gives a copy; otherwise the drop is a move.
        event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    return true;
}

void TPaintedWindow::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void TPaintedWindow::DragOverWindow(QDropEvent* event)
{
    if (ObjectDrag(event, false))
        return;
    TWinControl* c = control_.Get();
    // File drags are accepted only by a control that takes files, and only with at least one local
    // file.
    if (c && c->AcceptsFiles() && !LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPaintedWindow::dragEnterEvent(QDragEnterEvent* event) { DragOverWindow(event); }

void TPaintedWindow::dragMoveEvent(QDragMoveEvent* event) { DragOverWindow(event); }

bool TPaintedWindow::DropFiles(const QMimeData* mime, QPoint point)
{
    TWinControl* c = control_.Get();
    const QStringList files = LocalFiles(mime);
    // Returning false without calling the control makes dropEvent ignore the drop.
    if (!c || !c->AcceptsFiles() || files.isEmpty())
        return false;
    Guarded("Drop", [&] { c->FilesDropped(files, {point.x(), point.y()}); });
    return true;
}

void TPaintedWindow::dropEvent(QDropEvent* event)
{
    if (ObjectDrag(event, true))
        return;
    if (DropFiles(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace lum
