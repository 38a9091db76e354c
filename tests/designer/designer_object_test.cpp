// The designer object away from the mouse: unique names, component paths
// through data-module links, field names with a data set that fails, the
// listing helpers, the modified mark and renames told to the main window.
#include "design_input_fixture.h"

#include "document/data_module.h"
#include "document/report_file.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/data/field_defs.h"

#include <functional>

namespace lum::test {

namespace {

// A data set whose field definitions come from a list, or fail.
class TFakeSet : public TDataSet {
    LUM_OBJECT(TFakeSet, TDataSet)
public:
    using TDataSet::TDataSet;
    // Field names given to InitFieldDefs, made in this order as string fields 20 wide.
    QStringList fields;
    // When set, InitFieldDefs throws before touching the definitions, so no field of this set is
    // ever listed.
    bool broken = false;

protected:
    // The set is never opened and only its field definitions are read, so the statement, the
    // reader and the row count are empty.
    TSqlStatement PrepareStatement(bool) override { return {}; }
    std::unique_ptr<TRowReader> OpenReader(const TSqlStatement&) override { return nullptr; }
    int64_t CountRows(const TSqlStatement&) override { return 0; }
    void InitFieldDefs() override
    {
        if (broken)
            throw Exception(QStringLiteral("no catalogue"));
        // Clearing first keeps a second InitFieldDefs from adding the same fields again.
        FieldDefs()->Clear();
        for (const QString& f : fields)
            FieldDefs()->AddFieldDef(f, ftString, 20);
    }
};

// The set is owned by owner, so it is freed with it and found among its components; the pointer is
// returned so a test can set broken.
TFakeSet* FakeSet(TComponent* owner, const QString& name, QStringList fields)
{
    auto* set = new TFakeSet(owner);
    set->SetName(name);
    set->fields = std::move(fields);
    return set;
}

// Copies a TStrings into a QStringList so a whole list can be compared in one EXPECT_EQ.
QStringList Lines(const TStrings& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i];
    return out;
}

}  // namespace

LUM_REGISTER(TFakeSet)

TEST(MakeUniqueName, TheBaseNameOrTheFirstFreeNumberAfterIt)
{
    // A new owner with no components, so the base name is free and comes back unchanged.
    TOwned<TComponent> owner(new TComponent(nullptr));
    EXPECT_EQ(MakeUniqueName(owner.Get(), QStringLiteral("QRLabel")), "QRLabel");
    // QRLabel is taken and qrlabel1 blocks QRLabel1 when compared without case, while QRLabel3
    // lies past the gap, so the search stops at the first free number, 2, not after the highest.
    for (const char* taken : {"QRLabel", "qrlabel1", "QRLabel3"}) {
        auto* c = new TComponent(owner.Get());
        c->SetName(QLatin1String(taken));
    }
    EXPECT_EQ(MakeUniqueName(owner.Get(), QStringLiteral("QRLabel")), "QRLabel2") << "names compare without case";
    // With no owner nothing can clash, so the base name comes back as it is.
    EXPECT_EQ(MakeUniqueName(nullptr, QStringLiteral("QRBand")), "QRBand");
}

TEST_F(DesignInputTest, PathsRunThroughOwnersAndDataModuleLinks)
{
    TCustomLumDesigner& designer = Designer();
    // The fixture's design form is the root, and every path below is relative to it.
    ASSERT_EQ(designer.Root(), design_);
    // The module is owned by the application, not the form, so the form reaches it only through
    // ShopLink.
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("Shop"));
    FakeSet(module, QStringLiteral("Customers"), {"Id", "Company"});
    FakeSet(design_, QStringLiteral("Local"), {"Code"});
    auto* link = new TLumDataModuleLink(design_);
    link->SetName(QStringLiteral("ShopLink"));
    link->SetDataModule(module);
    auto* self = new TLumDataModuleLink(module);  // a module linking itself is walked once
    self->SetDataModule(module);

    EXPECT_EQ(designer.GetComponentPath(a_), "First") << "the root's name is left out";
    QStringList paths;
    // The root's own data sets come first, then those of each linked module with the module's name
    // as a prefix; the self link adds no second Customers.
    designer.ForwardToRoot(TDataSet::StaticClass(),
                           [&](const QString& path, TComponent* c) { paths << path + "=" + c->ClassName(); });
    EXPECT_EQ(paths, (QStringList{"Local=TFakeSet", "Shop.Customers=TFakeSet"}));

    TStringList names;
    names.Add(QStringLiteral("kept"));
    GetComponentNames(design_, &names, TQRLabel::StaticClass(), false, b_);
    EXPECT_EQ(Lines(names), (QStringList{"kept", "First"})) << "added after what was there, Second left out";
    // This call replaces what the list held, and its names carry the linked module's prefix.
    GetComponentNames(design_, &names, TDataSet::StaticClass(), true);
    EXPECT_EQ(Lines(names), (QStringList{"Local", "Shop.Customers"}));
    // Each name carries its component as the list object, so entry 1 is the Customers set itself.
    EXPECT_EQ(names.Objects(1)->ClassName(), "TFakeSet");

    TStringList fields;
    // With the module as root, each field is named Set.Field, and the self link gives no
    // duplicates.
    designer.SetRoot(module);
    designer.GetFieldNames(&fields);
    EXPECT_EQ(Lines(fields), (QStringList{"Customers.Id", "Customers.Company"}));
    // The module belongs to the application, not the fixture, so the test frees it.
    module->Free();
}

TEST_F(DesignInputTest, AFailingDataSetIsReportedAndTheOthersStillGiveTheirFields)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("Shop"));
    // Broken throws from InitFieldDefs, so its field X never appears in the list.
    FakeSet(module, QStringLiteral("Broken"), {"X"})->broken = true;
    FakeSet(module, QStringLiteral("Orders"), {"OrderNo"});
    Designer().SetRoot(module);
    // Queues the OK answer for the message box the failure shows, so GetFieldNames runs on without
    // waiting.
    Ui().QueueMessageResult(IDOK);
    TStringList fields;
    Designer().GetFieldNames(&fields);
    EXPECT_EQ(Lines(fields), QStringList{"Orders.OrderNo"});
    // The failure is told exactly once, and Orders still gives its field after it.
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, "Exception on init of dataset : Broken");
    module->Free();
}

TEST_F(DesignInputTest, TheModifiedMarkIsBit0x10OfTheRootsTag)
{
    // 0x21 has bit 0x10 clear, so marking gives 0x21 | 0x10 = 0x31 and clearing gives 0x21 back
    // with the other bits untouched.
    design_->SetTag(0x21);
    Designer().Modified();
    EXPECT_EQ(design_->Tag(), 0x31);
    Designer().ClearModified();
    EXPECT_EQ(design_->Tag(), 0x21);
    // a_ already holds First, so the designer's UniqueName gives First1.
    EXPECT_EQ(Designer().UniqueName(QStringLiteral("First")), "First1");
}

// The form, the designer and the main window all mark and clear the same
// mark, so what one clears no other still shows.
TEST_F(DesignInputTest, TheFormsModifiedMarkIsOneWhoeverSetsOrClearsIt)
{
    // Three ways to mark and three to clear, paired below; each pair must meet on the same
    // kTagChanged bit.
    const std::function<void()> byForm = [this] { design_->Modified(); };
    const std::function<void()> byDesigner = [this] { Designer().Modified(); };
    const std::function<void()> byMainWindow = [this] { Designer().NotifyModified(); };
    const std::function<void()> clearByDesigner = [this] { Designer().ClearModified(); };
    const std::function<void()> clearByForm = [this] { design_->SetModifiedFlag(false); };
    // Clears the bit straight in the Tag, as a load reading the Tag would, with no call on the
    // designer.
    const std::function<void()> clearByTag = [this] { design_->SetTag(design_->Tag() & ~kTagChanged); };
    struct Case {
        const char* sentence;
        // Held by reference; the std::function objects above outlive the loop, so nothing is
        // copied per case.
        const std::function<void()>& mark;
        const std::function<void()>& clear;
    };
    const Case cases[] = {
        {"marked by the form, cleared by the designer", byForm, clearByDesigner},
        {"marked by the designer, cleared by the form", byDesigner, clearByForm},
        {"marked through the main window, cleared by the designer", byMainWindow, clearByDesigner},
        {"marked by the form, cleared by a load that reads the Tag", byForm, clearByTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // Each case starts from a Tag with only kTagAskParams set, so the changed bit is off
        // before marking.
        design_->SetTag(kTagAskParams);
        c.mark();
        EXPECT_TRUE(design_->IsModified());
        EXPECT_EQ(design_->Tag(), kTagAskParams | kTagChanged);
        c.clear();
        EXPECT_FALSE(design_->IsModified());
        EXPECT_EQ(design_->Tag(), kTagAskParams) << "the other Tag bits stay";
    }
}

TEST_F(DesignInputTest, ARenameOnTheFormIsToldToTheMainWindowOnlyWhenTheNameChanges)
{
    // The first rename changes the name, so one note is sent with the new name as its text.
    a_->SetName(QStringLiteral("Heading"));
    a_->SetName(QStringLiteral("HEADING"));
    ASSERT_EQ(listener_.notes.size(), 1u) << "a change of case only is no rename";
    EXPECT_EQ(listener_.notes[0].sender, a_);
    EXPECT_EQ(listener_.notes[0].kind, kNotifyRename);
    EXPECT_EQ(listener_.notes[0].text, "Heading");
}

}  // namespace lum::test
