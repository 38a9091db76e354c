/*
 * Builds one page of the component bar and the free functions that fill a tab widget with such
 * pages from the palette registry. Items (class buttons, gaps, separators) are kept in order in
 * items_, and each new one is placed at NextFreeX. LayoutItems then places everything again from
 * first_ on and hides whatever would reach the right scroll button. The scroll buttons only change
 * first_ and lay the bar out again. The chosen class is read back from the item button that is
 * down, whose object name carries the class after the "VCL_" prefix.
 */
#include "designer/ui/vcl_bar.h"

#include "designer/palette_registry.h"
#include "document/builtin_texts.h"
#include "document/translation.h"

#include <QPainter>
#include <QTabWidget>

namespace lum {

namespace {

constexpr int kButtonSide = 28;
constexpr int kSeparatorWidth = 5;
// One group index shared by the arrow and every class button.
constexpr int kPaletteGroup = 255;
// SelectedClass strips this prefix from the object name again.
const QString kButtonPrefix = QStringLiteral("VCL_");

// A page the program registers under its built-in name ("Bands",
// "Controls", "Extra") shows that name in the language in force; the
// registry keeps the name it was registered by, which the palette's
// settings are stored under.
QString PageCaption(const QString& name)
{
    for (const int id : {33035, 33034, 33036})
        if (name == BuiltinText(id))
            return LngText(id);
    // Any other name is shown as it was registered.
    return name;
}

// A bevel showing only its left line, sunken: the separator between groups.
class TLeftLineBevel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A dark line at x 0 and a light one at x 1 give the sunken look; the rest of the 5-pixel
        // width is left unpainted.
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(1, 0, 1, height() - 1);
    }
};

}  // namespace

TLumVCLBar::TLumVCLBar(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(kHeight);
    // The arrow starts down, so a new page has no class chosen. It sits at x 5 and is 28 wide, and
    // the left scroll button at 34 is 16 wide, so both end before kItemsLeft (53).
    arrow_ = MakeFixedButton(5, 28, QStringLiteral("Arrow"), QStringLiteral("BARROW"));
    arrow_->SetGroupIndex(kPaletteGroup);
    arrow_->SetDown(true);
    left_ = MakeFixedButton(34, 16, QStringLiteral("Left"), QStringLiteral("BLEFT"));
    // The width is not final yet; LayoutItems moves this button again on every layout.
    right_ = MakeFixedButton(width() - 20, 16, QStringLiteral("Right"), QStringLiteral("BRIGHT"));
    connect(left_, &TLumButton::Clicked, this, &TLumVCLBar::ScrollLeft);
    connect(right_, &TLumButton::Clicked, this, &TLumVCLBar::ScrollRight);
    // All three fixed buttons must exist by now, because LayoutItems moves them and shows or hides
    // them.
    LayoutItems();
}

TLumButton* TLumVCLBar::MakeFixedButton(int x, int width, const QString& hint, const QString& image)
{
    auto* b = new TLumButton(this);
    b->setGeometry(x, 0, width, kHeight);
    b->setToolTip(hint);
    b->SetFlat(true);
    b->SetImages(&LumPaletteImages());
    b->SetImageIndex(LumPaletteImageIndex(image));
    return b;
}

int TLumVCLBar::NextFreeX() const
{
    // A gap has no widget, so only the gaps after the last widget add kGap here. Example: the last
    // button is at x 53 and 28 wide, followed by two gaps, giving 53 + 28 + 1 + 20 = 102.
    int x = kItemsLeft;
    int gaps = 0;
    for (const TItem& item : items_) {
        if (item.widget) {
            const QRect g = item.widget->geometry();
            x = g.x() + g.width() + 1;
            gaps = 0;
        } else {
            ++gaps;
        }
    }
    return x + kGap * gaps;
}

TLumButton* TLumVCLBar::AddButton(const QString& className)
{
    auto* b = new TLumButton(this);
    b->setGeometry(NextFreeX(), 0, kButtonSide, kButtonSide);
    // The tooltip is the class name without its first character; BuildComponentBar then replaces
    // it with the registry's hint.
    b->setToolTip(className.mid(1));
    b->SetFlat(true);
    b->setObjectName(kButtonPrefix + className);
    b->SetGroupIndex(kPaletteGroup);
    b->SetImages(&LumPaletteImages());
    b->show();
    items_.push_back({b});
    return b;
}

void TLumVCLBar::AddGap() { items_.push_back({nullptr}); }

void TLumVCLBar::AddSeparator()
{
    auto* bevel = new TLeftLineBevel(this);
    bevel->setGeometry(NextFreeX(), 0, kSeparatorWidth, kHeight);
    bevel->show();
    items_.push_back({bevel});
}

QWidget* TLumVCLBar::ItemWidget(int index) const
{
    // The QPointer also yields nullptr once the widget has been deleted.
    return index >= 0 && index < ItemCount() ? items_[static_cast<size_t>(index)].widget.data() : nullptr;
}

void TLumVCLBar::SelectArrow()
{
    arrow_->SetDown(true);
    LayoutItems();
}

QString TLumVCLBar::SelectedClass() const
{
    // The arrow is not in items_ and separators are no TLumButton, so only class buttons are
    // checked. A button that is down but whose name lacks the prefix gives an empty result.
    for (const TItem& item : items_)
        if (auto* b = qobject_cast<TLumButton*>(item.widget.data()); b && b->Down())
            return b->objectName().startsWith(kButtonPrefix) ? b->objectName().mid(kButtonPrefix.size()) : QString();
    return {};
}

bool TLumVCLBar::SelectedKeepsClass() const
{
    for (const TItem& item : items_)
        if (auto* b = qobject_cast<TLumButton*>(item.widget.data()); b && b->Down())
            return b->ShiftLatched();
    return false;
}

void TLumVCLBar::ScrollLeft()
{
    if (first_ <= 0)
        return;
    --first_;
    LayoutItems();
    update();
}

void TLumVCLBar::ScrollRight()
{
    // Stops once the last item is the first one shown.
    if (first_ >= ItemCount() - 1)
        return;
    ++first_;
    LayoutItems();
    update();
}

void TLumVCLBar::LayoutItems()
{
    // The right button is moved first because each item's fit is measured against its x. It stays
    // hidden unless some item does not fit.
    right_->move(width() - 20, 0);
    right_->hide();
    left_->setVisible(first_ > 0);
    arrow_->SetGroupIndex(kPaletteGroup);
    // Items before first_ are scrolled off and are hidden.
    for (int i = 0; i < std::min(first_, ItemCount()); ++i)
        if (QWidget* w = ItemWidget(i))
            w->hide();
    int x = kItemsLeft;
    for (int i = first_; i < ItemCount(); ++i) {
        QWidget* w = ItemWidget(i);
        if (!w) {
            x += kGap;
            continue;
        }
        w->move(x, w->y());
        // Example: a width of 400 puts the right button at 380. With only 28-wide buttons from 53,
        // the one at 333 ends at 361 and shows, while the one at 361 ends at 389 and is hidden.
        const bool fits = x + w->width() <= right_->x();
        w->setVisible(fits);
        if (!fits)
            right_->show();
        x += w->width();
    }
    // Enabling follows visibility, so a hidden scroll button cannot act.
    left_->setEnabled(left_->isVisibleTo(this));
    right_->setEnabled(right_->isVisibleTo(this));
}

void TLumVCLBar::resizeEvent(QResizeEvent* event)
{
    // Each resize moves the right button and decides again which items fit.
    QWidget::resizeEvent(event);
    LayoutItems();
}

void ResetPaletteArrow(TLumVCLBar* page)
{
    if (page && !page->SelectedKeepsClass())
        page->SelectArrow();
}

QString GetSelectedPaletteClass(TLumVCLBar* page) { return page ? page->SelectedClass() : QString(); }

void BuildComponentBar(QTabWidget* pages)
{
    if (!pages)
        return;
    // removeTab does not delete the page widget, so each old page is deleted here.
    while (pages->count() > 0) {
        QWidget* w = pages->widget(0);
        pages->removeTab(0);
        delete w;
    }
    int firstMade = -1;
    for (int i = 0; i < LumComponentPageCount(); ++i) {
        // Palette pages without classes get no tab.
        if (LumComponentCount(i) <= 0)
            continue;
        auto* bar = new TLumVCLBar;
        for (int j = 0; j < LumComponentCount(i); ++j) {
            const QString className = LumComponentClassName(i, j);
            TLumButton* b = bar->AddButton(className);
            const TLumComponentInfo info = GetLumComponentInfo(className);
            b->setToolTip(info.hint);
            b->SetImageIndex(info.imageIndex);
        }
        // The tab shows the translated caption, while the registry keeps its own name.
        const int index = pages->addTab(bar, PageCaption(LumComponentPageName(i)));
        if (firstMade < 0)
            firstMade = index;
    }
    if (firstMade >= 0)
        pages->setCurrentIndex(firstMade);
}

bool IsInsertMode(QTabWidget* pages)
{
    // No tab, or a current tab that is not a TLumVCLBar, means no insert mode.
    auto* bar = pages ? qobject_cast<TLumVCLBar*>(pages->currentWidget()) : nullptr;
    return bar && !bar->SelectedClass().isEmpty();
}

}  // namespace lum
