/*
 * Exercises the run-time type layer, where classes declared with LUM_OBJECT and published with
 * LUM_REGISTER expose properties that are read and written by name, ignoring case. Values pass as
 * Variant, through typed accessors, or as std::any for events. TAllKinds publishes one property of
 * each kind, and TDerivedKinds publishes Count again with another default. The tests check round
 * trips by name, the errors bad input raises and that it leaves values alone, and defaults and
 * stored predicates. They also check saving and restoring event handlers, and the class registry
 * that finds classes by name and constructs them through their meta class.
 */
#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/core/strings.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// Enumerations whose names the property layer takes as text, as in "shDark" or "native" in the
// round-trip cases; TShades is a set over TShade.
LUM_ENUM(TShade, shLight, shMedium, shDark)
LUM_ENUM_CLASS(TUnitKind, MM, Inches, Native)
using TShades = TSet<TShade>;

// A sub-object, written as Owner.Frame.Width.
class TFrameLike : public TPersistent {
    LUM_OBJECT(TFrameLike, TPersistent)
public:
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    // Copies the width from another TFrameLike and hands any other source to TPersistent::Assign.
    // SetFrame relies on this to copy into the owned object instead of swapping it.
    void Assign(const TPersistent* source) override
    {
        if (auto* f = dynamic_cast<const TFrameLike*>(source)) width_ = f->width_;
        else TPersistent::Assign(source);
    }

private:
    int width_ = 1;
};
// The registered default of 1 matches width_'s initial value.
LUM_REGISTER(TFrameLike, Prop("Width", &Self::Width, &Self::SetWidth).Default(1))

class TTarget : public TComponent {
    LUM_OBJECT(TTarget, TComponent)
public:
    using TComponent::TComponent;
};
LUM_REGISTER(TTarget)

class TOtherTarget : public TComponent {
    LUM_OBJECT(TOtherTarget, TComponent)
public:
    using TComponent::TComponent;
};
// TOtherTarget is registered as well, because the bad-input test hands one to the Target property,
// which only takes a TTarget, and expects a conversion error.
LUM_REGISTER(TOtherTarget)

// One published property of every kind.
class TAllKinds : public TComponent {
    LUM_OBJECT(TAllKinds, TComponent)
public:
    using TComponent::TComponent;

    int Count() const { return count_; }
    void SetCount(int v) { count_ = v; }
    uint8_t Level() const { return level_; }
    void SetLevel(uint8_t v) { level_ = v; }
    QChar Letter() const { return letter_; }
    void SetLetter(QChar v) { letter_ = v; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade v) { shade_ = v; }
    TUnitKind Units() const { return units_; }
    void SetUnits(TUnitKind v) { units_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    float Ratio() const { return ratio_; }
    void SetRatio(float v) { ratio_ = v; }
    double Scale() const { return scale_; }
    void SetScale(double v) { scale_ = v; }
    double Length() const { return length_; }
    void SetLength(double v) { length_ = v; }
    Currency Price() const { return price_; }
    void SetPrice(Currency v) { price_ = v; }
    double When() const { return when_; }
    void SetWhen(double v) { when_ = v; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    TShades Shades() const { return shades_; }
    void SetShades(TShades v) { shades_ = v; }
    // Frame hands out the owned sub-object and SetFrame copies into it through Assign. The pointer
    // stays the same after a write by name, which the sub-object test checks.
    TFrameLike* Frame() const { return frame_.get(); }
    void SetFrame(TFrameLike* v) { frame_->Assign(v); }
    TTarget* Target() const { return target_; }
    void SetTarget(TTarget* v) { target_ = v; }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& v) { onClick_ = v; }
    const Variant& Value() const { return value_; }
    void SetValue(const Variant& v) { value_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    // Computed is derived from count_ and is published without a setter, so it is read-only.
    // Setting it by name raises EPropertyError, and with Count at 7 it reads 14.
    int Computed() const { return count_ * 2; }
    // One getter and setter shared by LeftMargin and RightMargin. The index fixed at registration
    // picks the slot, so only 0 and 1 may reach it.
    double Margin(int index) const { return margins_[index]; }
    void SetMargin(int index, double v) { margins_[index] = v; }
    // Stored predicate for Caption: the caption is written unless it is exactly "auto".
    bool CaptionStored() const { return caption_ != QStringLiteral("auto"); }

private:
    int count_ = 0;
    uint8_t level_ = 0;
    QChar letter_ = QLatin1Char('a');
    TShade shade_ = shLight;
    TUnitKind units_ = TUnitKind::MM;
    bool enabled_ = true;
    float ratio_ = 0;
    double scale_ = 0;
    double length_ = 0;
    Currency price_;
    double when_ = 0;
    QString caption_;
    TShades shades_;
    // Created with the component, so Frame never returns null in the shown code.
    std::unique_ptr<TFrameLike> frame_ = std::make_unique<TFrameLike>();
    TTarget* target_ = nullptr;
    TNotifyEvent onClick_;
    Variant value_;
    int64_t big_ = 0;
    // Starts at clBtnFace, the same value as Color's registered default, so a fresh object reports
    // Color as default.
    TColor color_ = clBtnFace;
    double margins_[2] = {0, 0};
};

// Properties are listed in this order after the inherited ones. Default marks the value that need
// not be written. Type overrides the inferred type, so the doubles Length and When become Extended
// and DateTime, and Color takes colour names. Level, Letter and the other properties have no
// default.
LUM_REGISTER(TAllKinds,
    Prop("Count", &Self::Count, &Self::SetCount).Default(0),
    Prop("Level", &Self::Level, &Self::SetLevel),
    Prop("Letter", &Self::Letter, &Self::SetLetter),
    Prop("Shade", &Self::Shade, &Self::SetShade).Default(shLight),
    Prop("Units", &Self::Units, &Self::SetUnits).Default(TUnitKind::MM),
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
    Prop("Ratio", &Self::Ratio, &Self::SetRatio),
    Prop("Scale", &Self::Scale, &Self::SetScale),
    Prop("Length", &Self::Length, &Self::SetLength).Type(FloatTypeInfo(TFloatType::Extended)),
    Prop("Price", &Self::Price, &Self::SetPrice),
    Prop("When", &Self::When, &Self::SetWhen).Type(FloatTypeInfo(TFloatType::DateTime)),
    Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::CaptionStored),
    Prop("Shades", &Self::Shades, &Self::SetShades).Default(TShades{}),
    Prop("Frame", &Self::Frame, &Self::SetFrame),
    Prop("Target", &Self::Target, &Self::SetTarget),
    Prop("OnClick", &Self::OnClick, &Self::SetOnClick),
    Prop("Value", &Self::Value, &Self::SetValue),
    Prop("Big", &Self::Big, &Self::SetBig),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBtnFace),
    Prop("Computed", &Self::Computed),
    PropIndexed("LeftMargin", 0, &Self::Margin, &Self::SetMargin),
    PropIndexed("RightMargin", 1, &Self::Margin, &Self::SetMargin))

// Publishes an inherited property again with another default.
class TDerivedKinds : public TAllKinds {
    LUM_OBJECT(TDerivedKinds, TAllKinds)
public:
    // Sets Count to 5, the default this class publishes, so a new instance counts as default. The
    // class registry test reads this 5 as proof that this constructor ran.
    explicit TDerivedKinds(TComponent* owner) : TAllKinds(owner) { SetCount(5); }
    int Extra() const { return 0; }
    void SetExtra(int) {}
};
// Publishing Count again changes only its default. The listing test expects it to stay third,
// after Name and Tag, while Extra goes to the end.
LUM_REGISTER(TDerivedKinds,
    Prop("Count", &Self::Count, &Self::SetCount).Default(5),
    Prop("Extra", &Self::Extra, &Self::SetExtra))

TEST(Rtti, EveryKindRoundTripsByNameWithoutRegardToCase)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    TOwned<TTarget> target(new TTarget(nullptr));
    // Each case writes `in` under `name`, spelled in any case, and expects `out` back and the
    // given kind. Text is converted on the way in: "Z" reads back as the ordinal 'Z',
    // "[shLight,shDark]" as the mask 0b101 (bits 0 and 2), and 12.3456 as a Currency scaled by
    // 10000, that is 123456. An empty Variant for Target reads back as a null object.
    struct Case {
        const char* name;
        Variant in;
        Variant out;
        TTypeKind kind;
    } cases[] = {
        {"count", Variant(int64_t(-42)), Variant(int64_t(-42)), TTypeKind::Integer},
        {"LEVEL", Variant(int64_t(255)), Variant(int64_t(255)), TTypeKind::Integer},
        {"Letter", Variant("Z"), Variant(int64_t('Z')), TTypeKind::Char},
        {"Shade", Variant("shDark"), Variant(int64_t(shDark)), TTypeKind::Enumeration},
        {"Shade", Variant(int64_t(1)), Variant(int64_t(shMedium)), TTypeKind::Enumeration},
        {"Units", Variant("native"), Variant(int64_t(TUnitKind::Native)), TTypeKind::Enumeration},
        {"Enabled", Variant(false), Variant(false), TTypeKind::Enumeration},
        {"Enabled", Variant("True"), Variant(true), TTypeKind::Enumeration},
        {"Ratio", Variant(0.5), Variant(0.5), TTypeKind::Float},
        {"Scale", Variant("2.25"), Variant(2.25), TTypeKind::Float},
        {"Length", Variant(int64_t(297)), Variant(297.0), TTypeKind::Float},
        {"Price", Variant(12.3456), Variant(Currency::FromScaled(123456)), TTypeKind::Float},
        {"When", Variant::FromDate(45000.5), Variant(45000.5), TTypeKind::Float},
        {"Caption", Variant("Total"), Variant("Total"), TTypeKind::String},
        {"Shades", Variant("[shLight,shDark]"), Variant(int64_t(0b101)), TTypeKind::Set},
        {"Value", Variant("text"), Variant("text"), TTypeKind::Variant},
        {"Value", Variant::Null(), Variant::Null(), TTypeKind::Variant},
        {"Big", Variant(int64_t(1) << 40), Variant(int64_t(1) << 40), TTypeKind::Int64},
        {"Color", Variant("clRed"), Variant(int64_t(clRed)), TTypeKind::Integer},
        {"Target", Variant(static_cast<TObject*>(target.Get())), Variant(static_cast<TObject*>(target.Get())),
         TTypeKind::Class},
        {"Target", Variant(), Variant(static_cast<TObject*>(nullptr)), TTypeKind::Class},
        {"LeftMargin", Variant(10.0), Variant(10.0), TTypeKind::Float},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        // The lookup throws for an unknown name, so each case first proves the property exists and
        // has the expected kind.
        const TPropInfo& info = GetPropInfoOrThrow(obj.Get(), name);
        EXPECT_EQ(info.Kind(), c.kind);
        SetPropValue(obj.Get(), name, c.in);
        EXPECT_EQ(GetPropValue(obj.Get(), name), c.out);
    }
    // LeftMargin was written with 10.0 through index 0, so only slot 0 changed.
    EXPECT_EQ(obj->Margin(0), 10.0);
    EXPECT_EQ(obj->Margin(1), 0.0) << "the index picks the slot";
    EXPECT_EQ(GetPropInfoOrThrow(obj.Get(), QStringLiteral("RightMargin")).index, 1);
}

TEST(Rtti, TypedAccessorsSpeakNames)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    // Names are matched ignoring case on the way in, but read back in their declared spelling, as
    // shMedium.
    SetEnumProp(obj.Get(), QStringLiteral("Shade"), QStringLiteral("SHMEDIUM"));
    EXPECT_EQ(obj->Shade(), shMedium);
    EXPECT_EQ(GetEnumProp(obj.Get(), QStringLiteral("shade")), QStringLiteral("shMedium"));
    SetSetProp(obj.Get(), QStringLiteral("Shades"), QStringLiteral("shMedium, shDark"));
    // The set text was given without brackets and with a space. Passing true asks for the
    // bracketed form, with no space after the comma.
    EXPECT_EQ(GetSetProp(obj.Get(), QStringLiteral("Shades"), true), QStringLiteral("[shMedium,shDark]"));
    SetOrdProp(obj.Get(), QStringLiteral("Count"), 7);
    EXPECT_EQ(GetOrdProp(obj.Get(), QStringLiteral("Count")), 7);
    SetFloatProp(obj.Get(), QStringLiteral("Scale"), 1.5);
    EXPECT_EQ(GetFloatProp(obj.Get(), QStringLiteral("Scale")), 1.5);
    SetStrProp(obj.Get(), QStringLiteral("Caption"), QStringLiteral("x"));
    EXPECT_EQ(GetStrProp(obj.Get(), QStringLiteral("caption")), QStringLiteral("x"));
    SetInt64Prop(obj.Get(), QStringLiteral("Big"), -(int64_t(1) << 50));
    EXPECT_EQ(GetInt64Prop(obj.Get(), QStringLiteral("Big")), -(int64_t(1) << 50));
    EXPECT_EQ(GetObjectProp(obj.Get(), QStringLiteral("Frame")), obj->Frame());
    // Count was set to 7 above, so Computed reads 7 × 2 = 14 through the ordinal accessor.
    EXPECT_EQ(GetOrdProp(obj.Get(), QStringLiteral("Computed")), 14);
}

TEST(Rtti, SubObjectPropertyAssignsIntoTheOwnedObject)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    TFrameLike other;
    other.SetWidth(4);
    TFrameLike* mine = obj->Frame();
    // Writing Frame copies Width 4 from `other` into the object the component already owns. The
    // pointer `mine` stays valid and is still the one Frame returns.
    SetObjectProp(obj.Get(), QStringLiteral("Frame"), &other);
    EXPECT_EQ(obj->Frame(), mine);
    EXPECT_EQ(mine->Width(), 4);
    // The sub-object publishes Width of its own, so it can be written by name directly.
    SetPropValue(mine, QStringLiteral("Width"), Variant(int64_t(9)));
    EXPECT_EQ(mine->Width(), 9);
}

TEST(Rtti, BadInputRaisesTypedErrorsAndLeavesTheValue)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    TOwned<TOtherTarget> wrong(new TOtherTarget(nullptr));
    obj->SetCount(3);
    struct Case {
        const char* what;
        std::function<void()> call;
        // Unknown expects EPropertyError (a missing, mistyped or read-only name). WrongKind
        // expects EPropertyConvertError (a value or accessor that does not fit the property's
        // kind).
        enum { Unknown, WrongKind } expected;
    } cases[] = {
        {"unknown property", [&] { SetPropValue(obj.Get(), QStringLiteral("Nope"), Variant(1.0)); }, Case::Unknown},
        {"unknown on get", [&] { GetPropValue(obj.Get(), QStringLiteral("Nope")); }, Case::Unknown},
        {"a real name cut short", [&] { GetPropValue(obj.Get(), QStringLiteral("coun")); }, Case::Unknown},
        {"a real name run on", [&] { GetPropValue(obj.Get(), QStringLiteral("COUNTS")); }, Case::Unknown},
        {"read-only", [&] { SetPropValue(obj.Get(), QStringLiteral("Computed"), Variant(int64_t(1))); }, Case::Unknown},
        {"ordinal accessor on a string", [&] { GetOrdProp(obj.Get(), QStringLiteral("Caption")); }, Case::WrongKind},
        {"float accessor on a set", [&] { SetFloatProp(obj.Get(), QStringLiteral("Shades"), 1); }, Case::WrongKind},
        {"text for an integer", [&] { SetPropValue(obj.Get(), QStringLiteral("Count"), Variant("many")); }, Case::WrongKind},
        {"fraction for an integer", [&] { SetPropValue(obj.Get(), QStringLiteral("Count"), Variant(1.5)); }, Case::WrongKind},
        {"out of range", [&] { SetPropValue(obj.Get(), QStringLiteral("Level"), Variant(int64_t(256))); }, Case::WrongKind},
        {"unknown enum name", [&] { SetEnumProp(obj.Get(), QStringLiteral("Shade"), QStringLiteral("shPink")); }, Case::WrongKind},
        {"enum value out of range", [&] { SetOrdProp(obj.Get(), QStringLiteral("Shade"), 3); }, Case::WrongKind},
        {"unknown set element", [&] { SetSetProp(obj.Get(), QStringLiteral("Shades"), QStringLiteral("[shPink]")); }, Case::WrongKind},
        {"reference of the wrong class", [&] { SetObjectProp(obj.Get(), QStringLiteral("Target"), wrong.Get()); }, Case::WrongKind},
        {"object into a string", [&] { SetPropValue(obj.Get(), QStringLiteral("Caption"), Variant(static_cast<TObject*>(wrong.Get()))); }, Case::WrongKind},
        {"text for a float", [&] { SetPropValue(obj.Get(), QStringLiteral("Scale"), Variant("wide")); }, Case::WrongKind},
        {"unknown colour name", [&] { SetPropValue(obj.Get(), QStringLiteral("Color"), Variant("clPink")); }, Case::WrongKind},
        {"value for an event", [&] { SetPropValue(obj.Get(), QStringLiteral("OnClick"), Variant(int64_t(1))); }, Case::WrongKind},
        {"handler of another signature", [&] { SetMethodProp(obj.Get(), QStringLiteral("OnClick"), std::any(TEvent<void(int)>())); }, Case::WrongKind},
    };
    // An exception of any other type leaves the loop and fails the test. A call that returns
    // normally is reported as "no exception".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const EPropertyError& e) {
            EXPECT_EQ(c.expected, Case::Unknown);
            EXPECT_FALSE(e.Message().isEmpty());
        } catch (const EPropertyConvertError& e) {
            EXPECT_EQ(c.expected, Case::WrongKind);
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    // Count was set to 3 before the cases, and Level and Target started at 0 and null. None of the
    // failed calls changed them, including Level's 256, which exceeds uint8_t's 255.
    EXPECT_EQ(obj->Count(), 3);
    EXPECT_EQ(obj->Level(), 0);
    EXPECT_EQ(obj->Target(), nullptr);
}

TEST(Rtti, PropertiesListAncestorsFirstAndRepublishingKeepsThePosition)
{
    TOwned<TDerivedKinds> obj(new TDerivedKinds(nullptr));
    const auto& props = obj->ClassType()->Properties();
    // Name and Tag come from TComponent, ahead of any property TAllKinds publishes.
    ASSERT_GE(props.size(), 4u);
    EXPECT_EQ(props[0]->name, QStringLiteral("Name"));
    EXPECT_EQ(props[1]->name, QStringLiteral("Tag"));
    EXPECT_EQ(props[2]->name, QStringLiteral("Count"));
    EXPECT_EQ(props.back()->name, QStringLiteral("Extra"));
    EXPECT_TRUE(props[2]->defaultValue == Variant(int64_t(5)));
    // The constructor set Count to 5, which equals the new default, so it counts as default.
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), *props[2]));
}

TEST(Rtti, DefaultsAndStoredPredicatesDecideWhatIsWritten)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    auto info = [&](const char* n) -> const TPropInfo& { return GetPropInfoOrThrow(obj.Get(), QLatin1String(n)); };
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), info("Count")));
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), info("Color")));
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), info("Enabled")));
    // Scale and Caption have no registered default but still count as default at 0 and at an empty
    // string. Level, with no default, is never default, so it is always written.
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), info("Scale"))) << "a float defaults to 0";
    EXPECT_TRUE(IsDefaultPropValue(obj.Get(), info("Caption"))) << "a string defaults to empty";
    EXPECT_FALSE(IsDefaultPropValue(obj.Get(), info("Level"))) << "an ordinal without a default is always written";
    obj->SetColor(clRed);
    obj->SetEnabled(false);
    EXPECT_FALSE(IsDefaultPropValue(obj.Get(), info("Color")));
    EXPECT_FALSE(IsDefaultPropValue(obj.Get(), info("Enabled")));
    EXPECT_TRUE(IsStoredProp(obj.Get(), info("Caption")));
    obj->SetCaption(QStringLiteral("auto"));
    EXPECT_FALSE(IsStoredProp(obj.Get(), info("Caption")));
    // Name has no stored predicate of its own in the shown code, yet is reported as not stored.
    EXPECT_FALSE(IsStoredProp(obj.Get(), info("Name"))) << "the name is written by the stream itself";
}

TEST(Rtti, EventsAreSavedAndRestoredExactly)
{
    TOwned<TAllKinds> obj(new TAllKinds(nullptr));
    TOwned<TAllKinds> listener(new TAllKinds(nullptr));
    int calls = 0;
    const TNotifyEvent original = TNotifyEvent::FromFunction([&](TObject*) { ++calls; });
    obj->SetOnClick(original);

    // A hook takes the handler over and later puts back exactly the one it replaced.
    const std::any saved = GetMethodProp(obj.Get(), QStringLiteral("OnClick"));
    // The saved std::any holds the original handler. Putting it back after a replacement restores
    // a handler that compares equal to the original.
    SetMethodProp(obj.Get(), QStringLiteral("OnClick"), std::any(TNotifyEvent::FromFunction([](TObject*) {})));
    EXPECT_FALSE(obj->OnClick() == original);
    SetMethodProp(obj.Get(), QStringLiteral("OnClick"), saved);
    EXPECT_TRUE(obj->OnClick() == original);
    // The restored handler is the original, so calling it bumps `calls` once.
    obj->OnClick()(obj.Get());
    EXPECT_EQ(calls, 1);

    // Handlers that are methods compare by object and method.
    struct Listener {
        int clicks = 0;
        void Click(TObject*) { ++clicks; }
        void Other(TObject*) {}
    } a, b;
    // Method handlers are equal only when both the object and the method match. Two empty handlers
    // are also equal.
    EXPECT_TRUE(TNotifyEvent(&a, &Listener::Click) == TNotifyEvent(&a, &Listener::Click));
    EXPECT_FALSE(TNotifyEvent(&a, &Listener::Click) == TNotifyEvent(&b, &Listener::Click));
    EXPECT_FALSE(TNotifyEvent(&a, &Listener::Click) == TNotifyEvent(&a, &Listener::Other));
    EXPECT_TRUE(TNotifyEvent() == TNotifyEvent());
    SetMethodProp(obj.Get(), QStringLiteral("OnClick"), std::any(TNotifyEvent(&a, &Listener::Click)));
    obj->OnClick()(nullptr);
    EXPECT_EQ(a.clicks, 1);
    // An empty std::any clears the event, so Assigned reports false.
    SetMethodProp(obj.Get(), QStringLiteral("OnClick"), std::any());
    EXPECT_FALSE(obj->OnClick().Assigned());
}

TEST(ClassRegistry, RegistersOnceFindsWithoutRegardToCaseAndConstructsVirtually)
{
    // TAllKinds is registered once alone and again in the list; the duplicate raises nothing.
    RegisterClass(TAllKinds::StaticClass());
    RegisterClasses({TAllKinds::StaticClass(), TDerivedKinds::StaticClass()});
    EXPECT_EQ(FindClass(QStringLiteral("tallkinds")), TAllKinds::StaticClass());
    // GetClass answers null for an unknown name, while FindClass throws EClassNotFound with the
    // message checked below.
    EXPECT_EQ(GetClass(QStringLiteral("TNoSuchThing")), nullptr);
    try {
        FindClass(QStringLiteral("TNoSuchThing"));
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class TNoSuchThing not found"));
    }
    EXPECT_TRUE(TDerivedKinds::StaticClass()->InheritsFrom(TComponent::StaticClass()));
    EXPECT_FALSE(TAllKinds::StaticClass()->InheritsFrom(TDerivedKinds::StaticClass()));

    TOwned<TAllKinds> owner(new TAllKinds(nullptr));
    // The meta class constructs through the most derived constructor and passes the owner on,
    // giving back a TObject pointer.
    TObject* made = FindClass(QStringLiteral("TDerivedKinds"))->Create(owner.Get());
    auto* derived = dynamic_cast<TDerivedKinds*>(made);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->Owner(), owner.Get());
    EXPECT_EQ(derived->Count(), 5) << "the most derived constructor ran";
    EXPECT_EQ(derived->ClassName(), QStringLiteral("TDerivedKinds"));
    // Create on an abstract class such as TStrings throws EInvalidOperation instead of
    // constructing it.
    EXPECT_THROW(TStrings::StaticClass()->Create(nullptr), EInvalidOperation) << "abstract classes refuse";
    // After unregistering, lookup by name no longer finds the class.
    UnRegisterClass(TDerivedKinds::StaticClass());
    EXPECT_EQ(GetClass(QStringLiteral("TDerivedKinds")), nullptr);
}

}  // namespace
}  // namespace lum
