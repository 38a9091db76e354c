/*
 * Registers the streaming metadata of the test components and implements their parent links, child
 * enumeration, child ordering and load hooks. Each LUM_REGISTER entry names a property with its
 * getter and setter and, where given, a default value and a type description. A control joins or
 * leaves its container's controls vector through SetParent. Forms and panels walk that vector in
 * GetChildren. The Loaded overrides count or record state before calling the base class, so tests
 * can see what loading did.
 */
#include "test_components.h"

#include <algorithm>

namespace lum::test {

// Every Default here repeats the initial value of the matching member in the header, for example
// Size 10 and Color clBlack. Changing one without the other makes a freshly built object differ
// from its registered default.
LUM_REGISTER(TTestFont,
    Prop("Name", &Self::Name, &Self::SetName).Default(QStringLiteral("Arial")),
    Prop("Size", &Self::Size, &Self::SetSize).Default(10),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBlack),
    Prop("Style", &Self::Style, &Self::SetStyle).Default(TTestStyles{}))

LUM_REGISTER(TTestFrame,
    Prop("DrawTop", &Self::DrawTop, &Self::SetDrawTop).Default(false),
    Prop("Width", &Self::Width, &Self::SetWidth).Default(1))

LUM_REGISTER(TTestItem,
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Width", &Self::Width, &Self::SetWidth).Default(0))

LUM_REGISTER(TTestForm,
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBtnFace))

LUM_REGISTER(TTestControl,
    Prop("Left", &Self::Left, &Self::SetLeft).Default(0),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Align", &Self::Align, &Self::SetAlign).Default(taLeft),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clWhite),
    Prop("Font", &Self::Font, &Self::SetFont),
    Prop("Frame", &Self::Frame, &Self::SetFrame),
    Prop("OnClick", &Self::OnClick, &Self::SetOnClick))

LUM_REGISTER(TTestPanel)

LUM_REGISTER(TTestLabel,
    Prop("Lines", &Self::Lines, &Self::SetLines),
    Prop("FocusControl", &Self::FocusControl, &Self::SetFocusControl),
    Prop("DataSet", &Self::DataSet, &Self::SetDataSet),
    Prop("Items", &Self::Items, &Self::SetItems),
    Prop("Ratio", &Self::Ratio, &Self::SetRatio).Type(FloatTypeInfo(TFloatType::Extended)),
    Prop("Scale", &Self::Scale, &Self::SetScale).Default(1.0f),
    Prop("Price", &Self::Price, &Self::SetPrice),
    Prop("Stamp", &Self::Stamp, &Self::SetStamp).Type(FloatTypeInfo(TFloatType::DateTime)),
    Prop("Big", &Self::Big, &Self::SetBig),
    Prop("Letter", &Self::Letter, &Self::SetLetter).Default(QChar(u'a')),
    Prop("Extra", &Self::Extra, &Self::SetExtra),
    Prop("Styles", &Self::Styles, &Self::SetStyles).Default(TTestStyles{}),
    Prop("Level", &Self::Level, &Self::SetLevel).Default(uint8_t{0}),
    Prop("Computed", &Self::Computed))

LUM_REGISTER(TTestDataSet,
    Prop("TableName", &Self::TableName, &Self::SetTableName))

void RegisterTestClasses()
{
    // Six classes are listed here. TTestFont, TTestFrame and TTestItem get their metadata from
    // LUM_REGISTER above but are not in this list.
    RegisterClasses({TTestForm::StaticClass(), TTestControl::StaticClass(), TTestPanel::StaticClass(),
                     TTestLabel::StaticClass(), TTestDataSet::StaticClass(), TTestItem::StaticClass()});
}

namespace {

// Gives null for components that are neither a form nor a panel, so SetParent stores such a parent
// without touching any list.
TTestContainer* AsContainer(TComponent* c)
{
    // A cross-cast: TTestContainer is a second base beside TComponent in TTestForm and TTestPanel,
    // not a base of TComponent itself.
    return dynamic_cast<TTestContainer*>(c);
}

}  // namespace

// ---- TTestForm

TTestForm::TTestForm(TComponent* owner) : TComponent(owner) {}

TTestForm::~TTestForm()
{
    // The controls outlive the list when the form goes first.
    controls.clear();
}

// Iterates over a copy of controls, so proc may reparent or destroy a control without invalidating
// the loop. Only controls owned by root are reported. Every control answers true to HasParent, so
// the second loop reports only owned components without a parent, such as a data set, and never
// repeats a control. A control that the form owns but that has no parent is reported by neither
// loop.
void TTestForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    for (TTestControl* c : std::vector<TTestControl*>(controls))
        if (c->Owner() == root)
            proc(c);
    for (TComponent* c : ComponentList())
        if (!c->HasParent())
            proc(c);
}

void TTestForm::Loaded()
{
    // Counts every call. The base Loaded still runs after the count.
    ++loadedCount;
    TComponent::Loaded();
}

// ---- TTestControl

TTestControl::TTestControl(TComponent* owner) : TComponent(owner) {}

TTestControl::~TTestControl()
{
    // Removes this control from its parent's list, so that list is not left holding a pointer to a
    // destroyed control.
    SetParent(nullptr);
}

// Takes the control out of the old container's list and appends it to the new one's. Setting the
// same parent again therefore moves the control to the end. A parent that is not a container is
// stored, but it has no list to join.
void TTestControl::SetParent(TComponent* parent)
{
    if (TComponent* old = parent_.Get())
        if (TTestContainer* list = AsContainer(old))
            list->controls.erase(std::remove(list->controls.begin(), list->controls.end(), this), list->controls.end());
    parent_ = parent;
    if (parent)
        if (TTestContainer* list = AsContainer(parent))
            list->controls.push_back(this);
}

void TTestControl::Loaded()
{
    // Counts calls before handing on to the base Loaded.
    ++loadedCount;
    TComponent::Loaded();
}

// ---- TTestPanel

TTestPanel::~TTestPanel()
{
    controls.clear();
}

// The same filter as the form's first loop. A panel reports only its own controls owned by root,
// never unplaced components.
void TTestPanel::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    for (TTestControl* c : std::vector<TTestControl*>(controls))
        if (c->Owner() == root)
            proc(c);
}

// Moves child to position order among the panel's controls. With 3 controls and order 7, removal
// leaves 2 and the child is inserted at index 2, the end. An unknown child or a negative order
// changes nothing.
void TTestPanel::SetChildOrder(TComponent* child, int order)
{
    auto it = std::find(controls.begin(), controls.end(), child);
    if (it == controls.end() || order < 0)
        return;
    TTestControl* c = *it;
    controls.erase(it);
    // order has been checked to be non-negative, so its conversion to size_t is exact before it is
    // clamped to the size.
    controls.insert(controls.begin() + std::min<size_t>(order, controls.size()), c);
}

// ---- TTestLabel

TTestLabel::TTestLabel(TComponent* owner)
    : TTestControl(owner), items_(std::make_unique<TCollection>(TTestItem::StaticClass(), this))
{
}

TTestLabel::~TTestLabel() = default;

void TTestLabel::DefineProperties(TFiler& filer)
{
    // Base properties are defined first, then the two custom ones.
    TTestControl::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Values"),
        [this](TReader& reader) {
            // Clears first, so reading into a label that already has values replaces them instead
            // of appending.
            values.clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                values.push_back(reader.ReadInt64());
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int64_t v : values)
                writer.WriteInteger(v);
            writer.WriteListEnd();
        },
        !values.empty());
    // Raw bytes go in and out unchanged. As with "Values", an empty array is not written.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](const QByteArray& bytes) { data = bytes; }, [this] { return data; },
        !data.isEmpty());
}

void TTestLabel::Loaded()
{
    // Captured before the base Loaded runs, recording whether FocusControl already pointed at a
    // control when this Loaded was called.
    focusSetAtLoaded = FocusControl() != nullptr;
    TTestControl::Loaded();
}

// ---- TTestDataSet

void TTestDataSet::Loaded()
{
    // Counts calls, like the form and the controls.
    ++loadedCount;
    TComponent::Loaded();
}

}  // namespace lum::test
