// Component editors: which editor a control gets, the report's verb and the
// popup items built from an editor's verbs.
#include "designer/component_editors.h"
#include "designer/register_designer.h"
#include "designer_fixture.h"

#include "engine/model/controller_bands.h"
#include "framework/core/properties.h"

namespace lum::test {

// Editors that say who they are through their one verb.
class TBandEditorA : public TLumComponentEditor {
    LUM_OBJECT(TBandEditorA, TLumComponentEditor)
public:
    using TLumComponentEditor::TLumComponentEditor;
    // One verb whose text names the editor, so a test can tell which class CreateComponentEditor
    // made.
    int GetVerbCount() override { return 1; }
    QString GetVerb(int) override { return QStringLiteral("A"); }
};
// B and C change only the verb text and derive from A, so the verb is the only sign of which
// editor was made.
class TBandEditorB : public TBandEditorA {
    LUM_OBJECT(TBandEditorB, TBandEditorA)
public:
    using TBandEditorA::TBandEditorA;
    QString GetVerb(int) override { return QStringLiteral("B"); }
};
class TBandEditorC : public TBandEditorA {
    LUM_OBJECT(TBandEditorC, TBandEditorA)
public:
    using TBandEditorA::TBandEditorA;
    QString GetVerb(int) override { return QStringLiteral("C"); }
};
LUM_REGISTER(TBandEditorA)
LUM_REGISTER(TBandEditorB)
LUM_REGISTER(TBandEditorC)

namespace {

class ComponentEditors : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // The registry is emptied and only the report editor is put back, so registrations from
        // other tests cannot decide which editor wins here.
        ResetComponentEditors();
        RegisterComponentEditor(TQReport::StaticClass(), TQReportCompEditor::StaticClass());
        BuildReport();
    }
    void TearDown() override
    {
        // Restored the same way for the tests that run afterwards.
        ResetComponentEditors();
        RegisterComponentEditor(TQReport::StaticClass(), TQReportCompEditor::StaticClass());
        DesignerTest::TearDown();
    }
    static QString VerbOf(TComponent* c)
    {
        std::unique_ptr<TLumComponentEditor> e = CreateComponentEditor(c);
        // GetVerb(1) reads the one verb; (none) means no editor was made.
        return e ? e->GetVerb(1) : QStringLiteral("(none)");
    }
};

TEST_F(ComponentEditors, TheMostDerivedRegisteredClassWins)
{
    RegisterComponentEditor(TQRCustomBand::StaticClass(), TBandEditorA::StaticClass());
    RegisterComponentEditor(TQRBand::StaticClass(), TBandEditorB::StaticClass());
    auto* child = new TQRChildBand(form_);
    auto* sub = new TQRSubDetail(form_);
    // band_ is a TQRBand, so B, registered for TQRBand itself, wins over A, which was registered
    // for its base class.
    EXPECT_EQ(VerbOf(band_), "B");
    EXPECT_EQ(VerbOf(child), "A") << "a child band is a custom band, not a TQRBand";
    EXPECT_EQ(VerbOf(sub), "A");
    EXPECT_EQ(VerbOf(first_), "(none)") << "a label has no editor";
    // A null component gets no editor instead of failing.
    EXPECT_EQ(VerbOf(nullptr), "(none)");

    // A newer registration of an equal class wins; an older, less derived one does not.
    RegisterComponentEditor(TQRBand::StaticClass(), TBandEditorC::StaticClass());
    // Registering TQRCustomBand again replaces A for the child band, but it does not beat the more
    // derived TQRBand registration for band_.
    RegisterComponentEditor(TQRCustomBand::StaticClass(), TBandEditorB::StaticClass());
    EXPECT_EQ(VerbOf(band_), "C");
    EXPECT_EQ(VerbOf(child), "B");
}

TEST_F(ComponentEditors, TheReportOffersToApplyALabelSheetAboveASeparator)
{
    std::unique_ptr<TLumComponentEditor> editor = CreateComponentEditor(report_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ClassName(), "TQReportCompEditor");
    EXPECT_EQ(editor->Owner(), nullptr);
    EXPECT_EQ(editor->GetVerbCount(), 1);
    // The verb text comes first, then a separator item.
    EXPECT_EQ(ComponentEditorMenuItems(*editor), (QStringList{"Apply a etiket format", "-"}));
    // A plain editor with no verbs gives no items, not even the separator.
    EXPECT_TRUE(ComponentEditorMenuItems(*std::make_unique<TLumComponentEditor>(nullptr)).isEmpty());
}

TEST_F(ComponentEditors, TheVerbOpensTheLabelSheetManagerOrSaysItIsMissing)
{
    std::unique_ptr<TLumComponentEditor> editor = CreateComponentEditor(report_);
    editor->SetComponent(report_);
    // The answer is queued before the verb runs, so the message box it shows returns at once.
    Ui().QueueMessageResult(IDOK);
    editor->ExecuteVerb(1);
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, "The label sheet manager is not installed");

    TCustomQReport* opened = nullptr;
    // The call returns the hook it replaces, and that hook is put back below.
    TLabelSheetManagerHook old = SetLabelSheetManagerHook([&](TCustomQReport* r) { opened = r; });
    editor->ExecuteVerb(2);
    EXPECT_EQ(opened, nullptr) << "there is no verb 2";
    editor->ExecuteVerb(1);
    EXPECT_EQ(opened, report_);
    SetLabelSheetManagerHook(std::move(old));
    // With the hook set, verb 1 showed no message.
    EXPECT_EQ(Ui().Messages().size(), 1);

    // The report went: the verb has nothing to act on.
    auto* lone = new TQReport(form_);
    editor->SetComponent(lone);
    // The report is deleted after the editor took it. The verb must then do nothing: the hook is
    // gone again, and still no message appears.
    delete lone;
    editor->ExecuteVerb(1);
    EXPECT_EQ(Ui().Messages().size(), 1);
}

}  // namespace
}  // namespace lum::test
