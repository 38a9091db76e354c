/*
 * Converts a paragraph's indents in points to and from the pixel positions of the ruler's three
 * marker labels, and lets the user drag those markers. ShowIndents places the markers through
 * RulerMarkersOf and keeps the indents it was given, so a resize can place them again against the
 * new width. The event filter on each marker moves it sideways while the left button is held and
 * emits MarkerReleased when the button comes up. The listener then reads IndentsShown, which turns
 * the marker positions back into points through the *IndentAt functions. IndentsOf and
 * ApplyIndents translate between these indents and a Qt block format's margins.
 */
#include "designer/ui/rtf_ruler.h"

#include "designer/ui/design_journal.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTextBlockFormat>

#include <algorithm>
#include <cmath>

namespace lum {

namespace {

// At 4/3, 12 points are 16 pixels, and 16 pixels are 12 points again.
constexpr double kPixelsPerPoint = 4.0 / 3.0;
constexpr double kPointsPerPixel = 3.0 / 4.0;
// The tick label gets 100 tab-and-bar pairs and is then cut to the ruler's width in resizeEvent.
constexpr int kTickPairs = 100;
constexpr int kRulerHeight = 26;

int Pixels(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TRulerMarkers RulerMarkersOf(const TRulerIndents& indents, int rulerWidth)
{
    // With first 12, left 6, right 0 and a width of 400, the markers go to 12*4/3+2 = 18,
    // (18)*4/3+2 = 26 and 400-(6)*4/3-6 = 386. The left marker counts first and left together, and
    // the right marker counts in from the right edge.
    return {Pixels(indents.first * kPixelsPerPoint + 2), Pixels((indents.left + indents.first) * kPixelsPerPoint + 2),
            Pixels(rulerWidth - (indents.right + 6) * kPixelsPerPoint - 6)};
}

// This is the inverse of RulerMarkersOf when halfWidth is 4: (18+4-6)*3/4 = 12 gives the first
// indent of the example back.
double FirstIndentAt(int markerLeft, int halfWidth) { return (markerLeft + halfWidth - 6) * kPointsPerPixel; }

double LeftIndentAt(int markerLeft, int halfWidth, double firstIndent)
{
    // The left marker stands for first plus left, so the first indent comes off: (26+4-6)*3/4 - 12
    // = 6.
    return (markerLeft + halfWidth - 6) * kPointsPerPixel - firstIndent;
}

double RightIndentAt(int markerLeft, int halfWidth, int rulerWidth)
{
    // For the example, (400+4-386-2)*3/4 - 12 = 0, which is the right indent it was placed from.
    return (rulerWidth + halfWidth - markerLeft - 2) * kPointsPerPixel - 12;
}

TRulerIndents IndentsOf(const QTextBlockFormat& format)
{
    // The first line stands textIndent from the left margin; the ruler
    // counts the other lines from the first.
    const double first = format.leftMargin() + format.textIndent();
    // Here left works out to minus textIndent. A leftMargin of 20 with a textIndent of -10 (a
    // hanging indent) gives first 10 and left 10.
    return {first, format.leftMargin() - first, format.rightMargin()};
}

void ApplyIndents(const TRulerIndents& indents, QTextBlockFormat& format)
{
    // Nothing reaches left of the page's margin or past the right edge.
    const double margin = std::max(0.0, indents.first + indents.left);
    const double first = std::max(0.0, indents.first);
    format.setLeftMargin(margin);
    format.setTextIndent(first - margin);
    format.setRightMargin(std::max(0.0, indents.right));
}

TRtfRuler::TRtfRuler(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFrameShape(QFrame::StyledPanel);
    // The fixed height of 26 is split in two: the tick label and the first-line marker take the
    // top half, and the left and right markers start at 13. Each marker is 12 pixels high.
    setFixedHeight(kRulerHeight);
    ticks_ = new QLabel(this);
    ticks_->setObjectName(QStringLiteral("RulerLine"));
    ticks_->setText(QStringLiteral("\t|").repeated(kTickPairs));
    ticks_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ticks_->move(0, 0);
    first_ = MakeMarker("FirstInd", QStringLiteral("\u25BC"), 0);
    left_ = MakeMarker("LeftInd", QStringLiteral("\u25B2"), kRulerHeight / 2);
    right_ = MakeMarker("RightInd", QStringLiteral("\u25B2"), kRulerHeight / 2);
}

QLabel* TRtfRuler::MakeMarker(const char* name, const QString& glyph, int top)
{
    auto* marker = new QLabel(glyph, this);
    marker->setObjectName(QString::fromLatin1(name));
    marker->setProperty(kJournalWidget, true);
    marker->setAlignment(Qt::AlignCenter);
    QFont font = marker->font();
    font.setPixelSize(8);
    marker->setFont(font);
    marker->setGeometry(0, top, kRulerMarkerWidth, kRulerHeight / 2 - 1);
    marker->setCursor(Qt::SizeHorCursor);
    // Each marker's mouse events come to eventFilter, which is how the drag works without a marker
    // subclass.
    marker->installEventFilter(this);
    return marker;
}

QLabel* TRtfRuler::Marker(TMarker marker) const
{
    switch (marker) {
    case TMarker::First: return first_;
    case TMarker::Left: return left_;
    case TMarker::Right: return right_;
    }
    // This is reached only for a value outside the three enumerators, and then gives null.
    return nullptr;
}

void TRtfRuler::ShowIndents(const TRulerIndents& indents)
{
    // The indents are kept because the right marker's pixel position depends on width(), so
    // resizeEvent has to place the markers again from them.
    shown_ = indents;
    const TRulerMarkers markers = RulerMarkersOf(indents, width());
    first_->move(markers.first, first_->y());
    left_->move(markers.left, left_->y());
    right_->move(markers.right, right_->y());
}

TRulerIndents TRtfRuler::IndentsShown() const
{
    const int half = kRulerMarkerWidth / 2;
    TRulerIndents indents;
    // The left indent is computed from the first indent just found, so the two markers are read in
    // this order.
    indents.first = FirstIndentAt(first_->x(), half);
    indents.left = LeftIndentAt(left_->x(), half, indents.first);
    indents.right = RightIndentAt(right_->x(), half, width());
    return indents;
}

bool TRtfRuler::eventFilter(QObject* watched, QEvent* event)
{
    auto* marker = qobject_cast<QLabel*>(watched);
    // Events for any other watched object go to the base class untouched.
    if (!marker || (marker != first_ && marker != left_ && marker != right_))
        return QFrame::eventFilter(watched, event);
    const auto follow = [&](const QMouseEvent* mouse) {
        // The mouse x is in the marker's own coordinates, and dragOffset_ is half the marker's
        // width, so each step puts the marker's centre under the cursor. Only x changes.
        marker->move(marker->x() + static_cast<int>(mouse->position().x()) - dragOffset_, marker->y());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        dragOffset_ = marker->width() / 2;
        dragging_ = true;
        follow(mouse);
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_)
            follow(static_cast<QMouseEvent*>(event));
        // Moves are consumed only while a drag is under way.
        return dragging_;
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        follow(static_cast<QMouseEvent*>(event));
        // The final follow runs before the signal, so a listener reading IndentsShown sees where
        // the marker was let go.
        emit MarkerReleased(marker == first_ ? TMarker::First : marker == left_ ? TMarker::Left : TMarker::Right);
        return true;
    default: return QFrame::eventFilter(watched, event);
    }
}

void TRtfRuler::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The ticks fill the top half across the new width, and the markers are placed again because
    // the right one is measured from the right edge.
    ticks_->resize(width(), height() / 2);
    ShowIndents(shown_);
}

}  // namespace lum
