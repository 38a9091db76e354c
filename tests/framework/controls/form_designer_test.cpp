// A form's designer hears what happens among the form's own components:
// renames (it may refuse one), inserts and removes, and nothing of other
// owners' components.
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/core/exceptions.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// Designer that records every rename it is asked to validate and every notification it receives.
// It throws EComponentError for the one name held in refused, so tests can watch a rename being
// refused. The root is stored in root_ so the fixture can point it at the form.
class TRecordingDesigner : public IQRDesigner2 {
public:
    struct TRename {
        TComponent* component;
        QString from;
        QString to;
    };
    std::vector<TRename> renames;
    std::vector<std::pair<TComponent*, TOperation>> notes;
    QString refused;  // a new name the designer raises on

    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    TComponent* Root() const override { return root_; }
    void SetRoot(TComponent* root) override { root_ = root; }
    void Modified() override {}
    void Notification(TComponent* component, TOperation operation) override
    {
        notes.emplace_back(component, operation);
    }
    void PaintGrid() override {}
    void ValidateRename(TComponent* component, const QString& curName, const QString& newName) override
    {
        // An empty refused matches nothing, so by default every name passes. A refused name throws
        // before push_back, so renames holds only accepted renames.
        if (!refused.isEmpty() && newName == refused)
            throw EComponentError(QStringLiteral("refused"));
        renames.push_back({component, curName, newName});
    }
    QString UniqueName(const QString& baseName) override { return baseName; }
    void ClearModified() override {}
    QString GetComponentPath(TComponent* component) override { return {}; }
    void ForwardToRoot(const TMetaClass*, const TComponentPathProc&) override {}
    void GetFieldNames(TStrings*) override {}

private:
    TComponent* root_ = nullptr;
};

// SetUp links form and designer in both directions. designer_ is declared after form_, so it is
// destroyed first. TearDown detaches it so the form's destruction never calls into a dead
// designer.
class FormDesigner : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.SetDesigner(&designer_);
        designer_.SetRoot(&form_);
    }
    void TearDown() override { form_.SetDesigner(nullptr); }

    TForm form_{nullptr};
    TRecordingDesigner designer_;
};

TEST_F(FormDesigner, OnlyAFormDesignerIsFound)
{
    EXPECT_EQ(form_.FormDesigner(), &designer_);
    // A hook that is only a TDesignHook, not an IQRDesigner2, so a form using it reports no form
    // designer.
    struct TPlainHook : TDesignHook {
        bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    } plain;
    TForm other(nullptr);
    other.SetDesigner(&plain);
    EXPECT_EQ(other.FormDesigner(), nullptr);
    other.SetDesigner(nullptr);
}

TEST_F(FormDesigner, RenamesOfTheFormsComponentsReachIt)
{
    auto* c = new TCustomControl(&form_);
    // Clears anything recorded while the control was built, so the count below covers only the two
    // SetName calls.
    designer_.renames.clear();
    c->SetName(QStringLiteral("Label1"));
    c->SetName(QStringLiteral("Caption"));
    ASSERT_EQ(designer_.renames.size(), 2u);
    EXPECT_EQ(designer_.renames[0].component, c);
    // A new component has an empty name, so the first rename goes from an empty string to
    // "Label1".
    EXPECT_EQ(designer_.renames[0].from, QString());
    EXPECT_EQ(designer_.renames[0].to, QStringLiteral("Label1"));
    EXPECT_EQ(designer_.renames[1].from, QStringLiteral("Label1"));
    EXPECT_EQ(designer_.renames[1].to, QStringLiteral("Caption"));
}

TEST_F(FormDesigner, ARefusedRenameKeepsTheOldName)
{
    auto* c = new TCustomControl(&form_);
    c->SetName(QStringLiteral("Label1"));
    designer_.refused = QStringLiteral("Bad");
    EXPECT_THROW(c->SetName(QStringLiteral("Bad")), EComponentError);
    // The old name survives, so validation by the designer happens before the new name is stored.
    EXPECT_EQ(c->Name(), QStringLiteral("Label1"));
}

TEST_F(FormDesigner, ADuplicateNameIsRefusedBeforeTheDesignerHearsOfIt)
{
    (new TCustomControl(&form_))->SetName(QStringLiteral("A"));
    auto* b = new TCustomControl(&form_);
    designer_.renames.clear();
    EXPECT_THROW(b->SetName(QStringLiteral("A")), EComponentError);
    // The form's own duplicate check rejects "A" first, so the designer never hears of the
    // attempt.
    EXPECT_TRUE(designer_.renames.empty());
}

TEST_F(FormDesigner, InsertsAndRemovesOfTheFormsComponentsReachIt)
{
    auto* c = new TCustomControl(&form_);
    ASSERT_EQ(designer_.notes.size(), 1u);
    // The cast makes both pairs the same type, since std::make_pair would otherwise deduce
    // TCustomControl*.
    EXPECT_EQ(designer_.notes[0], std::make_pair(static_cast<TComponent*>(c), opInsert));
    c->Free();
    ASSERT_EQ(designer_.notes.size(), 2u);
    // After Free, c is only compared as an address and never dereferenced.
    EXPECT_EQ(designer_.notes[1].first, c);
    EXPECT_EQ(designer_.notes[1].second, opRemove);
}

TEST_F(FormDesigner, ComponentsOfOtherOwnersAreNotItsBusiness)
{
    auto* panel = new TCustomControl(&form_);
    // Drops the panel's own insert note, so only what follows is checked.
    designer_.notes.clear();
    designer_.renames.clear();
    // inner is owned by panel, not by the form, so its insert and rename must not reach the
    // designer.
    auto* inner = new TCustomControl(panel);
    inner->SetName(QStringLiteral("Inner"));
    // A component elsewhere that asked to hear when a form component goes.
    auto* outside = new TComponent(nullptr);
    // Freeing outside makes the form hear of a component it does not own. notes stays empty, so
    // such news is not passed on.
    outside->FreeNotification(&form_);
    outside->Free();
    EXPECT_TRUE(designer_.notes.empty());
    EXPECT_TRUE(designer_.renames.empty());
}

TEST_F(FormDesigner, WithoutADesignerTheFormWorksAlone)
{
    // Detaching here makes TearDown's own detach a harmless repeat.
    form_.SetDesigner(nullptr);
    auto* c = new TCustomControl(&form_);
    c->SetName(QStringLiteral("Alone"));
    c->Free();
    // designer_ still exists but is no longer attached, so both lists stay empty.
    EXPECT_TRUE(designer_.notes.size() == 0 && designer_.renames.size() == 0);
}

}  // namespace
}  // namespace lum
