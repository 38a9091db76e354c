// The adapter registry keeps every class before its listed ancestors, and
// adapters put back every control handler they took, in any order.
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/label.h"
#include "framework/core/strings.h"
#include "framework/graphics/graphics_objects.h"
#include "scripting/control_invoke.h"
#include "scripting/data_invoke.h"
#include "scripting/lum_global.h"
#include "scripting/ok_cancel_form.h"
#include "scripting/scripting_init.h"
#include "scripting/vcl2_dispatch.h"
#include "startup/start_up.h"
#include "tests/scripting/script_fixture.h"

namespace lum::test {

namespace {

// Lists the class names of the registry's entries in stored order, which the tests compare as one
// space-separated string.
QStringList Order(const TInvokeRegistry& registry)
{
    QStringList names;
    for (const TInvokeRegistration& e : registry.Entries())
        names << e.objectClass->ClassName();
    return names;
}

// Returns the class registered under the name; StartUpCore is called first in the tests that use
// it so the named classes can be found.
const TMetaClass* ClassNamed(const char* name) { return FindClass(QString::fromUtf8(name)); }

}  // namespace

// Each case registers classes in another order and expects every class ahead of its ancestors
// among those listed; a class related to none already there goes to the front, so TStrings lands
// before TEdit.
TEST(InvokeRegistry, EveryClassStandsBeforeItsListedAncestorsInWhateverOrderTheyCame)
{
    struct Case {
        std::vector<const char*> registered;
        const char* order;
    };
    StartUpCore();
    const Case cases[] = {
        {{"TPersistent", "TControl", "TWinControl", "TButton"}, "TButton TWinControl TControl TPersistent"},
        {{"TButton", "TWinControl", "TControl", "TPersistent"}, "TButton TWinControl TControl TPersistent"},
        {{"TPersistent", "TButton", "TControl", "TWinControl"}, "TButton TWinControl TControl TPersistent"},
        // A class related to none listed goes to the head.
        {{"TControl", "TStrings", "TEdit"}, "TStrings TEdit TControl"},
        {{"TEdit", "TStrings", "TPersistent", "TControl"}, "TStrings TEdit TControl TPersistent"},
        // A second registration keeps the first.
        {{"TPersistent", "TControl", "TPersistent", "TControl"}, "TControl TPersistent"},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, so no order carries over from one case to the next.
        TInvokeRegistry registry;
        QStringList registered;
        for (const char* name : c.registered) {
            registered << QString::fromUtf8(name);
            registry.Register<TInvoke>(ClassNamed(name));
        }
        // The trace names the registration order of a failing case.
        SCOPED_TRACE(registered.join(u' ').toStdString());
        EXPECT_EQ(Order(registry).join(u' '), QString::fromUtf8(c.order));
    }
}

// The second Register, with another adapter for the same class, is ignored: one entry remains and
// it keeps TControlInvoke.
TEST(InvokeRegistry, AClassRegisteredTwiceKeepsItsFirstAdapter)
{
    TInvokeRegistry registry;
    registry.Register<TControlInvoke>(TControl::StaticClass());
    registry.Register<TWinControlInvoke>(TControl::StaticClass());
    ASSERT_EQ(registry.Entries().size(), 1u);
    EXPECT_EQ(registry.Entries()[0].adapterClass, TControlInvoke::StaticClass());
}

// After start-up the global registry holds its classes most derived first, and CreateInvoke gives
// each object the adapter of its closest registered ancestor: TLabel is a control but not a
// windowed one and gets TControlInvoke, TEdit gets TWinControlInvoke, and TFont, matching no
// specific entry, gets the base TInvoke.
TEST(InvokeRegistry, StartUpRegistersTheAdaptersTheClassesAndTheGlobalObject)
{
    StartUpCore();
    EXPECT_EQ(Order(InvokeRegistry()).join(u' '),
              QStringLiteral("TQReport TDataSet TParams TStrings TfrmLumOkCancel TWinControl TControl TLumGlobal "
                             "TPersistent"));
    struct Case {
        TObject* object;
        const TMetaClass* adapter;
    };
    TOwned<TfrmLumOkCancel> form(new TfrmLumOkCancel(nullptr));
    TOwned<TLabel> label(new TLabel(nullptr));
    TOwned<TEdit> edit(new TEdit(nullptr));
    TOwned<TLumGlobal> global(new TLumGlobal(nullptr));
    TStringList lines;
    TFont font;
    const Case cases[] = {
        {form.Get(), TfrmLumOkCancelInvoke::StaticClass()},
        {label.Get(), TControlInvoke::StaticClass()},
        {edit.Get(), TWinControlInvoke::StaticClass()},
        {global.Get(), TLumGlobalInvoke::StaticClass()},
        {&lines, TStringsInvoke::StaticClass()},
        {&font, TInvoke::StaticClass()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->ClassName().toStdString());
        EXPECT_EQ(CreateInvoke(c.object)->ClassType(), c.adapter);
    }
    // Every class a script may name must be findable by name after start-up.
    for (const char* name : {"TfrmLumOkCancel", "TEdit", "TCheckBox", "TLabel", "TRadioGroup", "TButton", "TQReport",
                             "TDataSet", "TParams", "TStrings", "TLumGlobal"})
        EXPECT_NE(GetClass(QString::fromUtf8(name)), nullptr) << name;
    // QRGLOBAL is the program's dispatch item marked for global members, and it wraps a
    // TLumGlobal.
    const TQRDispatchObj* item = ProgramDispatchList().Find(QStringLiteral("QRGLOBAL"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->globalMembers);
    ASSERT_NE(item->dispatch->NativeObject(), nullptr);
    EXPECT_EQ(item->dispatch->NativeObject()->ClassName(), QStringLiteral("TLumGlobal"));
    EXPECT_TRUE(ScriptingAvailable());
    // RegisterScripting has already run during start-up, and running it again adds no second
    // QRGLOBAL: the count stays at one.
    RegisterScripting();  // a second call changes nothing
    EXPECT_EQ(ProgramDispatchList().Count(), 1);
}

// ---- handlers

class HandlerTest : public ScriptTest {};

// While the adapter exists, all four notify events carry its handlers instead of the program's;
// releasing the wrapper puts back the very handlers set before, so the program's click runs again.
TEST_F(HandlerTest, AnAdapterTakesTheControlsHandlersAndPutsThemBack)
{
    TOwned<TButton> button(new TButton(nullptr));
    int programClicks = 0;
    const TNotifyEvent click = TNotifyEvent::FromFunction([&](TObject*) { ++programClicks; });
    const TNotifyEvent dbl = TNotifyEvent::FromFunction([](TObject*) {});
    const TNotifyEvent enter = TNotifyEvent::FromFunction([](TObject*) {});
    const TNotifyEvent exit = TNotifyEvent::FromFunction([](TObject*) {});
    button->OnClick = click;
    button->OnDblClick = dbl;
    button->OnEnter = enter;
    button->OnExit = exit;
    {
        // The wrapper lives only in this block; its release at the closing brace is what puts the
        // handlers back.
        TVbsRef<TQRVcl2Dispatch> w = TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(button.Get(), false));
        // Asking for the adapter is what makes it take over the button's events.
        w->Adapter();
        EXPECT_FALSE(button->OnClick == click);
        EXPECT_FALSE(button->OnDblClick == dbl);
        EXPECT_FALSE(button->OnEnter == enter);
        EXPECT_FALSE(button->OnExit == exit);
        button->Click();  // no routine named: nothing runs
        EXPECT_EQ(programClicks, 0);
    }
    EXPECT_TRUE(button->OnClick == click);
    EXPECT_TRUE(button->OnDblClick == dbl);
    EXPECT_TRUE(button->OnEnter == enter);
    EXPECT_TRUE(button->OnExit == exit);
    button->Click();
    EXPECT_EQ(programClicks, 1);
}

// Three adapters on one edit are released in four different orders; whatever the order, the
// handler left at the end is the original, and each click in between finds a handler that still
// exists.
TEST_F(HandlerTest, AdaptersOfOneControlGoingInAnyOrderLeaveTheFirstHandler)
{
    const TNotifyEvent original = TNotifyEvent::FromFunction([](TObject*) {});
    for (const std::vector<int>& order : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}}) {
        TOwned<TEdit> edit(new TEdit(nullptr));
        edit->OnClick = original;
        edit->OnEnter = original;
        std::vector<TVbsRef<TQRVcl2Dispatch>> wrappers;
        for (int i = 0; i < 3; ++i) {
            wrappers.push_back(TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(edit.Get(), false)));
            wrappers.back()->Adapter();
        }
        for (int i : order) {
            wrappers[static_cast<size_t>(i)].Reset();
            // Whoever still holds the event, its handler is a live one.
            edit->Click();
        }
        EXPECT_TRUE(edit->OnClick == original);
        EXPECT_TRUE(edit->OnEnter == original);
    }
}

// Freeing the label while the wrapper still holds it clears the wrapper's native object, and the
// later release must leave the freed control alone.
TEST_F(HandlerTest, AnAdapterOutlivingItsControlLetsItGo)
{
    auto* label = new TLabel(nullptr);
    TVbsRef<TQRVcl2Dispatch> w = TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(label, false));
    w->Adapter();
    label->Free();
    EXPECT_EQ(w->NativeObject(), nullptr);
    w.Reset();  // restores nothing on a freed control
}

}  // namespace lum::test
