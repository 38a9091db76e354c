// The database manager's core: its naming rule, the module's components
// kept by the holder while shown and handed back for every write (also
// when a component refuses to move), a module freed while shown, and the
// controls made by fields dropped onto a band.
#include "designer_fixture.h"

#include "designer/db_manager_core.h"
#include "document/data_module.h"
#include "engine/printables/db_text.h"
#include "framework/controls/form.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/data/table.h"

#include <QFile>

namespace lum::test {
namespace {

// The name is checked before each new child takes it, so the table's order matters. The first
// "dbCust No" is free, the second finds dbCust_No taken and gets suffix 0, and the third gets 1.
// Counting here starts at 0 for the second name, unlike LookupFieldName below, which starts at 1.
TEST(LetterDigitComponentName, KeepsLettersAndDigitsAndCountsUpWhenTaken)
{
    TComponent owner(nullptr);
    struct Case {
        const char* base;
        const char* className;
        const char* name;
        // Streamed into the failure message, so a failing row names its rule.
        const char* why;
    } cases[] = {
        {"dbCust No", "TQRDBText", "dbCust_No", "a blank becomes _"},
        {"dbCust No", "TQRDBText", "dbCust_No0", "a second gets 0"},
        {"dbCust No", "TQRDBText", "dbCust_No1", "a third gets 1"},
        {"1abc", "TField", "aabc", "a first character that is no letter becomes a"},
        {"1 Weird-Name", "TField", "a_Weird_Name", "every later non-letter-digit becomes _"},
        {"", "TStringField", "StringField", "an empty base takes the class name without T"},
        {"", "TStringField", "StringField0", "and counts up as well"},
        {"x9", "TField", "x9", "digits after the first stay"},
    };
    for (const Case& c : cases) {
        const QString name =
            LetterDigitComponentName(&owner, QString::fromUtf8(c.base), QString::fromUtf8(c.className));
        // After the check, a new child of owner takes the name, so a later case with the same base
        // collides with it.
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.why;
        (new TComponent(&owner))->SetName(name);
    }
}

// The lowest free number wins, not the number after the highest one taken.
TEST(LookupFieldName, TakesTheFirstFreeNumberFromOne)
{
    TComponent owner(nullptr);
    EXPECT_EQ(LookupFieldName(&owner), QStringLiteral("LookUp1"));
    (new TComponent(&owner))->SetName(QStringLiteral("LookUp1"));
    EXPECT_EQ(LookupFieldName(&owner), QStringLiteral("LookUp2"));
    (new TComponent(&owner))->SetName(QStringLiteral("LookUp3"));
    // LookUp1 and LookUp3 are taken and LookUp2 is free, so the gap is filled rather than moving
    // on to LookUp4.
    EXPECT_EQ(LookupFieldName(&owner), QStringLiteral("LookUp2"));
}

// A component that refuses a new owner while refusing is set.
class TRefusingComponent : public TComponent {
public:
    using TComponent::TComponent;
    // The tests flip this between steps, so an ownership move fails at the step they choose.
    bool refusing = false;

protected:
    // Throwing before the base check makes this component alone reject a new owner, while the
    // others in the same move go through.
    void ValidateContainer(TComponent* container) override
    {
        if (refusing)
            throw Exception(QStringLiteral("refused"));
        // When not refusing, the base class keeps its own checks.
        TComponent::ValidateContainer(container);
    }
};

// Builds a module owned by the application that holds a table, a field, a data source and a
// refusing component. all_ lists them for ExpectAllOwnedBy.
class DbManagerCore : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        module_ = new TLumDataModule(Application());
        module_->SetName(QStringLiteral("DMSales"));
        // The file name lets SaveDataModuleFile write sales.LMD under the test folder, and the
        // first test reads it back from there.
        module_->SetFileName(Path(QStringLiteral("sales.LMD")));
        table_ = new TTable(module_);
        table_->SetName(QStringLiteral("Orders"));
        table_->SetTableName(QStringLiteral("orders"));
        field_ = new TStringField(module_);
        field_->SetName(QStringLiteral("OrdersCustomer"));
        field_->SetFieldName(QStringLiteral("customer"));
        // The field and the data source both link to the table, so the links must survive the move
        // to the holder.
        field_->SetDataSet(table_);
        source_ = new TDataSource(module_);
        source_->SetName(QStringLiteral("OrdersSource"));
        source_->SetDataSet(table_);
        refuser_ = new TRefusingComponent(module_);
        refuser_->SetName(QStringLiteral("Refuser"));
        // The refuser is last so that a test can drop it with pop_back.
        all_ = {table_, field_, source_, refuser_};
    }

    // Every component of the module sits in the module or the holder, and
    // all of them in where.
    void ExpectAllOwnedBy(TComponent* where, const char* step)
    {
        for (TComponent* c : all_) {
            // Holder() is null while nothing is shown, so the holder branch is guarded. This check
            // alone catches a component that lost both owners.
            EXPECT_TRUE(c->Owner() == module_ || (core_.Holder() && c->Owner() == core_.Holder()))
                << step << ": " << c->Name().toStdString() << " has neither owner";
            // With nullptr the caller only asks that nothing was lost, not where each component
            // sits.
            if (where) {
                EXPECT_EQ(c->Owner(), where) << step << ": " << c->Name().toStdString();
            }
        }
    }

    // The core under test is a value member, so each test starts with nothing managed.
    TDbManagerCore core_;
    TLumDataModule* module_ = nullptr;
    TTable* table_ = nullptr;
    TField* field_ = nullptr;
    TDataSource* source_ = nullptr;
    TRefusingComponent* refuser_ = nullptr;
    std::vector<TComponent*> all_;
};

TEST_F(DbManagerCore, AShownModuleIsWrittenWithAllItsComponents)
{
    // The file holds streamable classes only.
    all_.pop_back();
    // It was taken out of all_ just before, since it was last. It is freed so the file holds only
    // classes the reader can stream.
    refuser_->Free();
    // Installed before the module is shown, so that SaveDataModuleFile finds the components even
    // though the holder owns them. The read-back at the end checks what was written.
    core_.InstallHook();
    core_.SetManaged(module_);
    ASSERT_NE(core_.Holder(), nullptr);
    // While shown, the holder stands in as the active form and the designer root, and the module
    // stays the active data module.
    EXPECT_EQ(core_.ActiveForm(), core_.Holder());
    EXPECT_EQ(core_.ActiveDataModule(), module_);
    EXPECT_EQ(core_.Designer().Root(), core_.Holder());
    // A count of 0 shows that every component moved into the holder.
    EXPECT_EQ(module_->ComponentCount(), 0);
    ExpectAllOwnedBy(core_.Holder(), "shown");

    ASSERT_TRUE(SaveDataModuleFile(module_));
    // The write hands the components back only for its own length; afterwards the holder has them
    // again.
    ExpectAllOwnedBy(core_.Holder(), "after the write");

    // The reader's answer: a module read from the file has them all.
    core_.SetManaged(nullptr);
    // Releasing returns every component to the module and drops the holder.
    ExpectAllOwnedBy(module_, "released");
    EXPECT_EQ(core_.Holder(), nullptr);
    // The original module is freed, so the names can only come from the file.
    module_->Free();
    auto* loaded = new TLumDataModule(Application());
    ASSERT_TRUE(LoadDataModuleFile(loaded, Path(QStringLiteral("sales.LMD"))));
    QStringList names;
    for (TComponent* c : loaded->ComponentList())
        names << c->Name();
    // Sorted because the order of ComponentList is not what this checks.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Orders", "OrdersCustomer", "OrdersSource"})) << names.join(',').toStdString();
}

// SwapOwnership(true) hands the components back as the window goes inactive. A write in that state
// must leave them in the module instead of taking them into the holder, and SwapOwnership(false)
// takes them again.
TEST_F(DbManagerCore, AWriteWhileTheModuleHasItsComponentsLeavesThemThere)
{
    core_.InstallHook();
    core_.SetManaged(module_);
    core_.SwapOwnership(true);  // the window went inactive
    ASSERT_TRUE(SaveDataModuleFile(module_));
    ExpectAllOwnedBy(module_, "after a write while inactive");
    core_.SwapOwnership(false);
    ExpectAllOwnedBy(core_.Holder(), "active again");
}

TEST_F(DbManagerCore, AComponentRefusingToMoveNeverLosesItsOwner)
{
    refuser_->refusing = true;
    // The move goes one component at a time with no undo. The throw leaves the module managed, and
    // the components moved before the refusal stay moved.
    EXPECT_THROW(core_.SetManaged(module_), Exception);
    EXPECT_EQ(core_.Managed(), module_);
    ExpectAllOwnedBy(nullptr, "attached with a refusal");
    EXPECT_EQ(refuser_->Owner(), module_);
    EXPECT_EQ(table_->Owner(), core_.Holder()) << "the rest still moved";

    refuser_->refusing = false;
    // With the refusal lifted, the hand-back moves the refuser too, since it still sits in the
    // module.
    core_.SwapOwnership(true);
    ExpectAllOwnedBy(module_, "handed back");

    core_.SwapOwnership(false);
    ExpectAllOwnedBy(core_.Holder(), "taken again");

    refuser_->refusing = true;
    // A refused hand-back also throws midway. The refuser stays with the holder while the others
    // may already be back.
    EXPECT_THROW(core_.SwapOwnership(true), Exception);
    ExpectAllOwnedBy(nullptr, "handed back with a refusal");
    EXPECT_EQ(refuser_->Owner(), core_.Holder());

    // Taking back again gathers every component into the holder before the release is tried.
    core_.SwapOwnership(false);
    // A release that cannot hand everything back keeps the module shown.
    EXPECT_THROW(core_.SetManaged(nullptr), Exception);
    EXPECT_EQ(core_.Managed(), module_);
    ASSERT_NE(core_.Holder(), nullptr);
    ExpectAllOwnedBy(core_.Holder(), "a refused release");

    refuser_->refusing = false;
    // Once nothing refuses, the same release succeeds and the holder goes away.
    core_.SetManaged(nullptr);
    EXPECT_EQ(core_.Holder(), nullptr);
    ExpectAllOwnedBy(module_, "released");
}

// Freeing the managed module must release it before it is gone, so the core never keeps a freed
// module or its holder.
TEST_F(DbManagerCore, AModuleFreedWhileShownIsReleasedFirst)
{
    int changes = 0;
    core_.OnManagedChanged = [&] { ++changes; };
    core_.SetManaged(module_);
    // Reset so that only the change caused by the free is counted, not the one from SetManaged.
    changes = 0;
    module_->Free();
    EXPECT_EQ(core_.Managed(), nullptr);
    EXPECT_EQ(core_.Holder(), nullptr);
    // Exactly one notification: the release caused by the free, with none repeated.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(core_.Caption(), QString());
}

TEST_F(DbManagerCore, CaptionAndModifiedMark)
{
    // BuildReport comes from the fixture and gives form_, report_, band_ and first_.
    BuildReport();
    form_->SetCaption(QStringLiteral("Customers"));
    TLumDataModule* told = nullptr;
    core_.OnModuleModified = [&](TLumDataModule* m) { told = m; };

    core_.SetManaged(form_);
    EXPECT_EQ(core_.Caption(), QStringLiteral("Report : Customers"));
    EXPECT_EQ(core_.ActiveForm(), form_);
    EXPECT_FALSE(core_.IsModified());
    // Marking a report sets the form's changed mark and does not call OnModuleModified, so told
    // stays null.
    core_.MarkModified();
    EXPECT_TRUE(HasChangedMark(form_));
    EXPECT_EQ(told, nullptr);

    core_.SetManaged(module_);
    EXPECT_EQ(core_.Caption(), QStringLiteral("Datamodule : DMSales"));
    EXPECT_FALSE(core_.IsModified());
    // For a module, the mark shows in IsModified and the module is passed to OnModuleModified.
    core_.MarkModified();
    EXPECT_TRUE(core_.IsModified());
    EXPECT_EQ(told, module_);
}

TEST_F(DbManagerCore, ANamelessModuleIsNamedWhenShown)
{
    module_->SetName(QString());
    core_.SetManaged(module_);
    // Only that some name is given is checked, not which one.
    EXPECT_FALSE(module_->Name().isEmpty());
}

TEST_F(DbManagerCore, DropsAreAcceptedOnTheManagedReportOrOneLinkingTheModule)
{
    BuildReport();
    // With nothing managed, no form accepts a drop.
    EXPECT_FALSE(core_.AcceptsDropOn(form_)) << "nothing managed";
    core_.SetManaged(form_);
    EXPECT_TRUE(core_.AcceptsDropOn(form_));
    core_.SetManaged(module_);
    // While a module is managed, a form accepts drops only when it links that module.
    EXPECT_FALSE(core_.AcceptsDropOn(form_)) << "no link to the module";
    auto* link = new TLumDataModuleLink(form_);
    link->SetDataModule(module_);
    EXPECT_TRUE(core_.AcceptsDropOn(form_));
}

TEST_F(DbManagerCore, ADropTargetIsTheBandWithTheOffsetsOnTheWay)
{
    BuildReport();
    // The band starts at 10,30. first_ sits inside it, so its own Left and Top are offsets within
    // the band.
    band_->SetBounds(10, 30, 500, 60);
    TDropTarget target = FindDropTarget(first_, 5, 6);
    EXPECT_EQ(target.container, band_);
    // Offsets are added on the way up from the control to the band. For example, first_ at Left 4
    // dropped at 5 gives x 9.
    EXPECT_EQ(target.x, first_->Left() + 5);
    EXPECT_EQ(target.y, first_->Top() + 6);
    // A drop on the band itself keeps the offsets unchanged.
    target = FindDropTarget(band_, 7, 8);
    EXPECT_EQ(target.container, band_);
    EXPECT_EQ(target.x, 7);
    target = FindDropTarget(form_, 1, 1);
    // The form is not inside a report, so there is no target.
    EXPECT_EQ(target.container, nullptr) << "not inside a report";
}

// Two bands: the header above_ covers tops 10 to 40, and band_ starts at 40 with height 20, right
// under it. The table's three string fields are named from an empty base, so their names count up
// from the class name.
class DbManagerDrop : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        BuildReport();
        band_->SetBounds(0, 40, 600, 20);
        above_ = new TQRBand(form_);
        above_->SetName(QStringLiteral("Header"));
        above_->SetParent(report_);
        above_->SetBandType(rbPageHeader);
        above_->SetBounds(0, 10, 600, 30);
        table_ = new TTable(form_);
        table_->SetName(QStringLiteral("Customers"));
        for (const char* name : {"Cust No", "name", "city"}) {
            auto* field = new TStringField(form_);
            field->SetFieldName(QString::fromUtf8(name));
            field->SetName(LetterDigitComponentName(form_, QString(), field->ClassName()));
            field->SetDataSet(table_);
        }
        table_->FindField(QStringLiteral("Cust No"))->SetDisplayLabel(QStringLiteral("Number"));
    }

    std::vector<TControl*> Drop(TDragCaption caption)
    {
        // Every drop lands at 50,3 in band_ with the same three fields in this order.
        return DropFields(form_, band_, 50, 3, table_, {"Cust No", "name", "city"}, caption);
    }

    TQRBand* above_ = nullptr;
    TTable* table_ = nullptr;
};

TEST_F(DbManagerDrop, TopCaptionMakesALabelAndATextPerFieldAndGrowsTheBand)
{
    const std::vector<TControl*> made = Drop(TDragCaption::top);
    ASSERT_EQ(made.size(), 6u);
    int labels = 0;
    int texts = 0;
    // The result holds a text and then its label for each field, so the loop steps by two.
    for (size_t i = 0; i < made.size(); i += 2) {
        auto* text = dynamic_cast<TQRDBText*>(made[i]);
        auto* label = dynamic_cast<TQRLabel*>(made[i + 1]);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(label, nullptr);
        ++texts;
        ++labels;
        EXPECT_EQ(text->Owner(), form_);
        EXPECT_EQ(text->Parent(), band_);
        EXPECT_EQ(label->Parent(), band_);
        EXPECT_EQ(text->DataSet(), table_);
        EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
        EXPECT_EQ(label->Left(), 50);
        EXPECT_EQ(label->Top(), 3);
        // Each text sits 5 below its label's bottom.
        EXPECT_EQ(text->Top(), label->Top() + label->Height() + 5);
        // The band grows to hold each text plus 2 beneath it.
        EXPECT_GE(band_->Height(), text->Top() + text->Height() + 2);
        EXPECT_TRUE(text->IsDesigning());
    }
    EXPECT_EQ(labels, 3);
    EXPECT_EQ(texts, 3);
    // Texts take "db" and labels "lb" before the field name, with the blank turned into _ as in
    // LetterDigitComponentName.
    EXPECT_EQ(made[0]->Name(), QStringLiteral("dbCust_No"));
    EXPECT_EQ(static_cast<TQRDBText*>(made[0])->DataField(), QStringLiteral("Cust No"));
    EXPECT_EQ(static_cast<TQRLabel*>(made[1])->Caption(), QStringLiteral("Number"));
    EXPECT_EQ(made[1]->Name(), QStringLiteral("lbCust_No"));
    EXPECT_EQ(static_cast<TQRLabel*>(made[3])->Caption(), QStringLiteral("name"));

    // A second drop of the same fields counts the names up.
    const std::vector<TControl*> again = Drop(TDragCaption::none);
    // Caption none makes texts only. dbCust_No is already taken by the first drop, so the new text
    // gets suffix 0.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0]->Name(), QStringLiteral("dbCust_No0"));
}

TEST_F(DbManagerDrop, CaptionKindsPlaceTheLabel)
{
    struct Case {
        TDragCaption caption;
        size_t made;
        const char* why;
    } cases[] = {
        {TDragCaption::none, 3, "texts only"},
        {TDragCaption::leftSide, 6, "a label left of each text"},
        {TDragCaption::topBand, 6, "a label in the band above"},
    };
    for (const Case& c : cases) {
        // Each case drops into the same band again; earlier drops stay, and the names count up.
        const std::vector<TControl*> made = Drop(c.caption);
        ASSERT_EQ(made.size(), c.made) << c.why;
        if (c.caption == TDragCaption::leftSide) {
            auto* label = static_cast<TQRLabel*>(made[1]);
            // A left label gets " : " after the display label.
            EXPECT_EQ(label->Caption(), QStringLiteral("Number : "));
            EXPECT_EQ(label->Left(), 50);
            // The text starts 2 right of the label's right edge, on the drop row.
            EXPECT_EQ(made[0]->Left(), label->Left() + label->Width() + 2) << c.why;
            EXPECT_EQ(made[0]->Top(), 3);
        }
        if (c.caption == TDragCaption::topBand) {
            auto* label = static_cast<TQRLabel*>(made[1]);
            EXPECT_EQ(label->Parent(), above_);
            EXPECT_EQ(label->Left(), 50);
            // In the band above, the label sits 2 above that band's bottom. With a header height
            // of 30, the label's top is 28 minus its height.
            EXPECT_EQ(label->Top(), above_->Height() - label->Height() - 2);
            EXPECT_EQ(made[0]->Top(), 3) << "the text stays at the drop point";
        }
    }
}

TEST_F(DbManagerDrop, TopBandCaptionWithoutABandAboveMakesTextsOnly)
{
    // At top 0 the header ends at 30, short of band_ at 40. topBand then makes no labels, only the
    // three texts.
    above_->SetTop(0);
    EXPECT_EQ(Drop(TDragCaption::topBand).size(), 3u);
}

}  // namespace
}  // namespace lum::test
