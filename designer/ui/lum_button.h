// TLumButton: the flat speed button of the designer's windows. It shows a
// text, an image of an image list and, with ShowColor, a 5-pixel colour line
// along its bottom; a Shift-click latches it (a blue frame) so that a palette
// class stays chosen for several insertions. Buttons of one parent with the
// same GroupIndex (not 0) are exclusive: one is down at a time.
#pragma once

#include "designer/palette_registry.h"
#include "framework/core/colors.h"

#include <QAbstractButton>

namespace lum {

class TLumButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TLumButton(QWidget* parent = nullptr);

    bool ShowColor() const { return showColor_; }
    void SetShowColor(bool v);
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor v);
    TImageList* Images() const { return images_.Get(); }
    void SetImages(TImageList* v);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    QString Text() const { return text_; }
    void SetText(const QString& v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    bool Down() const { return down_; }
    // Going down puts the other buttons of the group up.
    void SetDown(bool v);
    // Whether Shift was held at the last press (shown as a blue frame).
    bool ShiftLatched() const { return shiftLatched_; }

    // Where the image is drawn: centred, above the text's 15 pixels when
    // there is a text, never at a negative offset.
    QPoint ImagePos() const;
    QSize sizeHint() const override;

signals:
    // The button was clicked (after Down and the latch took the click).
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DownChanged();

    bool showColor_ = false;
    TColor penColor_ = clBlack;
    TWeak<TImageList> images_;
    int imageIndex_ = -1;
    QString text_;
    bool flat_ = true;
    int groupIndex_ = 0;
    bool down_ = false;
    bool shiftLatched_ = false;
    bool hover_ = false;
    bool pressedInside_ = false;
};

}  // namespace lum
