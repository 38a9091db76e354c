/*
 * Implements a numeric line edit that uses one format while it has focus and another while it does
 * not, plus a small up/down arrow widget. GetValue reads the value back from the text and SetValue
 * writes it through the current format, so switching formats, changing a format and stepping all
 * reparse and reformat the text. Typed keys are filtered down to digits, minus and the separators,
 * and a failed parse turns the background red. The arrow widget is placed beside the edit and
 * follows its moves, resizes and enabled state.
 */
#include "designer/ui/val_edit.h"

#include "framework/format/conversions.h"
#include "framework/format/format_settings.h"
#include "framework/format/text_format.h"
#include "framework/graphics/graphics_objects.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace lum {

namespace {

// Only these characters are typed freely; IsReadable adds both separators so a number can be read
// out of the text.
bool IsAccepted(QChar c) { return c.isDigit() || c == QLatin1Char('-'); }
bool IsReadable(QChar c) { return IsAccepted(c) || c == QLatin1Char(',') || c == QLatin1Char('.'); }

}  // namespace

// ---- TLumUpDown

TLumUpDown::TLumUpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TLumUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // The top half steps up and the bottom half steps down; both split at height / 2, as the click
    // test does.
    const int h = height() / 2;
    for (const QRect& r : {QRect(0, 0, width(), h), QRect(0, h, width(), height() - h)}) {
        p.fillRect(r, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
    const int cx = width() / 2;
    // Each arrow is a triangle 6 pixels wide centred in its half: with height 20, h is 10, the up
    // arrow spans y 4 to 7 and the down arrow y 14 to 17.
    const QPoint up[3] = {{cx - 3, h / 2 + 2}, {cx + 3, h / 2 + 2}, {cx, h / 2 - 1}};
    const QPoint down[3] = {{cx - 3, h + h / 2 - 1}, {cx + 3, h + h / 2 - 1}, {cx, h + h / 2 + 2}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void TLumUpDown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        emit Clicked(event->position().y() < height() / 2 ? 1 : -1);
}

// ---- TLumValEdit

TLumValEdit::TLumValEdit(QWidget* parent) : QLineEdit(parent)
{
    SetBackground(clWindow);
    // Starts with zero formatted in whichever format is current.
    setText(SafeFormat(CurrentFormat(), {Variant(0.0)}));
}

TLumValEdit::~TLumValEdit() = default;

const QString& TLumValEdit::CurrentFormat() const { return editing_ ? formatEdit_ : formatShow_; }

void TLumValEdit::SetFormatEditStr(const QString& v)
{
    if (v == formatEdit_)
        return;
    // Only the format in use reformats the text: the value is read with the old format before the
    // change and written with the new one.
    const bool current = editing_;
    const double value = current ? GetValue() : 0;
    formatEdit_ = v;
    if (current)
        SetValue(value);
}

void TLumValEdit::SetFormatShowStr(const QString& v)
{
    if (v == formatShow_)
        return;
    const bool current = !editing_;
    const double value = current ? GetValue() : 0;
    formatShow_ = v;
    if (current)
        SetValue(value);
}

double TLumValEdit::Clamp(double x) const
{
    // Equal bounds mean no limit; otherwise the bounds may come in either order, so min 10 and max
    // 0 clamp 15 to 10.
    if (min_ == max_)
        return x;
    return std::clamp(x, std::min(min_, max_), std::max(min_, max_));
}

double TLumValEdit::GetValue()
{
    const QString t = text();
    qsizetype i = 0;
    // The number is the first run of readable characters: in "Total -1,234.50 units" it is
    // "-1,234.50".
    while (i < t.size() && !IsReadable(t[i]))
        ++i;
    QString number;
    for (; i < t.size() && IsReadable(t[i]); ++i)
        number += t[i];
    // Typing lets the thousands separator in, so it is dropped before
    // converting: "1,234.5" is 1234.5, not an error read as 0.
    const TFormatSettings& fs = FormatSettings();
    if (!fs.thousandSeparator.isNull() && fs.thousandSeparator != fs.decimalSeparator)
        number.remove(fs.thousandSeparator);
    // An empty run reads as 0 and does not count as a failure.
    if (number.isEmpty())
        number = QStringLiteral("0");
    double value = 0;
    // A failed parse returns 0 with a red background; a successful one sets the background to
    // white.
    failed_ = !TryStrToFloat(number, value, fs);
    SetBackground(failed_ ? clRed : clWhite);
    if (failed_)
        return 0;
    return Clamp(value);
}

void TLumValEdit::SetValue(double x) { setText(SafeFormat(CurrentFormat(), {Variant(Clamp(x))})); }

void TLumValEdit::SwitchFormat(const QString& format)
{
    const bool wasEditing = editing_;
    // The format is told apart by address, so only the member formatEdit_ itself selects editing;
    // an equal string elsewhere does not.
    const bool nowEditing = &format == &formatEdit_;
    if (wasEditing == nowEditing)
        return;
    // When both formats are equal the text stays exactly as typed and is not reparsed.
    const bool changes = formatEdit_ != formatShow_;
    const double value = changes ? GetValue() : 0;
    editing_ = nowEditing;
    if (changes)
        SetValue(value);
}

void TLumValEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Input of more than one character, non-printing keys and Ctrl or Alt combinations reach
    // QLineEdit unfiltered.
    if (typed.size() != 1 || !typed[0].isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);  // editing keys, backspace, shortcuts
        return;
    }
    const QChar c = typed[0];
    const TFormatSettings& fs = FormatSettings();
    const bool hasDecimal = text().contains(fs.decimalSeparator);
    if (IsAccepted(c)) {
        QLineEdit::keyPressEvent(event);
    } else if (c == fs.thousandSeparator && thousands_) {
        QLineEdit::keyPressEvent(event);
    } else if (c == fs.decimalSeparator || c == fs.thousandSeparator) {
        // Without thousands the separator key stands for the decimal one.
        if (decimals_ && !hasDecimal)
            insert(QString(fs.decimalSeparator));
    }
    event->accept();  // everything else is swallowed
}

void TLumValEdit::focusInEvent(QFocusEvent* event)
{
    // The edit format is switched in before the base class handles the focus-in.
    SwitchFormat(formatEdit_);
    QLineEdit::focusInEvent(event);
}

void TLumValEdit::focusOutEvent(QFocusEvent* event)
{
    SwitchFormat(formatShow_);
    QLineEdit::focusOutEvent(event);
}

void TLumValEdit::SetUpDown(TLumUpDown* upDown)
{
    // Only the old arrows' connections to this edit are cut; the old widget itself is left alone.
    if (upDown_)
        disconnect(upDown_, nullptr, this, nullptr);
    upDown_ = upDown;
    if (!upDown)
        return;
    // Each click reparses the text and steps it by 1, so the clamp and the current format apply to
    // the result.
    connect(upDown, &TLumUpDown::Clicked, this, [this](int step) { SetValue(GetValue() + step); });
    upDown->setEnabled(isEnabled());
    PlaceUpDown();
}

void TLumValEdit::PlaceUpDown()
{
    if (!upDown_)
        return;
    if (upDown_->parentWidget() != parentWidget())
        upDown_->setParent(parentWidget());
    // The arrows sit just right of the edit, with the same top and height, in the coordinates of
    // the edit's parent.
    upDown_->setGeometry(x() + width(), y(), upDown_->width(), height());
    upDown_->show();
}

void TLumValEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    PlaceUpDown();
}

void TLumValEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceUpDown();
}

void TLumValEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled edit uses the button face colour, and the arrows follow the edit's enabled
        // state.
        SetBackground(isEnabled() ? clWindow : clBtnFace);
        if (upDown_)
            upDown_->setEnabled(isEnabled());
    }
    QLineEdit::changeEvent(event);
}

void TLumValEdit::SetBackground(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    setPalette(pal);
}

}  // namespace lum
