// TLumVCLBar: one page of the component bar. It shows the arrow (no class
// chosen) and one button per palette class, laid out from x 53 with gaps and
// separators between groups; when the page is too narrow, scroll buttons at
// its two ends move the first visible item. A class button that is down is
// the class the next click on a report inserts.
#pragma once

#include "designer/ui/lum_button.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabWidget;

namespace lum {

class TLumVCLBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemsLeft = 53;
    static constexpr int kGap = 10;
    static constexpr int kHeight = 28;

    explicit TLumVCLBar(QWidget* parent = nullptr);

    // A class button (Name "VCL_" + class) at the next free x.
    TLumButton* AddButton(const QString& className);
    virtual void AddGap();
    virtual void AddSeparator();
    // Puts the arrow down (no class chosen) and lays the bar out again.
    void SelectArrow();
    // The name after "VCL_" of the first class button that is down; empty
    // while the arrow is.
    QString SelectedClass() const;
    // Whether Shift was held when the class button now down was clicked.
    bool SelectedKeepsClass() const;

    void ScrollLeft();
    void ScrollRight();
    // Places the items from the first visible one on.
    void LayoutItems();

    int FirstVisible() const { return first_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The item's widget; nullptr for a gap or out of range.
    QWidget* ItemWidget(int index) const;
    TLumButton* ArrowButton() const { return arrow_; }
    TLumButton* ScrollLeftButton() const { return left_; }
    TLumButton* ScrollRightButton() const { return right_; }
    // The x where the next item goes.
    int NextFreeX() const;

    QSize sizeHint() const override { return {400, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TItem {
        QPointer<QWidget> widget;  // null for a gap
    };
    TLumButton* MakeFixedButton(int x, int width, const QString& hint, const QString& image);

    TLumButton* arrow_;
    TLumButton* left_;
    TLumButton* right_;
    std::vector<TItem> items_;
    int first_ = 0;
};

// The arrow goes down unless Shift was held when the chosen class button was
// clicked (so a Shift-click keeps the class for several insertions).
void ResetPaletteArrow(TLumVCLBar* page);
// The chosen class of the page; empty when none.
QString GetSelectedPaletteClass(TLumVCLBar* page);

// Rebuilds the bar's pages from the palette registry: one page per palette
// page that holds a class, captioned with its name, one button per class
// with the registry's hint and image; the first page made is shown.
void BuildComponentBar(QTabWidget* pages);
// True when the bar's current page has a class button down.
bool IsInsertMode(QTabWidget* pages);

}  // namespace lum
