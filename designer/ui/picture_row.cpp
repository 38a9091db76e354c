/*
 * A list delegate that paints each row on the palette's base or highlight colour and lets a
 * subclass draw the picture and say where the text begins. It then draws the display text there,
 * and every row has the same fixed height.
 */
#include "designer/ui/picture_row.h"

#include <QPainter>

namespace lum {

TPictureRowDelegate::TPictureRowDelegate(int rowHeight, int textTop, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), textTop_(textTop)
{}

void TPictureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& colors = option.palette;
    painter->fillRect(option.rect, colors.color(selected ? QPalette::Highlight : QPalette::Base));
    const int textLeft = PaintPicture(painter, option.rect, colors, index);
    painter->setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(option.font);
    // The baseline sits textTop_ plus the ascent below the row's top: textTop 2 and ascent 12 give
    // 14, so the text's top is 2 pixels down.
    painter->drawText(option.rect.topLeft() + QPoint(textLeft, textTop_ + metrics.ascent()),
                      index.data(Qt::DisplayRole).toString());
}

QSize TPictureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width() + TextIndent(), rowHeight_};
}

}  // namespace lum
