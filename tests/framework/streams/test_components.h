// Small components for the streaming tests: a form and a panel that hold
// controls, labels with every kind of published property, and a data set.
#pragma once

#include "framework/core/collection.h"
#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/core/filer.h"
#include "framework/core/strings.h"

#include <vector>

namespace lum::test {

// TTestStyles is a set over TTestStyle. The empty set is the default for both the font's Style and
// the label's Styles.
LUM_ENUM(TTestAlign, taLeft, taRight, taCenter)
LUM_ENUM(TTestStyle, tsBold, tsItalic, tsUnderline)
using TTestStyles = TSet<TTestStyle>;

// A value object that every control owns. Its member initial values match the defaults registered
// for it.
class TTestFont : public TPersistent {
    LUM_OBJECT(TTestFont, TPersistent)
public:
    QString Name() const { return name_; }
    void SetName(const QString& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TTestStyles Style() const { return style_; }
    void SetStyle(TTestStyles v) { style_ = v; }

private:
    QString name_ = QStringLiteral("Arial");
    int size_ = 10;
    TColor color_ = clBlack;
    TTestStyles style_;
};

class TTestFrame : public TPersistent {
    LUM_OBJECT(TTestFrame, TPersistent)
public:
    bool DrawTop() const { return drawTop_; }
    void SetDrawTop(bool v) { drawTop_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }

private:
    bool drawTop_ = false;
    int width_ = 1;
};

// Each item is built with the collection that holds it.
class TTestItem : public TCollectionItem {
    LUM_OBJECT(TTestItem, TCollectionItem)
public:
    explicit TTestItem(TCollection* collection) : TCollectionItem(collection) {}
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }

private:
    QString caption_;
    int width_ = 0;
};

class TTestControl;

// What the form and the panel share: the controls placed on them, in order.
class TTestContainer {
public:
    virtual ~TTestContainer() = default;
    // The vector does not own the controls. TTestControl::SetParent adds and removes entries and
    // TTestPanel::SetChildOrder reorders them, and the order here is the order GetChildren
    // reports.
    std::vector<TTestControl*> controls;
};

// Both a component and a container, so controls can name it as their parent.
class TTestForm : public TComponent, public TTestContainer {
    LUM_OBJECT(TTestForm, TComponent)
public:
    explicit TTestForm(TComponent* owner);
    ~TTestForm() override;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }

    // Controls placed on the form, then the owned components that have no place.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    // Public so tests can read how many times Loaded ran.
    int loadedCount = 0;

private:
    QString caption_;
    TColor color_ = clBtnFace;
};

class TTestControl : public TComponent {
    LUM_OBJECT(TTestControl, TComponent)
public:
    explicit TTestControl(TComponent* owner);
    ~TTestControl() override;

    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    TTestAlign Align() const { return align_; }
    void SetAlign(TTestAlign v) { align_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    // Font and Frame return the control's own object. Their setters copy values in through Assign
    // rather than swapping the pointer, so a pointer obtained from Font() or Frame() stays valid
    // across sets.
    TTestFont* Font() const { return font_.get(); }
    void SetFont(TTestFont* v) { font_->Assign(v); }
    TTestFrame* Frame() const { return frame_.get(); }
    void SetFrame(TTestFrame* v) { frame_->Assign(v); }
    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& v) { onClick_ = v; }

    TComponent* Parent() const { return parent_.Get(); }
    void SetParent(TComponent* parent);

    // Always true, which keeps controls out of the form's list of unplaced components.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return parent_.Get(); }
    // Routes the streaming parent hook to SetParent, so a control read from a stream also joins
    // its container's list.
    void SetParentComponent(TComponent* parent) override { SetParent(parent); }
    void Loaded() override;
    int loadedCount = 0;

private:
    int left_ = 0;
    QString caption_;
    TTestAlign align_ = taLeft;
    bool visible_ = true;
    TColor color_ = clWhite;
    // Created with each control, so Font() and Frame() are never null and the setters can always
    // Assign.
    std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
    std::unique_ptr<TTestFrame> frame_ = std::make_unique<TTestFrame>();
    TNotifyEvent onClick_;
    // Held as TWeak, not owned: the parent is not destroyed with the control.
    TWeak<TComponent> parent_;
};

// Both a control and a container, so a panel sits on a form and holds controls of its own.
class TTestPanel : public TTestControl, public TTestContainer {
    LUM_OBJECT(TTestPanel, TTestControl)
public:
    explicit TTestPanel(TComponent* owner) : TTestControl(owner) {}
    ~TTestPanel() override;
    // The controls on the panel that belong to the form being written.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
};

class TTestLabel : public TTestControl {
    LUM_OBJECT(TTestLabel, TTestControl)
public:
    explicit TTestLabel(TComponent* owner);
    ~TTestLabel() override;

    TStringList* Lines() const { return lines_.get(); }
    // Lines and Items work like Font: the setter copies into the label's own object through
    // Assign.
    void SetLines(TStringList* v) { lines_->Assign(v); }
    // A TWeak reference to another control; the label does not own it.
    TTestControl* FocusControl() const { return focus_.Get(); }
    void SetFocusControl(TTestControl* v) { focus_ = v; }
    TComponent* DataSet() const { return dataSet_.Get(); }
    void SetDataSet(TComponent* v) { dataSet_ = v; }
    TCollection* Items() const { return items_.get(); }
    void SetItems(TCollection* v) { items_->Assign(v); }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    float Scale() const { return scale_; }
    void SetScale(float v) { scale_ = v; }
    Currency Price() const { return price_; }
    void SetPrice(Currency v) { price_ = v; }
    double Stamp() const { return stamp_; }
    void SetStamp(double v) { stamp_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    QChar Letter() const { return letter_; }
    void SetLetter(QChar v) { letter_ = v; }
    Variant Extra() const { return extra_; }
    void SetExtra(const Variant& v) { extra_ = v; }
    TTestStyles Styles() const { return styles_; }
    void SetStyles(TTestStyles v) { styles_ = v; }
    uint8_t Level() const { return level_; }
    void SetLevel(uint8_t v) { level_ = v; }
    // Has no setter, and it is registered with a getter only.
    QString Computed() const { return QStringLiteral("computed"); }

    // Defined properties: "Values" (a list of integers) and "Data" (binary).
    std::vector<int64_t> values;
    QByteArray data;
    void DefineProperties(TFiler& filer) override;

    // Set by Loaded and read by tests.
    bool focusSetAtLoaded = false;
    void Loaded() override;

private:
    std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
    TWeak<TTestControl> focus_;
    TWeak<TComponent> dataSet_;
    // Created in the constructor with TTestItem as the item class and this label as the
    // collection's owner.
    std::unique_ptr<TCollection> items_;
    double ratio_ = 0;
    float scale_ = 1.0f;
    Currency price_;
    double stamp_ = 0;
    int64_t big_ = 0;
    // Matches the registered default QChar(u'a').
    QChar letter_ = QLatin1Char('a');
    Variant extra_;
    TTestStyles styles_;
    uint8_t level_ = 0;
};

class TTestDataSet : public TComponent {
    LUM_OBJECT(TTestDataSet, TComponent)
public:
    explicit TTestDataSet(TComponent* owner) : TComponent(owner) {}
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& v) { tableName_ = v; }
    void Loaded() override;
    int loadedCount = 0;

private:
    QString tableName_;
};

// Registers the classes above for streaming (idempotent).
void RegisterTestClasses();

}  // namespace lum::test
