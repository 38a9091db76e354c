/*
 * Shows a list of the main form's report and data-module windows, built by TSelectWindowModel, and
 * lets the user pick one. Every entry's target is watched, and when one is freed the model drops
 * it and the list is rebuilt. Changing the current row updates the model's selection. OK or a
 * double click calls the model's Choose and closes the dialog. Texts are set through Translate,
 * which is run again whenever the language changes.
 */
#include "designer/ui/select_window.h"

#include "designer/ui/dialog_buttons.h"
#include "designer/ui/dialog_glyphs.h"
#include "designer/ui/picture_row.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace lum {

namespace {

// A row: the report or data-module picture at (2, 2), the text at (20, 4).
class TWindowRowDelegate : public TPictureRowDelegate {
public:
    explicit TWindowRowDelegate(QObject* parent) : TPictureRowDelegate(TfrmSelectWindow::kRowHeight, 4, parent) {}

protected:
    // Draws the entry's DecorationRole pixmap 2 pixels in from the row's corner. It returns the
    // text indent of 20 even when there is no picture, so every caption starts at the same x.
    int PaintPicture(QPainter* painter, const QRect& row, const QPalette&, const QModelIndex& index) const override
    {
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(row.topLeft() + QPoint(2, 2), picture);
        return TextIndent();
    }
    int TextIndent() const override { return 20; }
};

}  // namespace

TfrmSelectWindow::TfrmSelectWindow(TCustomLumForm* main, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectWindow"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lbWindows"));
    list_->setItemDelegate(new TWindowRowDelegate(list_));
    list_->setUniformItemSizes(true);
    // The model holds the selection that Choose acts on, so each row change is passed to it.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { model_.SetSelected(row); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });

    buttons_ = std::make_unique<TDialogButtons>(this, true, [this] { OkClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons_->Box());
    resize(360, 260);

    model_.Fill(main);
    for (const TSelectWindowModel::TEntry& entry : model_.Entries())
        watch_.Watch(entry.target.Get());
    watch_.SetOnGone([this](TComponent* going) {
        // Drop reports whether the freed component was listed, and only then is the list rebuilt.
        if (model_.Drop(going))
            ShowEntries();
    });
    ShowEntries();
    // The notify handle is kept so the destructor can remove the callback before the dialog and
    // its widgets go away.
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TfrmSelectWindow::~TfrmSelectWindow() { RemoveLanguageNotify(languageNotify_); }

bool TfrmSelectWindow::Execute(TCustomLumForm* main, QWidget* parent)
{
    // The dialog lives on the stack for the length of the modal run.
    TfrmSelectWindow dialog(main, parent);
    return Ui().RunQtDialog(dialog) == QDialog::Accepted;
}

void TfrmSelectWindow::ShowEntries()
{
    const QPixmap report = DialogGlyph(QStringLiteral("Report"));
    const QPixmap module = DialogGlyph(QStringLiteral("DataModule"));
    const int selected = model_.Selected();
    // Both clear() and the rebuild change the current row. With signals blocked, those changes
    // never reach model_.SetSelected, and the selection read above is put back afterwards.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const TSelectWindowModel::TEntry& entry : model_.Entries()) {
        auto* item = new QListWidgetItem(entry.text, list_);
        item->setData(Qt::DecorationRole, entry.module ? module : report);
    }
    list_->setCurrentRow(selected);
}

void TfrmSelectWindow::OkClick()
{
    try {
        model_.Choose();
    } catch (...) {
        // A failure in Choose is shown to the user, but the dialog is still accepted, so Execute
        // returns true in that case too.
        ShowCurrentException();
    }
    accept();
}

void TfrmSelectWindow::Translate()
{
    setWindowTitle(LngText(33563));
    list_->setToolTip(LngText(33564));
    buttons_->Translate();
}

}  // namespace lum
