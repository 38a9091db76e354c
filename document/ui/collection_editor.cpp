/*
 * Lets the user edit a collection's items in a modal dialog: the items' display names in a list on
 * the left, an item editor in a panel beside it and OK below. Item editors live in a registry of
 * factories keyed by class name, and the dialog looks one up under "TLumColEditor_" plus the item
 * class name. Prepare has to run before the dialog is shown, because it fills the list, makes and
 * hosts the editor, sizes the dialog and shows the first item. Each change of current row has the
 * editor load that item. The editor's NotifyChange comes back to the dialog, which hands the
 * change to the editor once for every selected item.
 */
#include "document/ui/collection_editor.h"

#include "document/builtin_texts.h"
#include "document/translation.h"
#include "document/ui/param_col_editor.h"
#include "framework/core/collection.h"
#include "framework/core/exceptions.h"
#include "framework/system/ui_services.h"

#include <QListWidget>
#include <QPushButton>

#include <map>

namespace lum {

namespace {

// The dialog's own layout: the list on the left, the editor's panel beside
// it, OK below.
constexpr int kMargin = 8;
constexpr int kListWidth = 160;
constexpr int kButtonHeight = 25;
constexpr int kMinPanelWidth = 200;
constexpr int kMinPanelHeight = 120;

// A function-local static, so the map exists on first use, whichever of registration or lookup
// runs first.
std::map<QString, TLumColEditorFactory>& ItemEditors()
{
    // The program's one item editor is there from the start.
    static std::map<QString, TLumColEditorFactory> editors{
        {QStringLiteral("TLumColEditor_TParam"),
         [](QWidget* host) -> TLumColEditor* { return new TLumColEditor_TParam(host); }},
    };
    return editors;
}

}  // namespace

// ---- TLumColEditor

TLumColEditor::TLumColEditor(QWidget* host) : QWidget(host), host_(host) {}

void TLumColEditor::NotifyChange(QObject* control)
{
    // With no OnChange set, a change goes nowhere.
    if (OnChange)
        OnChange(control);
}

void TLumColEditor::FinishHosting()
{
    // Without a host the editor stays a top-level window with its own geometry.
    if (!host_)
        return;
    setWindowFlags(Qt::Widget);  // no border, no border icons
    setParent(host_);
    move(1, 1);
    int right = 0, bottom = 0;
    // -1 means no child has been seen yet. With no children at all the editor becomes 0 by 0,
    // since max(-1, 0) is 0.
    int left = -1, top = -1;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = child->geometry();
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
        left = left < 0 ? r.x() : std::min(left, r.x());
        top = top < 0 ? r.y() : std::min(top, r.y());
    }
    // The smallest left and top offsets are mirrored on the right and bottom. For the parameter
    // editor the controls span x 8 to 208 and y 8 to 128, which gives 216 by 136.
    resize(right + std::max(left, 0), bottom + std::max(top, 0));
    show();
}

void RegisterLumColEditor(const QString& className, TLumColEditorFactory create)
{
    // A second registration under the same name replaces the first factory.
    ItemEditors()[className] = std::move(create);
}

TLumColEditor* CreateLumColEditor(const QString& className, QWidget* host)
{
    const auto found = ItemEditors().find(className);
    // A name that is registered with an empty factory counts as not found.
    if (found == ItemEditors().end() || !found->second)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    return found->second(host);
}

// ---- TfrmLumCollectionEditor

TfrmLumCollectionEditor::TfrmLumCollectionEditor(QWidget* parent)
    : QDialog(parent), collectionItems_(new QListWidget(this)), panelEditor_(new QWidget(this)),
      okButton_(new QPushButton(LngText(kTextOk), this))
{
    setObjectName(QStringLiteral("frmLumCollectionEditor"));
    collectionItems_->setObjectName(QStringLiteral("CollectionItems"));
    collectionItems_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    panelEditor_->setObjectName(QStringLiteral("Panel_Editor"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(collectionItems_, &QListWidget::currentRowChanged, this, [this] { ShowCurrent(); });
    connect(collectionItems_, &QListWidget::itemClicked, this, [this] { ShowCurrent(); });
    // A starting place right of the list; Prepare resizes the panel to fit the editor.
    panelEditor_->setGeometry(kMargin + kListWidth + kMargin, kMargin, kMinPanelWidth, kMinPanelHeight);
}

TCollectionItem* TfrmLumCollectionEditor::ItemAt(int row) const
{
    // This guards against a current row of -1 and against list rows that have no item in the
    // collection.
    if (!collection_ || row < 0 || row >= collection_->Count())
        return nullptr;
    return collection_->Items(row);
}

void TfrmLumCollectionEditor::Prepare(TCollection* collection, const QString& title)
{
    collection_ = collection;
    setWindowTitle(QStringLiteral("Editing : ") + title);
    collectionItems_->clear();
    for (int i = 0; collection && i < collection->Count(); ++i)
        collectionItems_->addItem(collection->Items(i)->DisplayName());

    const QString itemClass = collection && collection->ItemClass() ? collection->ItemClass()->ClassName() : QString();
    editor_ = CreateLumColEditor(QStringLiteral("TLumColEditor_") + itemClass, panelEditor_);
    editor_->setParent(panelEditor_);
    // Changes go through the dialog so that they reach every selected item, not just the one that
    // is shown.
    editor_->OnChange = [this](QObject* control) { ApplyChange(control); };

    const QSize editorSize = editor_->size();
    // The extra 2 leaves a one-pixel frame around the editor, which sits at (1, 1).
    const int panelWidth = editorSize.width() + 2;
    const int panelHeight = editorSize.height() + 2;
    panelEditor_->resize(panelWidth, panelHeight);
    // The height is at least twice the minimum panel height. For a 218-pixel-high panel it is 8 +
    // max(218, 240) + 8 + 25 + 8 = 289.
    const int height = kMargin + std::max(panelHeight, kMinPanelHeight * 2) + kMargin + kButtonHeight + kMargin;
    // The list fills the height above the OK row: 289 - 24 - 25 = 240.
    collectionItems_->setGeometry(kMargin, kMargin, kListWidth, height - 3 * kMargin - kButtonHeight);
    // Wider for a wide editor.
    const int width = std::max(panelEditor_->geometry().right() + 1 + kMargin, 3 * kMargin + kListWidth + 160);
    // OK is 90 wide and sits at the bottom right: x 402 - 8 - 90 = 304 and y 289 - 8 - 25 = 256.
    okButton_->setGeometry(width - kMargin - 90, height - kMargin - kButtonHeight, 90, kButtonHeight);
    resize(width, height);

    if (collectionItems_->count() > 0) {
        // The first item may be loaded twice here, once through currentRowChanged and once by the
        // call below.
        collectionItems_->setCurrentRow(0);
        ShowCurrent();
    }
}

void TfrmLumCollectionEditor::Edit(TCollection* collection, const QString& title)
{
    TfrmLumCollectionEditor dialog;
    // Only Exception-derived errors from Prepare, such as a missing item editor, are shown here
    // and stop the dialog.
    try {
        dialog.Prepare(collection, title);
    } catch (const Exception& error) {
        ShowException(error);
        return;
    }
    Ui().RunQtDialog(dialog);
}

std::vector<TCollectionItem*> TfrmLumCollectionEditor::SelectedItems() const
{
    std::vector<TCollectionItem*> items;
    // The rows are walked in order, so the result keeps list order. Rows that have no collection
    // item are skipped.
    for (int row = 0; row < collectionItems_->count(); ++row)
        if (collectionItems_->item(row)->isSelected())
            if (TCollectionItem* item = ItemAt(row))
                items.push_back(item);
    return items;
}

void TfrmLumCollectionEditor::ShowCurrent()
{
    // editor_ is null until Prepare makes it, while the list is cleared and refilled.
    if (editor_)
        if (TCollectionItem* item = ItemAt(collectionItems_->currentRow()))
            editor_->ShowItem(item);
}

void TfrmLumCollectionEditor::ApplyChange(QObject* control)
{
    // With nothing selected, a change is written to no item.
    for (TCollectionItem* item : SelectedItems())
        editor_->ApplyChange(control, item);
}

}  // namespace lum
