/*
 * Tests TPerClassRegistry, which holds TTagged entries keyed by meta class and answers Find for an
 * object with one of them. For each Case, Check builds a fresh registry and adds the entries,
 * noting which ones Add refuses. Answers then asks about one object of each test class and reads
 * the tags of Entries in list order. The three tests expect different behaviour from three
 * settings: the default, where the most derived class answers whatever the order of adding;
 * NewestWins, where a second entry of a class replaces the first; and NewestFirst, where the
 * newest entry is asked first.
 */
#include "framework/core/component.h"
#include "framework/core/per_class_registry.h"
#include "framework/core/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

// TComponent > TShape > TRoundShape, and TText beside TShape.
class TShape : public TComponent {
    LUM_OBJECT(TShape, TComponent)
public:
    using TComponent::TComponent;
};
LUM_REGISTER(TShape)

class TRoundShape : public TShape {
    LUM_OBJECT(TRoundShape, TShape)
public:
    using TShape::TShape;
};
LUM_REGISTER(TRoundShape)

class TText : public TComponent {
    LUM_OBJECT(TText, TComponent)
public:
    using TComponent::TComponent;
};
LUM_REGISTER(TText)

struct TTagged {
    // The class the entry answers for; a null class makes Add refuse the entry, as the case
    // without a class expects.
    const TMetaClass* objectClass;
    // One letter that names the entry in the found and order strings, so each case can state its
    // expectations as short words.
    char tag;
};

// One live instance of each test class, made without an owner, so Find is asked about real objects
// and not just classes.
struct TObjects {
    TOwned<TComponent> component{new TComponent(nullptr)};
    TOwned<TShape> shape{new TShape(nullptr)};
    TOwned<TRoundShape> round{new TRoundShape(nullptr)};
    TOwned<TText> text{new TText(nullptr)};
};

// The tags that answer for a component, a shape, a round shape and a text
// ('-' for none), and the tags in list order.
template <class Registry>
std::pair<std::string, std::string> Answers(const Registry& registry)
{
    TObjects o;
    std::string found;
    for (const TObject* object :
         std::vector<const TObject*>{o.component.Get(), o.shape.Get(), o.round.Get(), o.text.Get()}) {
        // A null answer is written as '-'. In "csrc" the text answers 'c': it has no entry of its
        // own and falls to the component entry.
        const TTagged* e = registry.Find(object);
        found += e ? e->tag : '-';
    }
    std::string order;
    for (const TTagged& e : registry.Entries())
        order += e.tag;
    return {found, order};
}

// One scenario, written as a sentence for the trace, the entries in the order they are added, and
// three strings that encode the expected results.
struct Case {
    const char* sentence;
    std::vector<TTagged> added;
    const char* refused;  // per entry: 'x' when Add answered false
    const char* found;    // component, shape, round shape, text
    const char* order;
};

// Short helpers so the case tables read as class names.
const TMetaClass* Component() { return TComponent::StaticClass(); }
const TMetaClass* Shape() { return TShape::StaticClass(); }
const TMetaClass* Round() { return TRoundShape::StaticClass(); }
const TMetaClass* Text() { return TText::StaticClass(); }

template <class Registry>
void Check(const Case& c)
{
    SCOPED_TRACE(c.sentence);
    Registry registry;
    std::string refused;
    for (const TTagged& e : c.added)
        refused += registry.Add(e) ? '.' : 'x';
    EXPECT_EQ(refused, c.refused);
    const auto [found, order] = Answers(registry);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(order, c.order);
}

TEST(PerClassRegistry, TheMostDerivedClassAnswersWhateverTheOrderOfRegistration)
{
    // Traced for the third case: t, r, c are added and c goes last, giving "rtc". The component
    // answers c, the shape has no entry and falls to c, the round shape answers r and the text
    // answers t, giving "ccrt".
    const Case cases[] = {
        {"a base first, then its descendants",
         {{Component(), 'c'}, {Shape(), 's'}, {Round(), 'r'}},
         "...",
         "csrc",
         "rsc"},
        {"descendants first, then the base",
         {{Round(), 'r'}, {Shape(), 's'}, {Component(), 'c'}},
         "...",
         "csrc",
         "rsc"},
        {"an ancestor added last goes after all its descendants, not at the head",
         {{Text(), 't'}, {Round(), 'r'}, {Component(), 'c'}},
         "...",
         "ccrt",
         "rtc"},
        {"a class between two listed ones goes between them",
         {{Round(), 'r'}, {Component(), 'c'}, {Shape(), 's'}},
         "...",
         "csrc",
         "rsc"},
        {"a class listed already keeps its first entry", {{Shape(), 's'}, {Shape(), 'S'}}, ".x", "-ss-", "s"},
        {"an entry without a class is refused", {{nullptr, 'n'}, {Text(), 't'}}, "x.", "---t", "t"},
        {"nothing listed answers nothing", {}, "", "----", ""},
    };
    for (const Case& c : cases)
        Check<TPerClassRegistry<TTagged>>(c);
}

TEST(PerClassRegistry, TheNewerEntryOfAClassAnswersWhenTheRegistryPrefersIt)
{
    using TNewest = TPerClassRegistry<TTagged, TClassPlacement::MostDerivedFirst, TSameClass::NewestWins>;
    // In the second case R replaces r and keeps r's place ahead of c, giving "Rc". The shape has
    // no entry and gets c.
    const Case cases[] = {
        {"the second entry of a class replaces the first", {{Shape(), 's'}, {Shape(), 'S'}}, "..", "-SS-", "S"},
        {"a replaced entry keeps its place before its ancestors",
         {{Round(), 'r'}, {Component(), 'c'}, {Round(), 'R'}},
         "...",
         "ccRc",
         "Rc"},
    };
    for (const Case& c : cases)
        Check<TNewest>(c);
}

TEST(PerClassRegistry, AChainAsksTheNewestEntryFirstWhateverItsClass)
{
    using TChain = TPerClassRegistry<TTagged, TClassPlacement::NewestFirst, TSameClass::NewestWins>;
    // NewestFirst puts each new entry at the head. Adding s then c gives "cs", and c, which covers
    // every class here, answers all four objects.
    const Case cases[] = {
        {"an ancestor added after a descendant answers for it",
         {{Shape(), 's'}, {Component(), 'c'}},
         "..",
         "cccc",
         "cs"},
        {"a descendant added after an ancestor answers for its own",
         {{Component(), 'c'}, {Shape(), 's'}},
         "..",
         "cssc",
         "sc"},
        {"an older entry of the same class stays behind the newer", {{Text(), 't'}, {Text(), 'T'}}, "..", "---T", "Tt"},
    };
    for (const Case& c : cases)
        Check<TChain>(c);
}

}  // namespace
}  // namespace lum
