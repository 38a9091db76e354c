/*
 * A tool window showing TReportTree as a QTreeWidget. Each item stores its component's pointer
 * under Qt::UserRole and its image index under UserRole + 1. Refill rebuilds all items from tree_
 * whenever the tree's Notify reports a change or an action alters it. User actions (selection,
 * rename, drop, menu items) go to TReportTree or the design form, never to the items directly.
 * filling_ silences the view's own signals while code rebuilds or selects items. The constructor
 * reads geometry and visibility from settings, and SaveSettings writes them back.
 */
#include "shell/ui/report_manager.h"

#include "designer/design_form.h"
#include "designer/ui/properties_dialog.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable.h"
#include "framework/system/registry.h"
#include "framework/system/ui_services.h"
#include "framework/system/window_place.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace lum {

namespace {

// Settings section holding Top, Left, Width, Height and Visible.
const QString kSection = QStringLiteral("RepManag");
constexpr int kMinSide = 100;
// Below the main window's strip: where a place off the screen starts again too.
constexpr int kTopBelowScreen = 153;
// A default far to the right: the constructor's check then moves it so the window ends at the
// screen's right edge. For example, on a 1920-wide screen with width 220, left becomes 1700.
constexpr int kDefaultLeft = 5000;

// Function-local static holding the registered manager; the constructor sets it, and the
// destructor clears it only while it still points at that manager.
TfrmReportManager*& TheManager()
{
    static TfrmReportManager* manager = nullptr;
    return manager;
}

const TComponent* ComponentOf(const QTreeWidgetItem* item)
{
    // The pointer is kept as an integer in the item; a null item or no data gives nullptr. Callers
    // only compare it or look it up in tree_.
    return item ? reinterpret_cast<const TComponent*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// The tree: a printable dropped on another band or the report moves there.
class TManagerTree : public QTreeWidget {
public:
    explicit TManagerTree(TfrmReportManager* manager) : QTreeWidget(manager), manager_(manager) {}

protected:
    void dropEvent(QDropEvent* event) override
    {
        // target is the item under the drop point; the current item stands for the dragged one.
        const TComponent* target = ComponentOf(itemAt(event->position().toPoint()));
        const TComponent* dragged = ComponentOf(currentItem());
        // The tree is rebuilt from the report, never moved by the view.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // A refused move (no node for either side, or MovePrintable returning false) beeps.
        if (!manager_->DropOn(dragged, target))
            Ui().Beep();
    }

private:
    TfrmReportManager* manager_;
};

}  // namespace

TfrmReportManager::TfrmReportManager(TSettingsStore* store, QWidget* parent) : QWidget(parent, Qt::Tool), store_(store)
{
    setObjectName(QStringLiteral("frmReportManager"));
    setWindowTitle(LngText(33114));
    view_ = new TManagerTree(this);
    view_->setObjectName(QStringLiteral("Tree"));
    view_->setHeaderHidden(true);
    // Items move only inside this view; Refill gives only printable items ItemIsDragEnabled.
    view_->setDragDropMode(QAbstractItemView::InternalMove);
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Menu"));
    menu_->addAction(QStringLiteral("Properties"), this, [this] { PropertiesClick(); })
        ->setObjectName(QStringLiteral("miProperties"));
    // PreparedMenu finds this action by its object name and sets its text from the band's hidden
    // state.
    QAction* hide = menu_->addAction(LngText(33099), this, [this] { ToggleBandClick(); });
    hide->setObjectName(QStringLiteral("miBandHide"));
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Bring to front"), this, [this] { BringToFrontClick(); })
        ->setObjectName(QStringLiteral("miFront"));
    menu_->addAction(QStringLiteral("Send to back"), this, [this] { SendToBackClick(); })
        ->setObjectName(QStringLiteral("miBack"));

    // These signals also fire while Refill rebuilds items; filling_ keeps those from being taken
    // as user actions.
    connect(view_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_)
            SelectNode(ComponentOf(item));
    });
    connect(view_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!filling_)
            RenameNode(ComponentOf(item), item->text(0));
    });
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click on empty space opens no menu. On an item, that item is made current first,
        // so PreparedMenu sees it as Selected.
        if (QTreeWidgetItem* item = view_->itemAt(at)) {
            view_->setCurrentItem(item);
            PreparedMenu()->popup(view_->viewport()->mapToGlobal(at));
        }
    });

    // The stored place is input: every side comes back onto the screen.
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_);
    const QSize screen = Ui().ScreenSize();
    int top = ini.ReadInteger(kSection, QStringLiteral("Top"), kTopBelowScreen);
    // For example, a stored 2000 on a 1080-high screen becomes 153.
    if (top > screen.height())
        top = kTopBelowScreen;
    // Width and height are kept at least kMinSide; a stored 40 becomes 100.
    const int width = std::max(ini.ReadInteger(kSection, QStringLiteral("Width"), 220), kMinSide);
    const int height = std::max(ini.ReadInteger(kSection, QStringLiteral("Height"), 360), kMinSide);
    int left = ini.ReadInteger(kSection, QStringLiteral("Left"), kDefaultLeft);
    if (left > screen.width() - width)
        left = screen.width() - width;
    setGeometry(ClampPlaceToScreen(QRect(left, top, width, height)));
    // Any stored value but 1 keeps the window hidden.
    const bool show = ini.ReadInteger(kSection, QStringLiteral("Visible"), 1) == 1;

    // Without a main form there is no listener registration and an empty tree; Unregister then
    // does nothing.
    if (TCustomLumForm* main = LumMainForm()) {
        main->AddListener(this);
        registered_ = true;
        tree_.Build(main->ActiveDesignForm());
    }
    Refill();
    // From here Instance() returns this manager; a later one replaces it.
    TheManager() = this;
    if (show)
        this->show();
}

TfrmReportManager::~TfrmReportManager()
{
    // The listener registration is dropped first, so the main form stops calling Notify on this
    // object.
    Unregister();
    if (TheManager() == this)
        TheManager() = nullptr;
}

TfrmReportManager* TfrmReportManager::Instance() { return TheManager(); }

void TfrmReportManager::Unregister()
{
    // registered_ makes a second call do nothing, so the destructor may call it after an explicit
    // Unregister.
    if (!registered_)
        return;
    registered_ = false;
    if (TCustomLumForm* main = LumMainForm())
        main->RemoveListener(this);
}

void TfrmReportManager::SaveSettings()
{
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_);
    const QRect place = geometry();
    ini.WriteInteger(kSection, QStringLiteral("Top"), place.top());
    ini.WriteInteger(kSection, QStringLiteral("Left"), place.left());
    ini.WriteInteger(kSection, QStringLiteral("Width"), place.width());
    ini.WriteInteger(kSection, QStringLiteral("Height"), place.height());
    // visible_ follows the show and close events, so the flag written is that of the last show or
    // close.
    ini.WriteInteger(kSection, QStringLiteral("Visible"), visible_ ? 1 : 0);
}

void TfrmReportManager::Notify(TObject* sender, int kind, const QString& text)
{
    // Only news that changes the tree rebuilds the view.
    if (tree_.Notify(sender, kind, text))
        Refill();
}

void TfrmReportManager::Refill()
{
    filling_ = true;
    // Taken before clear, so the same component can be made current again after the rebuild while
    // it is still in the tree.
    const TComponent* current = Selected();
    view_->clear();
    // A hidden band is the band's picture greyed.
    const QIcon band = style()->standardIcon(QStyle::SP_DirIcon);
    // Icons are indexed by node image: index 1 is the band picture, and 2 is that picture greyed.
    // Images outside 0 to 3 are clamped, so 7 shows icon 3.
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_FileIcon), band, QIcon(band.pixmap(16, QIcon::Disabled)),
                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
    // Recursive: each node becomes an item under its parent item (or top-level for the root),
    // followed by its children in order.
    std::function<void(const TReportTreeNode*, QTreeWidgetItem*)> add = [&](const TReportTreeNode* node,
                                                                            QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view_);
        item->setText(0, node->text);
        item->setIcon(0, icons[std::clamp(node->image, 0, 3)]);
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node->component.Get())));
        item->setData(0, Qt::UserRole + 1, node->image);
        // Every item can be edited in place and take drops; only kImagePrintable items can be
        // dragged.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
        if (node->image == kImagePrintable)
            flags |= Qt::ItemIsDragEnabled;
        item->setFlags(flags);
        for (const auto& child : node->children)
            add(child.get(), item);
    };
    if (tree_.Root())
        add(tree_.Root(), nullptr);
    view_->expandAll();
    if (QTreeWidgetItem* item = ItemOf(current))
        view_->setCurrentItem(item);
    filling_ = false;
}

TComponent* TfrmReportManager::Selected() const
{
    const TComponent* component = ComponentOf(view_->currentItem());
    // The stored pointer counts only while tree_ still has a node for it; otherwise the result is
    // nullptr.
    TReportTreeNode* node = component ? tree_.NodeOf(component) : nullptr;
    return node ? node->component.Get() : nullptr;
}

QTreeWidgetItem* TfrmReportManager::ItemOf(const TComponent* component) const
{
    if (!component)
        return nullptr;
    // A linear walk over every item; nullptr when no item holds component.
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        if (ComponentOf(*it) == component)
            return *it;
    return nullptr;
}

void TfrmReportManager::SelectNode(const TComponent* component)
{
    TReportTreeNode* node = component ? tree_.NodeOf(component) : nullptr;
    TCustomLumDesignForm* form = tree_.Shown();
    // Only controls are selected in a form; a non-control node, or no shown form, leaves
    // everything as it is.
    auto* control = node ? dynamic_cast<TControl*>(node->component.Get()) : nullptr;
    if (!form || !control)
        return;
    // When called from code, the view follows; filling_ keeps setCurrentItem from calling
    // SelectNode again.
    if (QTreeWidgetItem* item = ItemOf(control); item && view_->currentItem() != item) {
        filling_ = true;
        view_->setCurrentItem(item);
        filling_ = false;
    }
    form->HideHandles();
    form->SelectControl(control);
    form->ShowHandles();
    if (TCustomLumForm* main = LumMainForm())
        main->UpdatePropertyPanel();
}

QMenu* TfrmReportManager::PreparedMenu()
{
    auto* band = dynamic_cast<TQRCustomBand*>(Selected());
    QAction* hide = menu_->findChild<QAction*>(QStringLiteral("miBandHide"));
    // The hide action shows for bands only, its text chosen by whether the band is now hidden.
    hide->setVisible(band != nullptr);
    if (band)
        hide->setText(LngText(TReportTree::IsHidden(band) ? 33100 : 33099));
    // Properties and the order actions work on any control but the report itself.
    const bool control = dynamic_cast<TControl*>(Selected()) && !dynamic_cast<TCustomQReport*>(Selected());
    for (const char* name : {"miProperties", "miFront", "miBack"})
        menu_->findChild<QAction*>(QLatin1String(name))->setEnabled(control);
    return menu_;
}

void TfrmReportManager::ToggleBandClick()
{
    if (auto* band = dynamic_cast<TQRCustomBand*>(Selected())) {
        tree_.ToggleBand(band);
        Refill();
    }
}

void TfrmReportManager::PropertiesClick()
{
    // A weak reference, tested again after the dialog, so a control gone in the meantime is not
    // used.
    const TWeak<TControl> control = dynamic_cast<TControl*>(Selected());
    if (!control)
        return;
    TfrmProperties dialog(this);
    if (!dialog.Execute(control.Get()) || !control)
        return;
    // tree_ is told of a change only when ApplySize reports one; the view is rebuilt either way.
    if (dialog.Model().ApplySize(control.Get()))
        tree_.Changed();
    Refill();
}

void TfrmReportManager::BringToFrontClick()
{
    if (auto* control = dynamic_cast<TControl*>(Selected())) {
        control->BringToFront();
        // The order change is reported to tree_ only; the view is not refilled here.
        tree_.Changed();
    }
}

void TfrmReportManager::SendToBackClick()
{
    if (auto* control = dynamic_cast<TControl*>(Selected())) {
        control->SendToBack();
        tree_.Changed();
    }
}

bool TfrmReportManager::RenameNode(const TComponent* component, const QString& text)
{
    TReportTreeNode* node = component ? tree_.NodeOf(component) : nullptr;
    if (!node)
        return false;
    // An unchanged text counts as success without asking tree_.
    if (node->text == text)
        return true;
    const bool renamed = tree_.Rename(node->component.Get(), text);
    // A refused name is reported, and the Refill below puts the node's old text back into the
    // item.
    if (!renamed)
        Ui().ShowMessage(QStringLiteral("Not a valid or Duplicate name"));
    // The rename's own news may already have rebuilt the item; the old text comes back on a refusal.
    Refill();
    return renamed;
}

bool TfrmReportManager::DropOn(const TComponent* dragged, const TComponent* target)
{
    TReportTreeNode* from = dragged ? tree_.NodeOf(dragged) : nullptr;
    TReportTreeNode* to = target ? tree_.NodeOf(target) : nullptr;
    if (!from || !to)
        return false;
    // Each side is passed as a TControl, nullptr when its component is none; MovePrintable's
    // answer decides the drop handler's beep.
    const bool moved = tree_.MovePrintable(dynamic_cast<TControl*>(from->component.Get()),
                                           dynamic_cast<TControl*>(to->component.Get()));
    if (moved)
        Refill();
    return moved;
}

void TfrmReportManager::showEvent(QShowEvent* event)
{
    visible_ = true;
    QWidget::showEvent(event);
}

void TfrmReportManager::closeEvent(QCloseEvent* event)
{
    visible_ = false;
    QWidget::closeEvent(event);
}

void TfrmReportManager::changeEvent(QEvent* event)
{
    // Leaving the manager clears its selection.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // filling_ keeps the cleared current item from reaching SelectNode.
        filling_ = true;
        view_->setCurrentItem(nullptr);
        view_->clearSelection();
        filling_ = false;
    }
    QWidget::changeEvent(event);
}

}  // namespace lum
