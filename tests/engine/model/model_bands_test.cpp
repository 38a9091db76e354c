// Band kinds, ordering, layout, links, names and local variables of the
// report model.
#include "engine/expr/environment.h"
#include "framework/system/ui_services.h"
#include "tests/engine/model/model_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

// A band to create: its name, what it is, and one link by name (a child's
// parent, a group's footer, a sub-detail's master, or "before" for a
// sub-detail printed before the detail).
struct BandSpec {
    // The band's component name, used both to create the band and to find it again when the second
    // pass resolves links.
    const char* name;
    // One of the kind words Build understands: "group", "child", "sub", or a key of its table of
    // plain band types.
    const char* what;
    // Left empty when the band has no link; the word "before" is read only for a sub-detail and
    // never looked up as a band.
    const char* link = "";
};

// One ordering scenario: the bands to build and the order Order() must give, names separated by
// single spaces; the sentence names the case on failure.
struct OrderCase {
    const char* sentence;
    std::vector<BandSpec> bands;
    const char* expected;
};

// Each case runs on a fresh report, so names such as Detail1 may repeat from one case to the next.
const OrderCase kOrders[] = {
    {"two page headers come before the title",
     {{"Title1", "title"}, {"PH1", "pageheader"}, {"PH2", "pageheader"}},
     "PH1 PH2 Title1"},
    {"every kind takes its slot whatever order it was added in",
     {{"Summary1", "summary"}, {"Detail1", "detail"}, {"PF1", "pagefooter"}, {"Group1", "group", "GF1"},
      {"GF1", "groupfooter"}, {"CH1", "colheader"}, {"Title1", "title"}, {"PH1", "pageheader"}},
     "PH1 Title1 CH1 Group1 Detail1 GF1 Summary1 PF1"},
    {"group footers close in reverse group order",
     {{"Detail1", "detail"}, {"G1", "group", "F1"}, {"G2", "group", "F2"}, {"F1", "groupfooter"},
      {"F2", "groupfooter"}},
     "G1 G2 Detail1 F2 F1"},
    {"sub-details printed before come with their header and footer, the others after the detail",
     {{"Detail1", "detail"}, {"SubA", "sub"}, {"SubB", "sub", "before"}, {"Group1", "group", "GF1"},
      {"GF1", "groupfooter"}},
     "Group1 SubB Detail1 SubA GF1"},
    {"child bands follow their parent, chains of them too",
     {{"C2", "child", "C1"}, {"Detail1", "detail"}, {"C1", "child", "Detail1"}, {"Title1", "title"},
      {"CT", "child", "Title1"}},
     "Title1 CT Detail1 C1 C2"},
    {"a sub-detail of a sub-detail prints inside it",
     {{"Detail1", "detail"}, {"Sub1", "sub"}, {"Sub2", "sub", "Sub1"}},
     "Detail1 Sub1 Sub2"},
    {"bands without a slot stay at the end in their order",
     {{"Overlay1", "overlay"}, {"Detail1", "detail"}, {"Loose", "groupfooter"}},
     "Detail1 Overlay1 Loose"},
};

class BandOrderTest : public ModelTest {
protected:
    // Builds the bands in two passes, because a spec may name a link to a band listed after it.
    void Build(const std::vector<BandSpec>& specs)
    {
        // First pass only creates the bands; for example C2 names C1 as parent before C1 exists,
        // so no link can be set yet.
        for (const BandSpec& s : specs) {
            const QString name = QString::fromLatin1(s.name);
            const QString what = QString::fromLatin1(s.what);
            if (what == QLatin1String("group"))
                AddBand<TQRGroup>(name);
            else if (what == QLatin1String("child"))
                AddBand<TQRChildBand>(name);
            else if (what == QLatin1String("sub"))
                AddBand<TQRSubDetail>(name);
            else {
                // Plain bands take their type from this table, built once since it is static.
                static const QHash<QString, TQRBandType> kinds = {
                    {QStringLiteral("title"), rbTitle},           {QStringLiteral("pageheader"), rbPageHeader},
                    {QStringLiteral("detail"), rbDetail},         {QStringLiteral("pagefooter"), rbPageFooter},
                    {QStringLiteral("summary"), rbSummary},       {QStringLiteral("groupfooter"), rbGroupFooter},
                    {QStringLiteral("colheader"), rbColumnHeader}, {QStringLiteral("overlay"), rbOverlay}};
                AddBand<TQRBand>(name, kinds.value(what));
            }
        }
        // Second pass, with every named band now on the form: a child gets its parent band, a
        // group its footer, a sub-detail its master or the print-before flag.
        for (const BandSpec& s : specs) {
            TComponent* self = form_->FindComponent(QString::fromLatin1(s.name));
            TComponent* link = form_->FindComponent(QString::fromLatin1(s.link));
            if (auto* child = dynamic_cast<TQRChildBand*>(self))
                child->SetParentBand(dynamic_cast<TQRCustomBand*>(link));
            else if (auto* group = dynamic_cast<TQRGroup*>(self))
                group->SetFooterBand(dynamic_cast<TQRBand*>(link));
            else if (auto* sub = dynamic_cast<TQRSubDetail*>(self)) {
                // "before" is tested first because it is a flag, not the name of a master.
                if (QLatin1String(s.link) == QLatin1String("before"))
                    sub->SetPrintBefore(true);
                else if (link)
                    sub->SetMaster(link);
            }
        }
    }
};

TEST_F(BandOrderTest, MixedBandSetsFollowTheKindOrder)
{
    for (const OrderCase& c : kOrders) {
        // Tearing down and setting up again gives each case an empty form and report, so names and
        // links from one case cannot leak into the next.
        TearDown();
        SetUp();
        Build(c.bands);
        EXPECT_EQ(Order(), QString::fromLatin1(c.expected)) << c.sentence;
    }
}

TEST_F(BandOrderTest, SubDetailHeaderAndFooterSurroundIt)
{
    Build({{"Detail1", "detail"}, {"Sub1", "sub", "before"}});
    auto* sub = static_cast<TQRSubDetail*>(form_->FindComponent(QStringLiteral("Sub1")));
    // Turning header and footer on creates both bands, named from one as GroupHeaderBand1 and
    // GroupFooterBand1.
    sub->Bands()->SetHasHeader(true);
    sub->Bands()->SetHasFooter(true);
    ASSERT_TRUE(sub->HeaderBand());
    ASSERT_TRUE(sub->FooterBand());
    EXPECT_EQ(sub->HeaderBand()->BandType(), rbGroupHeader);
    EXPECT_EQ(sub->FooterBand()->BandType(), rbGroupFooter);
    // Sub1 prints before the detail, so its header, itself and its footer all come ahead of
    // Detail1.
    EXPECT_EQ(Order(), QStringLiteral("GroupHeaderBand1 Sub1 GroupFooterBand1 Detail1"));
    // Turning the header off frees it: the pointer clears and its name leaves the order, while the
    // footer stays.
    sub->Bands()->SetHasHeader(false);
    EXPECT_EQ(sub->HeaderBand(), nullptr);
    EXPECT_EQ(Order(), QStringLiteral("Sub1 GroupFooterBand1 Detail1"));
}

TEST_F(BandOrderTest, RotationMovesTheFirstBandsToTheEnd)
{
    Build({{"Title1", "title"}, {"Detail1", "detail"}, {"Summary1", "summary"}});
    // One band of rotation takes Title1 from the front and puts it last; the other two keep their
    // order.
    report_->SetRotateBands(1);
    EXPECT_EQ(Order(), QStringLiteral("Detail1 Summary1 Title1"));
}

TEST_F(BandOrderTest, AFreedBandLeavesTheListAndItsLinks)
{
    Build({{"Detail1", "detail"}, {"G1", "group", "F1"}, {"F1", "groupfooter"}, {"C1", "child", "Detail1"}});
    auto* group = static_cast<TQRGroup*>(form_->FindComponent(QStringLiteral("G1")));
    // Freeing the footer must clear the group's pointer to it, or the group would keep a pointer
    // to a freed band.
    form_->FindComponent(QStringLiteral("F1"))->Free();
    EXPECT_EQ(group->FooterBand(), nullptr);
    // Freeing a child's parent band leaves the child in the list with no parent band.
    form_->FindComponent(QStringLiteral("Detail1"))->Free();
    auto* child = static_cast<TQRChildBand*>(form_->FindComponent(QStringLiteral("C1")));
    EXPECT_EQ(child->ParentBand(), nullptr);
    // With F1 and Detail1 gone only G1 and C1 remain in the list.
    EXPECT_EQ(Order(), QStringLiteral("G1 C1"));
}

// One width scenario: column count, space between columns in millimetres, print order, band type
// and the native width the band must get.
struct LayoutCase {
    const char* sentence;
    int columns;
    double columnSpaceMM;
    TQRPrintOrder order;
    TQRBandType kind;
    double expectedWidthNative;
};

// A4 with 10 mm margins: 1900 native printable.
const LayoutCase kLayouts[] = {
    {"one column: a detail spans the page", 1, 0, TQRPrintOrder::ColByCol, rbDetail, 1900},
    {"three columns with 5 mm between: a detail is one column", 3, 5, TQRPrintOrder::ColByCol, rbDetail, 600},
    {"three columns: a title spans the page", 3, 5, TQRPrintOrder::ColByCol, rbTitle, 1900},
    {"three columns: an overlay spans the page", 3, 5, TQRPrintOrder::ColByCol, rbOverlay, 1900},
    {"three columns: a page footer spans the page", 3, 5, TQRPrintOrder::ColByCol, rbPageFooter, 1900},
    {"two columns: a column header is one column", 2, 0, TQRPrintOrder::ColByCol, rbColumnHeader, 950},
    {"two columns column by column: a group footer is one column", 2, 10, TQRPrintOrder::ColByCol, rbGroupFooter,
     900},
    {"two columns row by row: a group footer spans the page", 2, 10, TQRPrintOrder::RowByRow, rbGroupFooter, 1900},
    {"seven columns: the width is cut toward zero", 7, 0, TQRPrintOrder::ColByCol, rbDetail, 271},
};

TEST_F(ModelTest, LayoutGivesEachKindItsWidth)
{
    for (const LayoutCase& c : kLayouts) {
        TearDown();
        SetUp();
        TQRPage* page = report_->Page();
        page->SetColumns(c.columns);
        page->SetColumnSpace(c.columnSpaceMM);
        // Print order only matters for group footers here: column by column a group footer is one
        // column wide, row by row it spans the page.
        page->SetPrintOrder(c.order);
        TQRBand* band = AddBand(QStringLiteral("Band1"), c.kind);
        // Worked numbers: three columns with 5 mm (50 native) between give (1900 - 2 × 50) / 3 =
        // 600; two with 10 mm give (1900 - 100) / 2 = 900; seven give 1900 / 7 = 271.4, cut to
        // 271.
        EXPECT_DOUBLE_EQ(band->Size()->NativeWidth(), c.expectedWidthNative) << c.sentence;
        // Pixels come from native tenths of a millimetre at 96 per inch, 254 native per inch: 600
        // native is 226.8, rounded to 227.
        EXPECT_EQ(band->Width(), RoundClamped(c.expectedWidthNative * 96 / 254)) << c.sentence;
        // Every band starts at the 10 mm left margin, 100 native, which is 37.8 rounded to 38
        // pixels.
        EXPECT_EQ(band->Left(), RoundClamped(100 * 96 / 254.0)) << c.sentence;
    }
}

TEST_F(ModelTest, LayoutStacksBandsFromTheTopMargin)
{
    TQRBand* title = AddBand(QStringLiteral("Title1"), rbTitle);
    TQRBand* detail = AddBand(QStringLiteral("Detail1"), rbDetail);
    auto* child = AddBand<TQRChildBand>(QStringLiteral("Child1"));
    child->SetParentBand(title);
    // With units in millimetres the heights below are millimetres: 20 mm is 200 native, 5 mm is 50
    // and 7.5 mm is 75.
    report_->SetUnits(TQRUnit::MM);
    title->Size()->SetHeight(20);
    child->Size()->SetHeight(5);
    detail->Size()->SetHeight(7.5);
    auto px = [](double native) { return RoundClamped(native * 96 / 254); };
    // The title starts at the top margin, 100 native; the child follows its parent at 100 + 200 =
    // 300, and the detail follows the child at 300 + 50 = 350.
    EXPECT_EQ(title->Top(), px(100));
    EXPECT_EQ(child->Top(), px(300));
    EXPECT_EQ(detail->Top(), px(350));
    EXPECT_EQ(detail->Height(), px(75));
    // A child of a title is judged as a title.
    report_->Page()->SetColumns(2);
    // With two columns a column is 950 wide, yet the child keeps the full 1900 because its parent
    // is a title.
    EXPECT_EQ(child->Width(), px(1900));
    EXPECT_EQ(detail->Width(), px(950));
    // A margin change lays the bands out again.
    report_->Page()->SetTopMargin(30);
    // 30 mm is 300 native, and setting the margin alone moves the title from 100 to 300.
    EXPECT_EQ(title->Top(), px(300));
    // Hidden bands all sit at the page length.
    report_->SetHideBands(1);
    // 2970 is the A4 page length in native units.
    EXPECT_EQ(detail->Top(), px(2970));
    EXPECT_EQ(title->Top(), px(2970));
}

TEST_F(ModelTest, ZoomIsTakenFromOneToThreeHundredAndScalesTheLayout)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail1"));
    const int height = detail->Height();
    const int reportWidth = report_->Width();
    // 0, 301 and -5 lie outside one to three hundred, and each leaves the zoom at 100.
    for (int bad : {0, 301, -5}) {
        report_->SetZoom(bad);
        EXPECT_EQ(report_->Zoom(), 100) << bad;
    }
    report_->SetZoom(200);
    EXPECT_EQ(report_->Zoom(), 200);
    EXPECT_EQ(detail->Zoom(), 200);
    // Band height and report width are pixel sizes scaled by zoom; at 200 they double, give or
    // take one pixel of rounding.
    EXPECT_NEAR(detail->Height(), 2 * height, 1);
    EXPECT_NEAR(report_->Width(), 2 * reportWidth, 1);
    // 300 is the upper bound and is accepted.
    report_->SetZoom(300);
    EXPECT_EQ(report_->Zoom(), 300);
}

TEST_F(ModelTest, ABandResizedFromTheDesignerKeepsItsNewHeight)
{
    TQRBand* title = AddBand(QStringLiteral("Title1"), rbTitle);
    TQRBand* detail = AddBand(QStringLiteral("Detail1"));
    report_->SetModified(false);
    // The height is set in pixels: 96 pixels at 96 per inch is one inch, so 254 native.
    title->SetHeight(96);
    EXPECT_NEAR(title->Size()->NativeLength(), 254, 1e-9);
    // The detail is laid out again directly below the title's new height.
    EXPECT_EQ(detail->Top(), title->Top() + 96);
    // Modified was cleared above, so the resize alone marked the report changed.
    EXPECT_TRUE(report_->Modified());
}

// Records the messages shown.
class TRecordingUi : public THeadlessUiServices {
public:
    // The list belongs to the test; this object only appends to it.
    explicit TRecordingUi(QStringList* shown) : shown_(shown) {}
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        // Records the text, then leaves the answer to the headless base.
        shown_->append(text);
        return THeadlessUiServices::MessageBox(text, caption, flags);
    }

private:
    QStringList* shown_;
};

class LinkTest : public ModelTest {
protected:
    QStringList shown_;
    // The scope keeps the recording services installed for the test's life, so every message box
    // shown lands in shown_.
    TUiScope ui_{std::make_unique<TRecordingUi>(&shown_)};
};

TEST_F(LinkTest, LinkBandCyclesAreRefused)
{
    TQRBand* a = AddBand(QStringLiteral("A"));
    TQRBand* b = AddBand(QStringLiteral("B"));
    TQRBand* c = AddBand(QStringLiteral("C"));
    // Chain A → B → C; linking C back to A would close a loop.
    a->SetLinkBand(b);
    b->SetLinkBand(c);
    c->SetLinkBand(a);
    // At run time the refusal is silent: C's link stays null.
    EXPECT_EQ(c->LinkBand(), nullptr);
    // A self link is a cycle too; A keeps its earlier link to B.
    a->SetLinkBand(a);
    EXPECT_EQ(a->LinkBand(), b);
    EXPECT_TRUE(shown_.isEmpty());  // not at run time

    // In design mode the same refusal also shows this message.
    form_->SetDesigning(true);
    c->SetLinkBand(a);
    EXPECT_EQ(c->LinkBand(), nullptr);
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Circular linking not allowed")});
    c->SetLinkBand(b);  // b's chain leads through c: refused too
    EXPECT_EQ(c->LinkBand(), nullptr);
    TQRBand* d = AddBand(QStringLiteral("D"));
    c->SetLinkBand(d);  // a link that does not lead back is fine
    EXPECT_EQ(c->LinkBand(), d);
}

TEST_F(LinkTest, ParentBandCyclesAreRefused)
{
    auto* c1 = AddBand<TQRChildBand>(QStringLiteral("C1"));
    auto* c2 = AddBand<TQRChildBand>(QStringLiteral("C2"));
    auto* c3 = AddBand<TQRChildBand>(QStringLiteral("C3"));
    // Chain C3 → C2 → C1; giving C1 the parent C3 would close the circle and is refused, as is a
    // band being its own parent.
    c2->SetParentBand(c1);
    c3->SetParentBand(c2);
    c1->SetParentBand(c3);
    EXPECT_EQ(c1->ParentBand(), nullptr);
    c1->SetParentBand(c1);
    EXPECT_EQ(c1->ParentBand(), nullptr);
    // A band off any report takes no parent band.
    auto* loose = new TQRChildBand(form_.Get());
    // This band was never put on the report, so setting a parent band leaves it null.
    loose->SetParentBand(c3);
    EXPECT_EQ(loose->ParentBand(), nullptr);
}

TEST_F(LinkTest, MasterCyclesAreRefusedAndOnlyControllersServe)
{
    auto* s1 = AddBand<TQRSubDetail>(QStringLiteral("S1"));
    auto* s2 = AddBand<TQRSubDetail>(QStringLiteral("S2"));
    auto* s3 = AddBand<TQRLoopBand>(QStringLiteral("S3"));
    // A sub-detail created without a master is mastered by the report.
    EXPECT_EQ(s1->Master(), report_);  // placed without a master
    s2->SetMaster(s1);
    s3->SetMaster(s2);
    // S1 → S3 → S2 → S1 would be a cycle, so S1 keeps the report, and its controller agrees.
    s1->SetMaster(s3);
    EXPECT_EQ(s1->Master(), report_);
    EXPECT_EQ(s1->Controller()->Master(), report_);
    EXPECT_EQ(s3->Controller()->Master(), s2);
    TQRBand* plain = AddBand(QStringLiteral("Plain"));
    // A plain band is not a controller band, so it is refused as a master for a sub-detail or a
    // group.
    s1->SetMaster(plain);
    EXPECT_EQ(s1->Master(), report_);

    auto* group = AddBand<TQRGroup>(QStringLiteral("G1"));
    EXPECT_EQ(group->Master(), report_);
    group->SetMaster(plain);
    EXPECT_EQ(group->Master(), report_);
    // A sub-detail is a controller band, so the group accepts it.
    group->SetMaster(s2);
    EXPECT_EQ(group->Master(), s2);
}

TEST_F(ModelTest, AFooterBandBecomesAGroupFooter)
{
    auto* group = AddBand<TQRGroup>(QStringLiteral("G1"));
    TQRBand* band = AddBand(QStringLiteral("B1"), rbDetail);
    // Attaching the band as footer changes its type from detail to group footer; the group reports
    // itself as group header.
    group->SetFooterBand(band);
    EXPECT_EQ(band->BandType(), rbGroupFooter);
    EXPECT_EQ(group->BandType(), rbGroupHeader);
}

struct NameCase {
    TQRBandType kind;
    const char* first;
    const char* second;
};

const NameCase kNames[] = {
    {rbTitle, "TitleBand1", "TitleBand2"},
    {rbPageHeader, "PageHeaderBand1", "PageHeaderBand2"},
    {rbDetail, "DetailBand1", "DetailBand2"},
    {rbSummary, "SummaryBand1", "SummaryBand2"},
    {rbColumnHeader, "ColumnHeaderBand1", "ColumnHeaderBand2"},
    {rbOverlay, "OverlayBand1", "OverlayBand2"},
};

TEST_F(ModelTest, NewBandsAreNamedFromOneWithoutADesigner)
{
    for (const NameCase& c : kNames) {
        // Each kind counts its own names from one, so two bands of a kind get 1 and 2.
        EXPECT_EQ(report_->CreateBand(c.kind)->Name(), QLatin1String(c.first));
        EXPECT_EQ(report_->CreateBand(c.kind)->Name(), QLatin1String(c.second));
    }
    // A gap is filled first.
    form_->FindComponent(QStringLiteral("TitleBand1"))->Free();
    // With TitleBand1 freed, the lowest free number, 1, is used again before 3.
    EXPECT_EQ(report_->CreateBand(rbTitle)->Name(), QStringLiteral("TitleBand1"));
}

TEST_F(ModelTest, WithADesignerNamesComeFromItsServiceForThePlainBase)
{
    QStringList bases;
    // Hook that records each base it is asked for and hands out Designed1, Designed2 and so on in
    // call order.
    QRDesignerUniqueName() = [&bases](TComponent* owner, const QString& base) {
        bases << base;
        return QStringLiteral("Designed") + QString::number(bases.size());
    };
    // Judging by the bands fetched below, slot 1 gives the title and slot 4 the detail; slot 5
    // stays off.
    report_->Bands()->SetHasBand(1, true);
    report_->Bands()->SetHasBand(4, true);
    EXPECT_TRUE(report_->Bands()->HasBand(1));
    EXPECT_TRUE(report_->Bands()->HasBand(4));
    EXPECT_FALSE(report_->Bands()->HasBand(5));
    EXPECT_EQ(report_->BandOfKind(rbTitle)->Name(), QStringLiteral("Designed1"));
    report_->BandOfKind(rbDetail)->SetHasChild(true);
    // The hook receives the plain base without a number, once per band created: title, detail,
    // then the detail's child.
    EXPECT_EQ(bases, (QStringList{QStringLiteral("TitleBand"), QStringLiteral("DetailBand"),
                                  QStringLiteral("ChildBand")}));
    // Clearing the slot removes the title band again.
    report_->Bands()->SetHasBand(1, false);
    EXPECT_EQ(report_->BandOfKind(rbTitle), nullptr);
}

TEST_F(ModelTest, LoopAndStringsBandsNameAsTheyShouldAndCaptionWithBlanks)
{
    auto* loop = new TQRLoopBand(form_.Get());
    auto* strings = new TQRStringsBand(form_.Get());
    // The caption is the unspaced form used as a naming base; the band name is the spaced form.
    EXPECT_EQ(loop->GetBandCaption(), QStringLiteral("LoopBand"));
    EXPECT_EQ(loop->GetBandName(), QStringLiteral("Loop Band"));
    EXPECT_EQ(strings->GetBandCaption(), QStringLiteral("StringsBand"));
    EXPECT_EQ(strings->GetBandName(), QStringLiteral("Strings Band"));
    // The caption must make a valid identifier, since unique component names are built from it.
    EXPECT_TRUE(IsValidIdent(QRUniqueName(form_.Get(), strings->GetBandCaption())));
    TQRBand* band = AddBand(QStringLiteral("B"), rbPageFooter);
    EXPECT_EQ(band->GetBandName(), QStringLiteral("Page Footer"));
    EXPECT_EQ(band->GetBandCaption(), QStringLiteral("PageFooterBand"));
}

TEST_F(ModelTest, HasChildAddsAChildAndOffRelinksTheGrandchild)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail1"));
    // The new child is named from one and placed on the report, not inside the detail.
    detail->SetHasChild(true);
    TQRChildBand* child = detail->ChildBand();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Name(), QStringLiteral("ChildBand1"));
    EXPECT_EQ(child->Parent(), report_);
    child->SetHasChild(true);
    TQRChildBand* grandChild = child->ChildBand();
    ASSERT_NE(grandChild, nullptr);
    EXPECT_EQ(Order(), QStringLiteral("Detail1 ChildBand1 ChildBand2"));
    // Turning the detail's child off removes ChildBand1, and ChildBand2 is relinked to the detail
    // rather than lost.
    detail->SetHasChild(false);
    EXPECT_EQ(detail->ChildBand(), grandChild);
    EXPECT_EQ(Order(), QStringLiteral("Detail1 ChildBand2"));
}

TEST_F(ModelTest, ControllerBandsKeepALocalVariableUnderTheirName)
{
    TQREvEnvironment* functions = report_->Functions();
    // The function environment starts with PAGENUMBER as 0 and REPORTTITLE as an empty quoted
    // string.
    EXPECT_EQ(functions->Expression(functions->IndexOf(QStringLiteral("PAGENUMBER"))), QStringLiteral("0"));
    EXPECT_EQ(functions->Expression(functions->IndexOf(QStringLiteral("REPORTTITLE"))), QStringLiteral("''"));

    auto* loop = AddBand<TQRLoopBand>(QStringLiteral("Loop1"));
    auto* strings = AddBand<TQRStringsBand>(QStringLiteral("Lines1"));
    AddBand<TQRSubDetail>(QStringLiteral("Sub1"));
    // Variables take the band name in upper case; a loop band's starts as 0, a strings band's as
    // '', and a sub-detail gets none, so IndexOf gives -1.
    EXPECT_EQ(functions->Expression(functions->IndexOf(QStringLiteral("LOOP1"))), QStringLiteral("0"));
    EXPECT_EQ(functions->Expression(functions->IndexOf(QStringLiteral("LINES1"))), QStringLiteral("''"));
    EXPECT_EQ(functions->IndexOf(QStringLiteral("SUB1")), -1);

    // Renaming the band moves its variable to the new name.
    loop->SetName(QStringLiteral("Loop2"));
    EXPECT_EQ(functions->IndexOf(QStringLiteral("LOOP1")), -1);
    EXPECT_NE(functions->IndexOf(QStringLiteral("LOOP2")), -1);
    // Freeing the band removes its variable.
    strings->Free();
    EXPECT_EQ(functions->IndexOf(QStringLiteral("LINES1")), -1);
}

TEST_F(ModelTest, ReportDefaults)
{
    EXPECT_EQ(report_->Options(), (TQROptions{FirstPageHeader, LastPageFooter}));
    EXPECT_TRUE(report_->PrintIfEmpty());
    EXPECT_TRUE(report_->ShowProgress());
    EXPECT_TRUE(report_->SnapToGrid());
    EXPECT_EQ(report_->Zoom(), 100);
    EXPECT_EQ(report_->Color(), clWhite);
    EXPECT_EQ(report_->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(report_->Font()->Size(), 10);
    EXPECT_EQ(report_->Left(), 0);
    EXPECT_EQ(report_->Top(), 0);
    // A4 at 96 pixels per inch: 2100 native is 793.7, so 794 wide; 2970 native is 1122.5, so 1123
    // high.
    EXPECT_EQ(report_->Width(), RoundClamped(2100 * 96 / 254.0));
    EXPECT_EQ(report_->Height(), RoundClamped(2970 * 96 / 254.0));
    TQRBand* band = AddBand(QStringLiteral("B"));
    // A new band is 40 pixels high.
    EXPECT_EQ(band->Height(), 40);
    EXPECT_EQ(band->Color(), clWhite);
    EXPECT_TRUE(band->Enabled());
    EXPECT_TRUE(band->ParentFont());
    EXPECT_EQ(band->BevelOuter(), bvNone);
    report_->SetPrintIfEmpty(false);
    // The report's setting reaches its controller.
    EXPECT_FALSE(report_->Controller()->PrintIfEmpty());
}

TEST_F(ModelTest, TextMeasuresOnTheScreenDevice)
{
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    // Only rough bounds are checked, as the exact height depends on the font the screen device
    // supplies.
    const int height = report_->TextHeight(&font, QStringLiteral("whatever"));
    EXPECT_GT(height, 5);
    EXPECT_LT(height, 30);
    // Height depends on the font, not the text: "x" measures the same as "whatever".
    EXPECT_EQ(report_->TextHeight(&font, QStringLiteral("x")), height);
    EXPECT_GT(report_->TextWidth(&font, QStringLiteral("WWW")), report_->TextWidth(&font, QStringLiteral("W")));
    // Even an empty string measures one pixel wide.
    EXPECT_EQ(report_->TextWidth(&font, QString()), 1);
}

}  // namespace
}  // namespace lum
