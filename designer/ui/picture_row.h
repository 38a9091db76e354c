// The owner-drawn rows of the design dialogs' lists: a picture at the row's
// left and the text beside it, on the list's colours (highlighted when
// selected). Each list draws its own picture.
#pragma once

#include <QStyledItemDelegate>

namespace lum {

class TPictureRowDelegate : public QStyledItemDelegate {
public:
    // Rows rowHeight pixels high; the text's top textTop pixels down.
    TPictureRowDelegate(int rowHeight, int textTop, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Draws the row's picture inside row and gives where its text starts,
    // from the row's left.
    virtual int PaintPicture(QPainter* painter, const QRect& row, const QPalette& colors,
                             const QModelIndex& index) const = 0;
    // How far right the text starts in a row without a picture drawn yet.
    virtual int TextIndent() const = 0;

private:
    int rowHeight_;
    int textTop_;
};

}  // namespace lum
