// The rich-text editor's ruler: tick marks and three indent markers (first
// line, left, right) that show the paragraph's indents at 4/3 pixel per
// point and set them when a marker is dragged and let go.
#pragma once

#include <QFrame>
#include <QLabel>

class QTextBlockFormat;

namespace lum {

// A paragraph's indents in points as the ruler sees them: the first line's
// indent from the margin, the other lines' indent from the first line's,
// and the right indent.
struct TRulerIndents {
    double first = 0;
    double left = 0;
    double right = 0;
    friend bool operator==(const TRulerIndents&, const TRulerIndents&) = default;
};

// Where each marker's left edge stands on a ruler rulerWidth pixels wide.
struct TRulerMarkers {
    int first = 0;
    int left = 0;
    int right = 0;
    friend bool operator==(const TRulerMarkers&, const TRulerMarkers&) = default;
};

TRulerMarkers RulerMarkersOf(const TRulerIndents& indents, int rulerWidth);
// The indents a marker let go at markerLeft sets; halfWidth is half the
// marker's width, as remembered when it was pressed.
double FirstIndentAt(int markerLeft, int halfWidth);
double LeftIndentAt(int markerLeft, int halfWidth, double firstIndent);
double RightIndentAt(int markerLeft, int halfWidth, int rulerWidth);

// A Qt paragraph format's indents and back (its margins count in points).
TRulerIndents IndentsOf(const QTextBlockFormat& format);
void ApplyIndents(const TRulerIndents& indents, QTextBlockFormat& format);

// The marker widgets are 8 pixels wide, so half a marker is 4.
inline constexpr int kRulerMarkerWidth = 8;

class TRtfRuler : public QFrame {
    Q_OBJECT
public:
    enum class TMarker { First, Left, Right };

    explicit TRtfRuler(QWidget* parent = nullptr);

    QLabel* Ticks() const { return ticks_; }
    QLabel* Marker(TMarker marker) const;
    // Puts the markers where indents say.
    void ShowIndents(const TRulerIndents& indents);
    // The indents the markers show now: the first and the left marker set
    // the first line's and the other lines' indents, the right its own.
    TRulerIndents IndentsShown() const;

signals:
    // A marker was dragged and let go.
    void MarkerReleased(TMarker marker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* MakeMarker(const char* name, const QString& glyph, int top);

    QLabel* ticks_ = nullptr;
    QLabel* first_ = nullptr;
    QLabel* left_ = nullptr;
    QLabel* right_ = nullptr;
    TRulerIndents shown_;
    int dragOffset_ = 0;
    bool dragging_ = false;
};

}  // namespace lum
