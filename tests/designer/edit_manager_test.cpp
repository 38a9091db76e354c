// The edit manager's registry: panels are found by the exact data-set class,
// made in registration order on the manager's page, and a Qt panel that
// registers from the ui library is made hidden and fills its page.
#include "designer/edit_manager.h"
#include "designer/ui/edit_panels.h"
#include "framework/core/strings.h"
#include "framework/data/query.h"
#include "framework/data/table.h"

#include <QLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace lum {

// A table kind of its own, which brings no panel.
class TLogTable : public TTable {
    LUM_OBJECT(TLogTable, TTable)
public:
    using TTable::TTable;
};
LUM_REGISTER(TLogTable)

namespace {

class EditManagerTest : public ::testing::Test {
protected:
    // The editor registry is global, so resetting before and after each test keeps registrations
    // from leaking between tests.
    void SetUp() override { ResetLumEditors(); }
    void TearDown() override { ResetLumEditors(); }
};

// A panel that says which class it edits.
TLumEditPanelFactory NamedPanel(const char* name)
{
    // Captures the name pointer, which string literals keep valid; the panel is owned by the given
    // parent.
    return [name](QObject* parent) {
        auto* panel = new QObject(parent);
        panel->setObjectName(QLatin1String(name));
        return panel;
    };
}

TEST_F(EditManagerTest, PanelsAreFoundByTheExactClassAndMadeInRegistrationOrder)
{
    // The page parents the panels and, being on the stack, deletes them when the test ends.
    QObject page;
    TStringList names;
    // A leftover entry shows that GetLumEditorClassNames clears the list before filling it.
    names.Add(QStringLiteral("left over"));
    GetLumEditorClassNames(&names);
    EXPECT_EQ(names.Count(), 0) << "no registrations, an empty name list";
    EXPECT_TRUE(CreateLumEditors(&page).empty()) << "no registrations, no panels";
    EXPECT_EQ(FindLumEditor(TTable::StaticClass()), nullptr);

    // TQuery is taken out of the class registry first, so the GetClass check below proves
    // RegisterLumEditor puts it back.
    UnRegisterClass(TQuery::StaticClass());
    RegisterLumEditor(TTable::StaticClass(), QStringLiteral("TTablePanel"), NamedPanel("tablePanel"));
    RegisterLumEditor(TQuery::StaticClass(), QStringLiteral("TQueryPanel"), NamedPanel("queryPanel"));
    EXPECT_EQ(GetClass(QStringLiteral("TQuery")), TQuery::StaticClass()) << "registering puts the class in";

    const TLumEditInfo* query = FindLumEditor(TQuery::StaticClass());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->panelClassName, QStringLiteral("TQueryPanel"));
    EXPECT_EQ(FindLumEditor(TLogTable::StaticClass()), nullptr) << "a descendant of TTable finds no panel";
    EXPECT_EQ(FindLumEditor(TDataSet::StaticClass()), nullptr) << "nor does an ancestor";

    GetLumEditorClassNames(&names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], QStringLiteral("TTable"));
    EXPECT_EQ(names[1], QStringLiteral("TQuery"));
    EXPECT_EQ(names.Objects(0), FindLumEditor(TTable::StaticClass())) << "each name carries its registration";
    EXPECT_EQ(names.Objects(1), query);

    // Panels come out in registration order, TTable's then TQuery's, each with the page as parent.
    const std::vector<QObject*> panels = CreateLumEditors(&page);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]->objectName(), QStringLiteral("tablePanel"));
    EXPECT_EQ(panels[1]->objectName(), QStringLiteral("queryPanel"));
    EXPECT_EQ(panels[0]->parent(), &page);
    EXPECT_EQ(panels[1]->parent(), &page);
}

// The manager finds the panel that edits a data set by the data set.
TEST(LumList, IndexOfGivesTheEntryCarryingTheComponentOrMinusOne)
{
    // Components with no owner, on the stack; the list only refers to them and owns nothing.
    TTable table(nullptr);
    TQuery query(nullptr);
    TQuery other(nullptr);
    QObject tablePanel;
    QObject queryPanel;
    TLumList list;
    // Each entry pairs a panel with the component it edits, and IndexOf searches by the component.
    list.Add(&tablePanel, &table);
    list.Add(&queryPanel, &query);
    EXPECT_EQ(list.IndexOf(&table), 0);
    EXPECT_EQ(list.IndexOf(&query), 1);
    EXPECT_EQ(list.IndexOf(&other), -1) << "a component no entry carries";
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    // Replacing entry 0's component moves the search: other now finds 0 and table finds none.
    list.SetComponent(0, &other);
    EXPECT_EQ(list.IndexOf(&other), 0);
    EXPECT_EQ(list.IndexOf(&table), -1);
}

class TTestQueryPanel : public QWidget {
public:
    using QWidget::QWidget;
};

TEST_F(EditManagerTest, AQtPanelIsMadeHiddenOnItsPageAndFillsItWhenShown)
{
    // The template registration makes a QWidget panel of the given type for TQuery.
    RegisterLumEditPanel<TTestQueryPanel>(TQuery::StaticClass(), QStringLiteral("TQueryPanel"));
    QWidget page;
    page.resize(400, 300);
    TLumList list;
    // This overload fills the given list rather than returning a vector.
    CreateLumEditors(&page, list);
    ASSERT_EQ(list.Count(), 1);
    auto* panel = dynamic_cast<TTestQueryPanel*>(list.Items(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &page);
    EXPECT_TRUE(panel->isHidden());

    // Page and panel are shown and the layout activated before comparing, so the panel's geometry
    // is settled.
    page.show();
    panel->show();
    page.layout()->activate();
    // Filling the page means the panel covers its whole 400 by 300 rect.
    EXPECT_EQ(panel->geometry(), page.rect());
}

}  // namespace
}  // namespace lum
