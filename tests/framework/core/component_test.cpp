/*
 * Tests for component naming, ownership, notification and state. An owner frees what it owns, and
 * names must be identifiers that are unique within one owner, ignoring case. Inserts and removals
 * are broadcast to the owner and to its components. TProbe logs every notification it gets, clears
 * its single reference when that target is removed, and can count its own destruction, so the
 * tests can watch these rules from outside.
 */
#include "framework/core/application.h"
#include "framework/core/component.h"

#include <gtest/gtest.h>

#include <vector>

namespace lum {
namespace {

// Records what it is told and counts its own destruction.
class TProbe : public TComponent {
    LUM_OBJECT(TProbe, TComponent)
public:
    // destroyed is optional; when it is given, the destructor adds one so a test can count how
    // many probes were freed.
    explicit TProbe(TComponent* owner, int* destroyed = nullptr) : TComponent(owner), destroyed_(destroyed) {}
    ~TProbe() override
    {
        if (destroyed_) ++*destroyed_;
    }
    // Logs every call, then clears ref if the component being removed is the one it points at, and
    // only then passes the call to the base class.
    void Notification(TComponent* component, TOperation operation) override
    {
        log.push_back({component, operation});
        if (operation == opRemove && component == ref)
            ref = nullptr;
        TComponent::Notification(component, operation);
    }
    // FreeNotification asks the target to tell this probe when it goes, even if the two have
    // different owners, so ref can be cleared.
    void SetRef(TComponent* target)
    {
        ref = target;
        if (target) target->FreeNotification(this);
    }
    struct Entry {
        TComponent* component;
        TOperation op;
    };
    std::vector<Entry> log;
    TComponent* ref = nullptr;

private:
    int* destroyed_;
};

LUM_REGISTER(TProbe)

TEST(ComponentName, AcceptsIdentifiersAndRefusesTheRest)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"Report1", true}, {"_x", true}, {"a_b_9", true}, {"QRLabel", true},
        {"1Report", false}, {"has space", false}, {"dash-name", false}, {"dot.name", false},
        {"\xc3\xa9t\xc3\xa9", false},  // letters outside ASCII are not identifier letters
    };
    for (const Case& c : cases) {
        // A fresh probe for each case, first named "Before" so a refused name can be shown not to
        // replace it.
        TOwned<TProbe> p(new TProbe(nullptr));
        p->SetName(QStringLiteral("Before"));
        const QString name = QString::fromUtf8(c.name);
        if (c.valid) {
            EXPECT_NO_THROW(p->SetName(name)) << c.name;
            EXPECT_EQ(p->Name(), name);
        } else {
            try {
                p->SetName(name);
                ADD_FAILURE() << c.name << " was accepted";
            } catch (const EComponentError& e) {
                // A refusal is an EComponentError whose message contains this phrase.
                EXPECT_TRUE(e.Message().contains(QStringLiteral("not a valid component name"))) << c.name;
            }
            EXPECT_EQ(p->Name(), QStringLiteral("Before")) << "the old name stays";
        }
    }
}

// A second component under the same owner may not take a name that differs only in case; the
// message repeats the rejected name and b stays unnamed. Renaming a to a case variant of its own
// name is allowed.
TEST(ComponentName, IsUniqueAmongTheOwnersComponentsWithoutRegardToCase)
{
    TOwned<TProbe> owner(new TProbe(nullptr));
    auto* a = new TProbe(owner.Get());
    auto* b = new TProbe(owner.Get());
    a->SetName(QStringLiteral("Label1"));
    try {
        b->SetName(QStringLiteral("LABEL1"));
        FAIL() << "duplicate accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A component named LABEL1 already exists"));
    }
    EXPECT_TRUE(b->Name().isEmpty());
    EXPECT_NO_THROW(a->SetName(QStringLiteral("LABEL1"))) << "a change of case keeps its own slot";
    EXPECT_EQ(owner->FindComponent(QStringLiteral("label1")), a);

    // The same name under another owner is fine; moving it here is not.
    TOwned<TProbe> other(new TProbe(nullptr));
    auto* c = new TProbe(other.Get());
    c->SetName(QStringLiteral("Label1"));
    // InsertComponent checks the name against the new owner's components first, so this move is
    // refused and c stays with its old owner.
    EXPECT_THROW(owner->InsertComponent(c), EComponentError);
    EXPECT_EQ(c->Owner(), other.Get());
}

// Free removes a component from its owner and destroys it. Freeing the owner destroys its whole
// tree, so the count reaches 4: second, then owner, child and grandchild.
TEST(ComponentOwnership, OwnerFreesWhatItOwnsAndFreedComponentsLeaveTheirOwner)
{
    int destroyed = 0;
    auto* owner = new TProbe(nullptr, &destroyed);
    auto* child = new TProbe(owner, &destroyed);
    new TProbe(child, &destroyed);  // a grandchild
    auto* second = new TProbe(owner, &destroyed);
    ASSERT_EQ(owner->ComponentCount(), 2);

    second->Free();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), child);

    owner->Free();
    EXPECT_EQ(destroyed, 4);
}

TEST(ComponentOwnership, DeleteBehavesLikeFree)
{
    int destroyed = 0;
    auto* owner = new TProbe(nullptr, &destroyed);
    auto* child = new TProbe(owner, &destroyed);
    new TProbe(child, &destroyed);
    // delete takes the same path as Free: the child and the grandchild go (2), and the owner is
    // left with no components.
    delete child;
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(owner->ComponentCount(), 0);
    delete owner;
    EXPECT_EQ(destroyed, 3);
}

TEST(ComponentOwnership, InsertComponentMovesBetweenOwnersAndKeepsOrder)
{
    TOwned<TProbe> first(new TProbe(nullptr));
    TOwned<TProbe> second(new TProbe(nullptr));
    auto* a = new TProbe(first.Get());
    auto* b = new TProbe(first.Get());
    auto* c = new TProbe(first.Get());
    a->SetName(QStringLiteral("A"));
    b->SetName(QStringLiteral("B"));

    // Moving b keeps the order of the others, and name lookup follows b to its new owner.
    second->InsertComponent(b);
    EXPECT_EQ(b->Owner(), second.Get());
    EXPECT_EQ(first->ComponentList(), (std::vector<TComponent*>{a, c}));
    EXPECT_EQ(second->FindComponent(QStringLiteral("b")), b);
    EXPECT_EQ(first->FindComponent(QStringLiteral("B")), nullptr);

    // SetComponentIndex reorders the components within the owner and shifts the indices of the
    // others.
    c->SetComponentIndex(0);
    EXPECT_EQ(first->ComponentList(), (std::vector<TComponent*>{c, a}));
    EXPECT_EQ(a->ComponentIndex(), 1);
    EXPECT_THROW(first->Components(5), EListError);
}

TEST(ComponentNotification, OwnerAndSiblingsHearOfInsertAndRemove)
{
    TOwned<TProbe> owner(new TProbe(nullptr));
    auto* sibling = new TProbe(owner.Get());
    auto* added = new TProbe(owner.Get());
    // Creating a component under an owner sends opInsert to the owner, which forwards it to its
    // other components.
    ASSERT_FALSE(owner->log.empty());
    EXPECT_EQ(owner->log.back().component, added);
    EXPECT_EQ(owner->log.back().op, opInsert);
    ASSERT_FALSE(sibling->log.empty()) << "the owner passes the news to what it owns";
    EXPECT_EQ(sibling->log.back().component, added);

    sibling->ref = added;  // same owner: the broadcast clears it
    // Freeing sends opRemove through the same broadcast, so the sibling's Notification clears its
    // ref.
    added->Free();
    EXPECT_EQ(owner->log.back().op, opRemove);
    EXPECT_EQ(sibling->ref, nullptr);
}

TEST(ComponentNotification, FreeNotificationCrossesOwnersAndWeakReferencesClear)
{
    TOwned<TProbe> form(new TProbe(nullptr));
    TOwned<TProbe> module(new TProbe(nullptr));
    auto* report = new TProbe(form.Get());
    auto* table = new TProbe(module.Get());
    // report and table have different owners, so only the FreeNotification link set up by SetRef
    // tells report when table goes.
    report->SetRef(table);
    // A TWeak reads null once its component is freed; weakHolder watches report, which stays alive
    // here.
    TWeak<TProbe> weak(table);
    TWeak<TProbe> weakHolder(report);
    ASSERT_EQ(weak.Get(), table);

    table->Free();
    EXPECT_EQ(report->ref, nullptr) << "told through the free notification";
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weakHolder.Get(), report);

    // The reverse side: the watcher going first leaves no dangling entry.
    auto* table2 = new TProbe(module.Get());
    report->SetRef(table2);
    report->Free();
    table2->Free();  // must not notify the freed report
    // The weak pointer to the freed report now reads null.
    EXPECT_EQ(weakHolder.Get(), nullptr);
}

TEST(ComponentState, DesigningSpreadsToOwnedAndNewComponents)
{
    TOwned<TProbe> form(new TProbe(nullptr));
    auto* a = new TProbe(form.Get());
    // Designing set on the owner reaches the components it already owns and those created
    // afterwards.
    form->SetDesigning(true);
    EXPECT_TRUE(a->IsDesigning());
    auto* b = new TProbe(form.Get());
    EXPECT_TRUE(b->IsDesigning());
    // Loaded clears the csLoading state that IncludeState set.
    b->IncludeState(csLoading);
    EXPECT_TRUE(b->IsLoading());
    b->Loaded();
    EXPECT_FALSE(b->IsLoading());
}

TEST(ComponentState, OwnedGuardSurvivesTheOwnerFreeingItFirst)
{
    TOwned<TProbe> owner(new TProbe(nullptr));
    TOwned<TProbe> child(new TProbe(owner.Get()));
    // Resetting the owner's guard frees the owner and the child along with it, so the child's
    // guard then reads empty.
    owner.Reset();
    EXPECT_FALSE(child) << "the guard saw its component go with the owner";
}

TEST(Application, RootOwnsFormsAndFreesThemOnShutDown)
{
    int destroyed = 0;
    // Forms are owned by the Application root and can be found by name, ignoring case.
    auto* form = new TProbe(Application(), &destroyed);
    form->SetName(QStringLiteral("frmMain"));
    EXPECT_EQ(Application()->FindComponent(QStringLiteral("FRMMAIN")), form);
    EXPECT_EQ(Application()->Title(), QStringLiteral("QReport Lumeno"));
    // FreeApplication frees everything the root owns, and Application() then reports no
    // components; a second call is also allowed.
    FreeApplication();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Application()->ComponentCount(), 0);
    FreeApplication();
}

}  // namespace
}  // namespace lum
