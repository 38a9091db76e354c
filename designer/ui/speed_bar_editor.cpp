/*
 * A non-modal, stay-on-top editor for the main form's speed bars; at most one is registered at a
 * time, in a static QPointer. Each show refills the category and tool bar lists and makes every
 * button on the docked bars removable by a click. Dragging a command from the list brackets the
 * drag with BeginCommandDrag and EndCommandDrag, which attach and then detach drop handlers on
 * every docked bar and button. DragDropBar adds a new button at the drop point. Closing the editor
 * saves the bars and gives each button its click, enabled state and tag back from the main form's
 * command for its image index. TfrmSpdName is the small dialog that asks for a new bar's name.
 */
#include "designer/ui/speed_bar_editor.h"

#include "designer/lum_form.h"
#include "designer/palette_registry.h"
#include "designer/speed_button_item.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/controls/ui/form_host.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/system/ui_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lum {

LUM_REGISTER(TfrmSpdName)

namespace {

QPointer<TfrmSpeedBarEditor>& EditorVariable()
{
    // A QPointer goes null by itself when the editor is deleted, so Current never hands out a
    // dangling pointer. The constructor sets it, and CloseDown and the destructor clear it.
    static QPointer<TfrmSpeedBarEditor> editor;
    return editor;
}

constexpr TColor kSelectionColor = 0xFF0000;  // blue

// Draws a command row: blue when selected, its glyph (index above 0) and
// its caption after the glyph column.
class TCommandDelegate : public QStyledItemDelegate {
public:
    TCommandDelegate(TfrmSpeedBarEditor* editor, QObject* parent) : QStyledItemDelegate(parent), editor_(editor) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is kRowHeight tall; only the width comes from the default hint.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TfrmSpeedBarEditor::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, ToQColor(selected ? kSelectionColor : clBtnFace));
        const TSpeedButtonItem* item = editor_->CommandAt(index.row());
        const TImageList* images = Images();
        const int imageWidth = images ? images->ImageWidth() : 0;
        // A null item gives -1 here, so no glyph is drawn for it.
        const int image = item ? TfrmSpeedBarEditor::CommandImage(item) : -1;
        // A glyph is drawn only for an image index above 0, and never for the separator row.
        if (images && image > 0 && item != editor_->SeparatorItem()) {
            const QImage glyph = images->Image(image);
            if (!glyph.isNull())
                painter->drawImage(option.rect.left() + 2,
                                   option.rect.top() + (option.rect.height() - glyph.height()) / 2, glyph);
        }
        painter->setPen(selected ? Qt::white : Qt::black);
        // The text is offset by the image list's width plus 6 even when no glyph is drawn, so all
        // captions line up. Without images the offset is 6.
        const QRect text = option.rect.adjusted(imageWidth + 6, 0, 0, 0);
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const TImageList* Images() const
    {
        // The images are looked up on every paint, and there are none when there is no main form.
        TCustomLumForm* main = LumMainForm();
        return main ? main->GetSpeedBarImages() : nullptr;
    }
    TfrmSpeedBarEditor* editor_;
};

// Removes every '&' from the translated text, so a caption such as "&Commands" becomes "Commands".
// This is used for the window title, the tab texts and the name dialog's caption.
QString NoAccel(int id) { return LngText(id).remove(QLatin1Char('&')); }

}  // namespace

// ---- the commands list

TSpeedCommandList::TSpeedCommandList(TfrmSpeedBarEditor* editor, QWidget* parent) : QListWidget(parent), editor_(editor)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void TSpeedCommandList::startDrag(Qt::DropActions)
{
    // A drag starts only from a row that maps to a listed item. A row outside listed_ starts
    // nothing.
    TSpeedButtonItem* item = editor_->CommandAt(currentRow());
    if (!item)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new TDragSourceData(item));
    // drag->exec runs the whole drag before it returns. Drop handlers are therefore attached only
    // between BeginCommandDrag and EndCommandDrag, and the action asked for is always a copy.
    editor_->BeginCommandDrag(item);
    drag->exec(Qt::CopyAction);
    editor_->EndCommandDrag();
}

// ---- the editor

TfrmSpeedBarEditor::TfrmSpeedBarEditor(TCustomLumForm* mainForm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), mainForm_(mainForm)
{
    setObjectName(QStringLiteral("frmSpeedBarEditor"));
    // WA_DeleteOnClose frees the editor on close. A later ShowEditor then builds a new one,
    // because CloseDown has cleared the static pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    EditorVariable() = this;

    // The separator is a pseudo-command with no owner and no image. It is listed first in every
    // category, and DragDropBar recognises it by its address.
    auto* separator = new TSpeedButtonItem(nullptr);
    separator->SetTextId(33145);
    separator->SetImageIndex(-1);
    separator_.Reset(separator);

    auto* layout = new QVBoxLayout(this);
    lbHint = new QLabel(this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    lbHint->setWordWrap(true);
    layout->addWidget(lbHint);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages, 1);

    tsCommands = new QWidget;
    tsCommands->setObjectName(QStringLiteral("tsCommands"));
    auto* commandsLayout = new QHBoxLayout(tsCommands);
    auto* left = new QVBoxLayout;
    lbCategorie = new QLabel(tsCommands);
    lbCategorie->setObjectName(QStringLiteral("lbCategorie"));
    Categories = new QListWidget(tsCommands);
    Categories->setObjectName(QStringLiteral("Categories"));
    left->addWidget(lbCategorie);
    left->addWidget(Categories);
    auto* right = new QVBoxLayout;
    lbCommands = new QLabel(tsCommands);
    lbCommands->setObjectName(QStringLiteral("lbCommands"));
    Commands = new TSpeedCommandList(this, tsCommands);
    Commands->setObjectName(QStringLiteral("Commands"));
    Commands->setItemDelegate(new TCommandDelegate(this, Commands));
    right->addWidget(lbCommands);
    right->addWidget(Commands);
    commandsLayout->addLayout(left, 1);
    commandsLayout->addLayout(right, 2);
    Pages->addTab(tsCommands, QString());

    tsToolbars = new QWidget;
    tsToolbars->setObjectName(QStringLiteral("tsToolbars"));
    auto* barsLayout = new QHBoxLayout(tsToolbars);
    ToolBars = new QListWidget(tsToolbars);
    ToolBars->setObjectName(QStringLiteral("ToolBars"));
    barsLayout->addWidget(ToolBars, 1);
    auto* barButtons = new QVBoxLayout;
    btnAddToolbar = new QPushButton(tsToolbars);
    btnAddToolbar->setObjectName(QStringLiteral("btnAddToolbar"));
    btnReset = new QPushButton(tsToolbars);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    // Nothing to reset to: the bars are what the user made of them.
    btnReset->setEnabled(false);
    barButtons->addWidget(btnAddToolbar);
    barButtons->addWidget(btnReset);
    barButtons->addStretch(1);
    barsLayout->addLayout(barButtons);
    Pages->addTab(tsToolbars, QString());

    tsOptions = new QWidget;
    tsOptions->setObjectName(QStringLiteral("tsOptions"));
    auto* optionsLayout = new QVBoxLayout(tsOptions);
    ShowToolTips = new QCheckBox(tsOptions);
    ShowToolTips->setObjectName(QStringLiteral("ShowToolTips"));
    ShowShortCut = new QCheckBox(tsOptions);
    ShowShortCut->setObjectName(QStringLiteral("ShowShortCut"));
    ShowCaptions = new QCheckBox(tsOptions);
    ShowCaptions->setObjectName(QStringLiteral("ShowCaptions"));
    // Speed buttons show glyphs only.
    ShowCaptions->setEnabled(false);
    optionsLayout->addWidget(ShowToolTips);
    optionsLayout->addWidget(ShowShortCut);
    optionsLayout->addWidget(ShowCaptions);
    optionsLayout->addStretch(1);
    Pages->addTab(tsOptions, QString());

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    bottom->addWidget(btnClose);
    bottom->addWidget(btnHelp);
    layout->addLayout(bottom);

    // The two check boxes start from the program settings they write to when clicked.
    ShowToolTips->setChecked(ProgramSettings().speedHints);
    ShowShortCut->setChecked(ProgramSettings().shortCuts);

    connect(Categories, &QListWidget::currentRowChanged, this, [this](int row) { SelectCategory(row); });
    connect(btnAddToolbar, &QPushButton::clicked, this, [this] {
        try {
            btnAddToolbarClick();
        } catch (const Exception& e) {
            // A failure while adding a bar is shown, and the editor stays open.
            ShowException(e.Message());
        }
    });
    connect(ShowToolTips, &QCheckBox::clicked, this, [this](bool on) { ShowToolTipsClick(on); });
    connect(ShowShortCut, &QCheckBox::clicked, this, [this](bool on) { ShowShortCutClick(on); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpNotInstalled(windowTitle()); });

    ApplyTexts();
    resize(460, 340);
}

TfrmSpeedBarEditor::~TfrmSpeedBarEditor()
{
    // Freed without closing (its parent went): no button may keep a handler
    // of ours.
    if (!closed_)
        DisableToolButtons();
    // Checks the pointer first, so it is cleared only if it still names this editor.
    if (EditorVariable() == this)
        EditorVariable() = nullptr;
}

TfrmSpeedBarEditor* TfrmSpeedBarEditor::Current() { return EditorVariable(); }

TfrmSpeedBarEditor* TfrmSpeedBarEditor::ShowEditor(TCustomLumForm* mainForm, QWidget* parent)
{
    TfrmSpeedBarEditor* editor = Current();
    // An existing editor is reused, and the mainForm and parent passed in are then ignored. Either
    // way the editor is shown, raised and activated.
    if (!editor)
        editor = new TfrmSpeedBarEditor(mainForm, parent);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void TfrmSpeedBarEditor::ApplyTexts()
{
    setWindowTitle(NoAccel(33289));
    lbHint->setText(LngText(33285));
    Pages->setTabText(Pages->indexOf(tsCommands), NoAccel(33287));
    Pages->setTabText(Pages->indexOf(tsToolbars), NoAccel(33296));
    Pages->setTabText(Pages->indexOf(tsOptions), NoAccel(33298));
    lbCategorie->setText(LngText(33286));
    lbCommands->setText(LngText(33287));
    btnAddToolbar->setText(LngText(33292));
    btnAddToolbar->setToolTip(LngText(33293));
    btnReset->setText(LngText(33290));
    btnReset->setToolTip(LngText(33291));
    ShowToolTips->setText(LngText(33300));
    ShowShortCut->setText(LngText(33302));
    ShowCaptions->setText(LngText(33304));
    btnClose->setText(LngText(33270));
    btnHelp->setText(LngText(33268));
}

int TfrmSpeedBarEditor::CommandImage(const TSpeedButtonItem* item)
{
    if (!item)
        return -1;
    // An explicit image index of 0 or more wins; otherwise the command number serves as the image,
    // so ImageIndex -1 with Command 17 gives 17. DisableToolButtons looks the command up by that
    // same index.
    return item->ImageIndex() >= 0 ? item->ImageIndex() : item->Command();
}

void TfrmSpeedBarEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmSpeedBarEditor::FormActivate()
{
    TCustomLumForm* main = mainForm_.Get();
    // Signals stay off while the categories are refilled, so no row change calls SelectCategory on
    // a half-built list.
    Categories->blockSignals(true);
    Categories->clear();
    if (main)
        for (const TSpeedBarCategory& category : main->SpeedBarCatalogue())
            Categories->addItem(category.name);
    Categories->blockSignals(false);
    InitToolBars();
    // Resetting listedCategory_ lets category 0 be listed again on every show; otherwise
    // SelectCategory's same-index check would skip it. If setCurrentRow has already listed it, the
    // explicit call returns at once.
    listedCategory_ = -1;
    if (Categories->count() > 0) {
        Categories->setCurrentRow(0);
        SelectCategory(0);
    } else {
        Commands->clear();
        // The command rows and listed_ are cleared together, so row i always matches listed_[i].
        listed_.clear();
    }
    EnableToolButtons();
}

void TfrmSpeedBarEditor::InitToolBars()
{
    ToolBars->clear();
    for (const TMSpeedPanel* panel : SpeedPanelsOf(mainForm_.Get()))
        ToolBars->addItem(panel->TabCaption().isEmpty() ? panel->Name() : panel->TabCaption());
}

void TfrmSpeedBarEditor::SelectCategory(int index)
{
    TCustomLumForm* main = mainForm_.Get();
    // Choosing the category that is already listed does nothing, so the list is not rebuilt on
    // repeated signals.
    if (!main || index == listedCategory_)
        return;
    const std::vector<TSpeedBarCategory>& catalogue = main->SpeedBarCatalogue();
    if (index < 0 || index >= static_cast<int>(catalogue.size()))
        return;
    listedCategory_ = index;
    Commands->clear();
    listed_.clear();
    // The separator heads every category.
    Commands->addItem(GetSpeedButtonCaption(separator_.Get()));
    listed_.emplace_back(separator_.Get());
    for (const auto& [caption, item] : catalogue[static_cast<size_t>(index)].commands) {
        Commands->addItem(caption);
        listed_.emplace_back(item);
    }
}

TSpeedButtonItem* TfrmSpeedBarEditor::CommandAt(int row) const
{
    // Gives null outside the list, for example for row -1 when nothing is current.
    return row >= 0 && row < static_cast<int>(listed_.size()) ? listed_[static_cast<size_t>(row)].Get() : nullptr;
}

std::vector<TMSpeedPanel*> TfrmSpeedBarEditor::DockedPanels() const
{
    std::vector<TMSpeedPanel*> list;
    for (TMSpeedPanel* panel : SpeedPanelsOf(mainForm_.Get()))
        if (!panel->Floating() && panel->ToolBar())
            list.push_back(panel);
    return list;
}

void TfrmSpeedBarEditor::EditButton(TToolButton* button)
{
    button->SetEnabled(true);
    // While the editor is open, every button's click removes it instead of running its command.
    button->OnClick = TNotifyEvent(this, &TfrmSpeedBarEditor::RemoveButtonClick);
}

void TfrmSpeedBarEditor::EnableToolButtons()
{
    for (TMSpeedPanel* panel : DockedPanels())
        for (TToolButton* button : panel->ToolBar()->Buttons())
            EditButton(button);
}

void TfrmSpeedBarEditor::RemoveButtonClick(TObject* sender)
{
    auto* button = dynamic_cast<TToolButton*>(sender);
    if (!button)
        return;
    TToolBar* bar = button->ToolBar();
    // The button is hidden, not deleted, and the panel that holds its bar recomputes its width.
    button->Hide();
    for (TMSpeedPanel* panel : DockedPanels())
        if (panel->ToolBar() == bar)
            panel->AdjustWidth();
}

void TfrmSpeedBarEditor::SetDragHandlers(bool on)
{
    // An empty event when on is false removes the handlers. Only buttons that exist now are
    // covered; new buttons get their handlers in DragDropBar and new bars in AddToolbar.
    const TDragOverEvent over = on ? TDragOverEvent(this, &TfrmSpeedBarEditor::DragOverBar) : TDragOverEvent();
    const TDragDropEvent drop = on ? TDragDropEvent(this, &TfrmSpeedBarEditor::DragDropBar) : TDragDropEvent();
    for (TMSpeedPanel* panel : DockedPanels()) {
        TToolBar* bar = panel->ToolBar();
        bar->OnDragOver = over;
        bar->OnDragDrop = drop;
        for (TToolButton* button : bar->Buttons()) {
            button->OnDragOver = over;
            button->OnDragDrop = drop;
        }
    }
}

void TfrmSpeedBarEditor::BeginCommandDrag(TSpeedButtonItem* item)
{
    dragged_ = item;
    SetDragHandlers(true);
}

void TfrmSpeedBarEditor::EndCommandDrag()
{
    dragged_.Reset();
    SetDragHandlers(false);
}

TSpeedButtonItem* TfrmSpeedBarEditor::DroppedCommand(TObject* source) const
{
    TSpeedButtonItem* item = dragged_.Get();
    // Only a drop whose source is the item this editor's own drag started with counts; drops from
    // anywhere else are ignored.
    return item && source == item ? item : nullptr;
}

// Every drag over a docked bar or button is accepted; whether the drop does anything is decided in
// DragDropBar.
void TfrmSpeedBarEditor::DragOverBar(TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; }

void TfrmSpeedBarEditor::DragDropBar(TObject* sender, TObject* source, int x, int)
{
    TSpeedButtonItem* item = DroppedCommand(source);
    if (!item)
        return;
    TToolBar* bar = nullptr;
    int insertion = x;
    if (auto* target = dynamic_cast<TToolButton*>(sender)) {
        bar = target->ToolBar();
        // Before when left of the real middle (an odd width has no whole one).
        insertion = 2 * x < target->Width() ? target->Left() - 1 : target->Left() + target->Width() + 1;
    } else {
        // Dropped on the bar itself, x is used as given.
        bar = dynamic_cast<TToolBar*>(sender);
    }
    TMSpeedPanel* panel = nullptr;
    for (TMSpeedPanel* p : DockedPanels())
        if (p->ToolBar() == bar)
            panel = p;
    if (!bar || !panel)
        return;  // a floating bar takes no drops

    // The new button is owned by the bar's owner. A separator gets the separator style and a width
    // of 4; any other command gets CommandImage as its image index.
    auto* button = new TToolButton(bar->Owner());
    if (item == separator_.Get()) {
        button->SetStyle(tbsSeparator);
        button->SetWidth(4);
    } else {
        button->SetImageIndex(CommandImage(item));
    }
    // With a ButtonWidth of 23 and insertion 49, the button's left edge goes to 60.
    button->SetLeft(insertion + bar->ButtonWidth() / 2);
    button->SetTop(0);
    // While editing a click removes it; closing the editor gives it its
    // command through the main window.
    EditButton(button);
    button->SetParent(bar);
    // The new button gets the drop handlers directly, so the drag still under way can also drop
    // onto it.
    button->OnDragOver = TDragOverEvent(this, &TfrmSpeedBarEditor::DragOverBar);
    button->OnDragDrop = TDragDropEvent(this, &TfrmSpeedBarEditor::DragDropBar);
    panel->AdjustWidth();
    // There is a beep for each successful drop.
    Ui().Beep();
}

TMSpeedPanel* TfrmSpeedBarEditor::AddToolbar(const QString& name)
{
    TCustomLumForm* main = mainForm_.Get();
    if (!main)
        return nullptr;
    auto* dock = qobject_cast<QWidget*>(main->GetSpeedBarDockParent());
    auto* panel = new TMSpeedPanel(main, dock);
    // The first name in SpeedBar1, SpeedBar2, ... that the main form has no component of is taken.
    // With SpeedBar1 and SpeedBar2 present, the new bar is SpeedBar3.
    for (int n = 1;; ++n) {
        const QString unique = QStringLiteral("SpeedBar%1").arg(n);
        if (!main->FindComponent(unique)) {
            panel->SetName(unique);
            break;
        }
    }
    // An empty name is allowed; InitToolBars then lists the bar by its generated component name.
    panel->SetTabCaption(name);
    panel->setGeometry(0, 0, 25, 25);
    panel->SetPopUpMenu(main->GetSpeedBarPopupMenu());
    TToolBar* bar = panel->CreateToolBar();
    bar->SetImages(main->GetSpeedBarImages());
    panel->AdjustWidth();
    panel->show();
    if (auto* manager = qobject_cast<TPanelManager*>(dock))
        manager->Rearrange();
    InitToolBars();
    if (dragged_)
        SetDragHandlers(true);
    return panel;
}

TMSpeedPanel* TfrmSpeedBarEditor::btnAddToolbarClick()
{
    TfrmSpdName dialog(nullptr);
    // Over the editor, where the user is looking (the form's own place
    // would be the screen's corner, under the main menu).
    const QPoint centre = geometry().center();
    dialog.SetBounds(centre.x() - dialog.Width() / 2, centre.y() - dialog.Height() / 2, dialog.Width(),
                     dialog.Height());
    // On top like the editor, or the editor would hide it.
    dialog.SetFormStyle(fsStayOnTop);
    // Cancelling the name dialog adds nothing and returns null.
    if (Ui().RunDialog(dialog) != mrOk)
        return nullptr;
    return AddToolbar(dialog.BarName());
}

void TfrmSpeedBarEditor::ShowToolTipsClick(bool checked)
{
    ProgramSettings().speedHints = checked;
    // Both options update the main form's hints in the same way once the setting is stored.
    if (TCustomLumForm* main = mainForm_.Get())
        main->SetSpeedHints();
}

void TfrmSpeedBarEditor::ShowShortCutClick(bool checked)
{
    ProgramSettings().shortCuts = checked;
    if (TCustomLumForm* main = mainForm_.Get())
        main->SetSpeedHints();
}

void TfrmSpeedBarEditor::DisableToolButtons()
{
    TCustomLumForm* main = mainForm_.Get();
    for (TMSpeedPanel* panel : DockedPanels()) {
        TToolBar* bar = panel->ToolBar();
        // Removes everything the editor attached during editing, from the bar and from each of its
        // buttons.
        bar->OnDragOver.Clear();
        bar->OnDragDrop.Clear();
        for (TToolButton* button : bar->Buttons()) {
            button->OnDragOver.Clear();
            button->OnDragDrop.Clear();
            // Without a main form every button gets a default-built TLumCommandInfo, and so the
            // click, enabled state and tag it holds.
            const TLumCommandInfo command = main ? main->FindCommand(button->ImageIndex()) : TLumCommandInfo{};
            button->OnClick = command.onClick;
            // A button whose command is disabled stops being clickable, even though it was enabled
            // for editing.
            button->SetEnabled(command.enabled);
            button->SetTag(command.tag);
        }
    }
}

void TfrmSpeedBarEditor::CloseDown()
{
    // CloseDown runs at most once, so a second close does not save or rewire the buttons again.
    if (closed_)
        return;
    closed_ = true;
    if (EditorVariable() == this)
        EditorVariable() = nullptr;
    dragged_.Reset();
    if (TCustomLumForm* main = mainForm_.Get())
        main->SaveSpeedBars();
    DisableToolButtons();
}

void TfrmSpeedBarEditor::closeEvent(QCloseEvent* event)
{
    try {
        CloseDown();
    } catch (const Exception& e) {
        ShowException(e.Message());
    }
    QDialog::closeEvent(event);
}

// ---- the name of a new bar

TfrmSpdName::TfrmSpdName(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("frmSpdName"));
    SetBorderStyle(bsDialog);
    SetCaption(NoAccel(33306));
    // The dialog has a fixed border and a client area of 260 by 88. OK and Cancel carry the mrOk
    // and mrCancel results that btnAddToolbarClick checks, and the name edit has the focus when it
    // opens.
    SetClientWidth(260);
    SetClientHeight(88);

    lbName = new TLabel(this);
    lbName->SetName(QStringLiteral("lbName"));
    lbName->SetParent(this);
    lbName->SetBounds(8, 12, 60, 16);
    lbName->SetCaption(LngText(33329));

    Edit = new TEdit(this);
    Edit->SetName(QStringLiteral("Edit"));
    Edit->SetParent(this);
    Edit->SetBounds(72, 8, 180, 21);
    Edit->SetText(QString());

    btnOk = new TButton(this);
    btnOk->SetName(QStringLiteral("btnOk"));
    btnOk->SetParent(this);
    btnOk->SetBounds(96, 52, 75, 25);
    btnOk->SetCaption(LngText(33264));
    btnOk->SetDefault(true);
    btnOk->SetModalResult(mrOk);

    btnCancel = new TButton(this);
    btnCancel->SetName(QStringLiteral("btnCancel"));
    btnCancel->SetParent(this);
    btnCancel->SetBounds(177, 52, 75, 25);
    btnCancel->SetCaption(LngText(33266));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    SetActiveControl(Edit);
}

// Surrounding blanks are dropped, so "  Tools " gives "Tools". A name of only blanks gives an
// empty string.
QString TfrmSpdName::BarName() const { return Edit->Text().trimmed(); }

}  // namespace lum
