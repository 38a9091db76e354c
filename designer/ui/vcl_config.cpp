/*
 * Runs the palette configuration dialog over a TVCLConfigModel copy. The two lists are rebuilt
 * from the model by ShowPages and ShowComponents, with their signals blocked so that filling them
 * does not feed back into the model. A class drag starts in TVCLComponentList, which calls
 * BeginClassDrag, blocks in QDrag::exec and then calls EndClassDrag. While it runs, TVCLPageList
 * hovers select pages through DragOverPage, and a drop calls DropOnPage. Focus changes seen by the
 * event filter decide which list the up and down buttons serve and which texts they show.
 */
#include "designer/ui/vcl_config.h"

#include "designer/palette_registry.h"
#include "designer/ui/picture_row.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace lum {

namespace {

// Each components row stores its TLumInfoRec pointer under this role as a void*.
constexpr int kRecRole = Qt::UserRole;

// Up and down: caption and hint, for the pages list and the components list.
constexpr int kPagesUp = 33488;
constexpr int kPagesDown = 33486;
constexpr int kComponentsUp = 33484;
constexpr int kComponentsDown = 33482;

// A class row: its palette image on a raised 28 x 28 button face, the
// caption beside it 8 pixels down.
class TClassRowDelegate : public TPictureRowDelegate {
public:
    explicit TClassRowDelegate(QObject* parent) : TPictureRowDelegate(TfrmVCLConfig::kRowHeight, 8, parent) {}

protected:
    int PaintPicture(QPainter* painter, const QRect& row, const QPalette& colors,
                     const QModelIndex& index) const override
    {
        const QRect face(row.topLeft(), QSize(TfrmVCLConfig::kFaceSize, TfrmVCLConfig::kFaceSize));
        // The face is drawn raised and filled with the button brush; the image goes 2 pixels
        // inside it.
        qDrawShadePanel(painter, face, colors, false, 1, &colors.brush(QPalette::Button));
        const auto* rec = static_cast<const TLumInfoRec*>(index.data(kRecRole).value<void*>());
        // A row without a record or image keeps only the empty face.
        if (!rec || rec->imageIndex < 0)
            return 6;
        const QImage image = LumPaletteImages().Image(rec->imageIndex);
        painter->drawImage(face.topLeft() + QPoint(2, 2), image);
        return image.width() + 6;
    }
    int TextIndent() const override { return TfrmVCLConfig::kFaceSize + 6; }
};

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // Turning off autoDefault stops a button from becoming the dialog's default merely by taking
    // the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// ---- the lists

TVCLPageList::TVCLPageList(TfrmVCLConfig* config, QWidget* parent) : QListWidget(parent), config_(config)
{
    setAcceptDrops(true);
    // The list accepts drops only to learn the target page, so no drop indicator is drawn.
    setDropIndicatorShown(false);
}

void TVCLPageList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only this dialog's own class drags are accepted, and only while the dialog has one running.
    if (event->mimeData()->hasFormat(QLatin1String(TfrmVCLConfig::kClassMime)) && config_->Dragging())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVCLPageList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!config_->Dragging()) {
        event->ignore();
        return;
    }
    // Hovering over a row shows that page. Over empty space the row is -1, and the drag is still
    // accepted.
    const int page = indexAt(event->position().toPoint()).row();
    if (page >= 0)
        config_->DragOverPage(page);
    event->acceptProposedAction();
}

void TVCLPageList::dropEvent(QDropEvent* event)
{
    // A drop outside any row gives page -1, which the model's range check refuses.
    const int page = indexAt(event->position().toPoint()).row();
    if (config_->Dragging() && config_->DropOnPage(page))
        event->acceptProposedAction();
    else
        event->ignore();
}

TVCLComponentList::TVCLComponentList(TfrmVCLConfig* config, QWidget* parent) : QListWidget(parent), config_(config)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void TVCLComponentList::startDrag(Qt::DropActions)
{
    // With no current row there is nothing to drag.
    const int index = currentRow();
    if (index < 0)
        return;
    auto* mime = new QMimeData;
    // The row travels in the mime data, but the receiving side checks only the format and uses
    // dragIndex_.
    mime->setData(QLatin1String(TfrmVCLConfig::kClassMime), QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    config_->BeginClassDrag(index);
    // exec blocks until the drop or the cancel. EndClassDrag therefore runs in both cases and
    // brings back the page the drag started on.
    drag->exec(Qt::MoveAction);
    config_->EndClassDrag();
}

// ---- the dialog

TfrmVCLConfig::TfrmVCLConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVCLConfig"));
    // The dialog is freed on close, which also clears ShowConfig's pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    lbPages_ = new QLabel(this);
    lbPages_->setObjectName(QStringLiteral("lbPages"));
    lbComponents_ = new QLabel(this);
    lbComponents_->setObjectName(QStringLiteral("lbComponents"));
    pages_ = new TVCLPageList(this, this);
    pages_->setObjectName(QStringLiteral("Pages"));
    components_ = new TVCLComponentList(this, this);
    components_->setObjectName(QStringLiteral("Components"));
    components_->setItemDelegate(new TClassRowDelegate(components_));
    pages_->installEventFilter(this);
    components_->installEventFilter(this);
    connect(pages_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes from clearing, and the current page needs no redraw, so neither changes the
        // model.
        if (row < 0 || row == model_.CurrentPage())
            return;
        model_.SelectPage(row);
        ShowComponents();
    });
    // Selecting another class re-checks whether up and down can move it.
    connect(components_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

    btnUp_ = Button(this, "btnUp");
    btnDown_ = Button(this, "btnDown");
    btnApply_ = Button(this, "btnApply");
    btnPRename_ = Button(this, "btnPRename");
    btnPNew_ = Button(this, "btnPNew");
    btnPHide_ = Button(this, "btnPHide");
    btnCancel_ = Button(this, "btnCancel");
    btnHelp_ = Button(this, "btnHelp");
    // The page buttons carry their texts but do nothing.
    for (QPushButton* button : {btnPRename_, btnPNew_, btnPHide_})
        button->setEnabled(false);
    // The lists keep the focus; the buttons act for the one focused last.
    for (QPushButton* button : {btnUp_, btnDown_})
        button->setFocusPolicy(Qt::NoFocus);
    connect(btnUp_, &QPushButton::clicked, this, [this] { UpClick(); });
    connect(btnDown_, &QPushButton::clicked, this, [this] { DownClick(); });
    connect(btnApply_, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(btnHelp_, &QPushButton::clicked, this, [this] {
        // While the message is up, the deactivation it causes must not close the dialog (see
        // event).
        messageUp_ = true;
        ShowHelpNotInstalled(windowTitle());
        messageUp_ = false;
    });

    auto* lists = new QGridLayout;
    lists->addWidget(lbPages_, 0, 0);
    lists->addWidget(lbComponents_, 0, 1);
    lists->addWidget(pages_, 1, 0);
    lists->addWidget(components_, 1, 1);
    auto* pageButtons = new QVBoxLayout;
    for (QPushButton* button : {btnUp_, btnDown_, btnPRename_, btnPNew_, btnPHide_})
        pageButtons->addWidget(button);
    pageButtons->addStretch();
    // The up/down and page buttons form a third column next to the lists.
    lists->addLayout(pageButtons, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* button : {btnApply_, btnCancel_, btnHelp_})
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);
    resize(480, 360);

    // Runs at once: the texts, and the pages copied.
    languageNotify_ = AddLanguageNotify([this] {
        Translate();
        Reload();
    });
}

// The notify callback captures this, so it is removed before the dialog goes.
TfrmVCLConfig::~TfrmVCLConfig() { RemoveLanguageNotify(languageNotify_); }

TfrmVCLConfig* TfrmVCLConfig::ShowConfig(QWidget* parent)
{
    // The pointer becomes null once the dialog deletes itself, so the next call builds a new one;
    // parent counts only at creation.
    static QPointer<TfrmVCLConfig> open;
    if (!open)
        open = new TfrmVCLConfig(parent);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void TfrmVCLConfig::Reload()
{
    // Load selects the first page again, so both lists are refilled.
    model_.Load();
    ShowPages();
    ShowComponents();
}

void TfrmVCLConfig::ShowPages()
{
    // Without the blocker, clearing and refilling would fire currentRowChanged into SelectPage.
    const QSignalBlocker quiet(pages_);
    pages_->clear();
    for (const TVCLConfigModel::TPage& page : model_.Pages())
        pages_->addItem(page.name);
    pages_->setCurrentRow(model_.CurrentPage());
}

void TfrmVCLConfig::ShowComponents()
{
    // Another page starts without a selection.
    const int row = model_.CurrentPage() == shownPage_ ? components_->currentRow() : -1;
    shownPage_ = model_.CurrentPage();
    {
        const QSignalBlocker quiet(components_);
        components_->clear();
        for (TLumInfoRec* rec : model_.Components()) {
            auto* item = new QListWidgetItem(TVCLConfigModel::ClassName(rec), components_);
            item->setData(kRecRole, QVariant::fromValue(static_cast<void*>(rec)));
        }
        // Example: the kept row 5 with 3 rows left gives row 2; an empty list or -1 stays -1.
        components_->setCurrentRow(std::min(row, components_->count() - 1));
    }
    {
        const QSignalBlocker quiet(pages_);
        // A drag can change the model's page, so the pages row is set to match, with signals
        // quiet.
        pages_->setCurrentRow(model_.CurrentPage());
    }
    UpdateButtons();
}

void TfrmVCLConfig::SetFocusedList(TFocus focus)
{
    focus_ = focus;
    Translate();
    UpdateButtons();
}

void TfrmVCLConfig::UpdateButtons()
{
    const bool components = focus_ == TFocus::Components;
    const int row = components_->currentRow();
    // Only the components list moves rows. Example: at row 0, CanMove(0, -1) is false and up is
    // disabled.
    btnUp_->setEnabled(components && model_.CanMove(row, -1));
    btnDown_->setEnabled(components && model_.CanMove(row, +1));
}

void TfrmVCLConfig::MoveSelected(int delta)
{
    const int row = components_->currentRow();
    if (focus_ != TFocus::Components || !model_.Move(row, delta))
        return;
    {
        const QSignalBlocker quiet(components_);
        // The row is set to where the class now is before the rebuild, because ShowComponents
        // keeps the current row on the same page. Example: row 2 moved up becomes row 1.
        components_->setCurrentRow(row + delta);
    }
    ShowComponents();
}

void TfrmVCLConfig::UpClick() { MoveSelected(-1); }

void TfrmVCLConfig::DownClick() { MoveSelected(+1); }

void TfrmVCLConfig::ApplyClick()
{
    try {
        model_.Apply();
    } catch (...) {
        // A failure is reported, and the dialog closes either way.
        ShowCurrentException();
    }
    close();
}

void TfrmVCLConfig::BeginClassDrag(int index)
{
    // dragPage_ of 0 or more marks a drag as running (see Dragging).
    dragPage_ = model_.CurrentPage();
    dragIndex_ = index;
}

void TfrmVCLConfig::DragOverPage(int page)
{
    // Nothing happens outside a drag or over the page already shown.
    if (!Dragging() || page == model_.CurrentPage())
        return;
    model_.SelectPage(page);
    ShowComponents();
}

bool TfrmVCLConfig::DropOnPage(int page)
{
    if (!Dragging() || !model_.MoveToPage(dragPage_, dragIndex_, page))
        return false;
    // The beep tells the user the class moved.
    Ui().Beep();
    return true;
}

void TfrmVCLConfig::EndClassDrag()
{
    if (!Dragging())
        return;
    // The starting page is shown again; the drag fields are cleared before ShowComponents so
    // Dragging reads false from there on.
    model_.SelectPage(dragPage_);
    dragPage_ = -1;
    dragIndex_ = -1;
    ShowComponents();
}

bool TfrmVCLConfig::eventFilter(QObject* watched, QEvent* event)
{
    // Either list taking the focus switches the up/down texts and their enabling.
    if (event->type() == QEvent::FocusIn)
        SetFocusedList(watched == components_ ? TFocus::Components : TFocus::Pages);
    return QDialog::eventFilter(watched, event);
}

bool TfrmVCLConfig::event(QEvent* event)
{
    // Losing the activation discards the edits, as Cancel does; not while a
    // drag or a message of its own is up.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !Dragging() && !messageUp_ && !closing_) {
        // closing_ makes sure only one close is queued. Queuing keeps the close out of the
        // deactivation handling itself.
        closing_ = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return QDialog::event(event);
}

void TfrmVCLConfig::Translate()
{
    setWindowTitle(LngText(33479));
    lbPages_->setText(LngText(33480));
    lbComponents_->setText(LngText(33481));
    const bool components = focus_ == TFocus::Components;
    // The up and down texts depend on the focused list, which is why SetFocusedList translates
    // again.
    const int up = components ? kComponentsUp : kPagesUp;
    const int down = components ? kComponentsDown : kPagesDown;
    btnUp_->setText(LngText(up));
    btnUp_->setToolTip(LngText(up));
    btnDown_->setText(LngText(down));
    btnDown_->setToolTip(LngText(down));
    const std::pair<QPushButton*, int> buttons[] = {{btnApply_, 33272}, {btnPRename_, 33274}, {btnPNew_, 33276},
                                                    {btnPHide_, 33278}, {btnCancel_, 33266},  {btnHelp_, 33268}};
    for (const auto& [button, id] : buttons)
        button->setText(LngText(id));
}

}  // namespace lum
