// TLumValEdit: a numeric edit box. Typing is filtered to digits, "-", the
// thousands separator and one decimal separator; the value is clamped into
// MinValue..MaxValue (equal bounds: no clamp) and shown through
// FormatEditStr while the box has the focus and FormatShowStr otherwise. A
// text that is no number turns the box red and reads as 0. An attached
// up-down (TLumUpDown) stands at the box's right edge and steps the value by 1.
#pragma once

#include "framework/core/colors.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace lum {

class TLumUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TLumUpDown(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 21}; }

signals:
    // +1 for the upper half, -1 for the lower.
    void Clicked(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class TLumValEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLumValEdit(QWidget* parent = nullptr);
    ~TLumValEdit() override;

    const QString& FormatEditStr() const { return formatEdit_; }
    void SetFormatEditStr(const QString& v);
    const QString& FormatShowStr() const { return formatShow_; }
    void SetFormatShowStr(const QString& v);
    // The format in force: the edit format while the box has the focus.
    const QString& CurrentFormat() const;

    // Reads the text: from the first digit, "-", "," or "." to the first
    // character that is none of them, without thousands separators; empty
    // reads as 0. Clamped; a text that is no number gives 0 and a red box.
    double GetValue();
    double Value() { return GetValue(); }
    // Clamps and shows the value in the current format.
    void SetValue(double x);

    double MinValue() const { return min_; }
    void SetMinValue(double v) { min_ = v; }
    double MaxValue() const { return max_; }
    void SetMaxValue(double v) { max_ = v; }
    double Clamp(double x) const;
    bool Decimals() const { return decimals_; }
    void SetDecimals(bool v) { decimals_ = v; }
    bool Thousands() const { return thousands_; }
    void SetThousands(bool v) { thousands_ = v; }

    TLumUpDown* UpDown() const { return upDown_; }
    void SetUpDown(TLumUpDown* upDown);
    // Whether the last reading failed (the box is red until the next one).
    bool ReadFailed() const { return failed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SwitchFormat(const QString& format);
    void PlaceUpDown();
    void SetBackground(TColor color);

    QString formatEdit_ = QStringLiteral("%.3F");
    QString formatShow_ = QStringLiteral("%.3F");
    bool editing_ = false;
    double min_ = 0;
    double max_ = 0;
    bool decimals_ = true;
    bool thousands_ = true;
    bool failed_ = false;
    QPointer<TLumUpDown> upDown_;
};

}  // namespace lum
