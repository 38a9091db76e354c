// The label dialogs on their real widgets: the manager's groups, sheets,
// facts and questions; the sheet editor's units; the start dialog's cells,
// start and copies.
#include "shell/ui/label_editor.h"
#include "shell/ui/label_manager.h"
#include "shell/ui/label_start.h"

#include "engine/model/band_kinds.h"
#include "engine/model/paper.h"
#include "framework/system/scripted_services.h"
#include "tests/document/support/run_test_support.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// One group, "A4 sheets", with two sheets. Each value is paper;top;left;width;horizontal
// pitch;vertical pitch;columns;rows;name, with lengths in tenths of a millimetre, so 635 means
// 63.5 mm.
const QByteArray kShipped = "[Groups]\r\nA4 sheets={G1}\r\n[{G1}]\r\n"
                            "{S2}=9;135;0;1050;1050;338;2;8;A4 2 x 8\r\n"
                            "{S1}=9;151;72;635;660;381;3;7;A4 3 x 7\r\n";

// The shipped file is written before each test while user.ETI does not exist yet, so a change
// shows up only in the user copy.
class LabelDialogs : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        QFile file(Path(QStringLiteral("shipped.ETI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kShipped);
    }
    // The manager is switched to millimetres, so its facts read in mm unless a test unchecks IsMM.
    std::unique_ptr<TfrmLumEtikManager> Manager()
    {
        auto manager = std::make_unique<TfrmLumEtikManager>(
            std::make_unique<TLabelLibrary>(Path(QStringLiteral("shipped.ETI")), Path(QStringLiteral("user.ETI"))));
        manager->IsMM()->setChecked(true);
        return manager;
    }
};

TEST_F(LabelDialogs, TheManagerListsSortedSheetsWithTheirFacts)
{
    auto manager = Manager();
    ASSERT_EQ(manager->Groups()->count(), 1);
    EXPECT_EQ(manager->Groups()->currentRow(), 0);
    ASSERT_EQ(manager->Sheets()->count(), 2);
    EXPECT_EQ(manager->Sheets()->item(0)->text(), QStringLiteral("A4 2 x 8"));
    manager->Sheets()->setCurrentRow(1);
    // For the 3 x 7 sheet: columns x rows first, then label width 635 shown as 63.50 mm, label
    // height from the vertical pitch 381 as 38.10 mm, and the A4 paper as 210 x 297 mm.
    const QStringList millimetres{"3 x 7", "63.50 mm", "38.10 mm", "210.00 mm", "297.00 mm"};
    for (int i = 0; i < TfrmLumEtikManager::kInfoCount; ++i)
        EXPECT_EQ(manager->Info(i)->text(), millimetres[i]) << i;
    // Unchecking switches the shown facts to inches: 635 / 254 = 2.50 and 2100 / 254 ≈ 8.27.
    manager->IsMM()->setChecked(false);
    EXPECT_EQ(manager->Info(TfrmLumEtikManager::kLabelWidth)->text(), QStringLiteral("2.50 inch"));
    EXPECT_EQ(manager->Info(TfrmLumEtikManager::kPaperWidth)->text(), QStringLiteral("8.27 inch"));
    EXPECT_TRUE(manager->Button("btnEdit")->isEnabled());
}

TEST_F(LabelDialogs, GroupsAreAddedOnlyUnderNewNamesAndDeletedAfterTheQuestion)
{
    auto manager = Manager();
    QPushButton* add = manager->Button("btnAddGroup");
    // An empty name, the name of an existing group and a name with ";" all keep Add disabled.
    for (const char* name : {"", "A4 sheets", "a;b"}) {
        manager->edGroup()->setText(QLatin1String(name));
        EXPECT_FALSE(add->isEnabled()) << name;
    }
    manager->edGroup()->setText(QStringLiteral("Own"));
    ASSERT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(manager->Groups()->currentItem()->text(), QStringLiteral("Own"));
    EXPECT_EQ(manager->edGroup()->text(), QStringLiteral("Own"));
    EXPECT_EQ(manager->Sheets()->count(), 0);
    EXPECT_FALSE(manager->Button("btnDelete")->isEnabled());
    // Adding the group writes it to the user copy at once.
    EXPECT_TRUE(ReadFileBytes(Path(QStringLiteral("user.ETI"))).contains("Own={"));

    // IDNO to the question keeps the group; the IDYES that follows deletes it, and the selection
    // falls back to the remaining group with its two sheets.
    Ui().QueueMessageResult(IDNO);
    manager->Button("btnDelGroup")->click();
    EXPECT_EQ(manager->Groups()->count(), 2);
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Delete the etikgroup Own"));
    EXPECT_EQ(Ui().Messages()[0].caption, QStringLiteral("Question"));
    Ui().QueueMessageResult(IDYES);
    manager->Button("btnDelGroup")->click();
    EXPECT_EQ(manager->Groups()->count(), 1);
    EXPECT_EQ(manager->Groups()->currentRow(), 0);
    EXPECT_EQ(manager->Sheets()->count(), 2);
}

TEST_F(LabelDialogs, ANewSheetStartsFromTheSelectedOneAndIsWritten)
{
    auto manager = Manager();
    manager->Sheets()->setCurrentRow(1);
    // The sheet editor runs as a modal Qt dialog, played by this script: it starts from the
    // selected sheet (635 tenths, shown as 63.5 mm), gets a new name and six rows, and accepts.
    Ui().QueueQtDialog([](QDialog& dialog) {
        auto& editor = dynamic_cast<TfrmEtikConf&>(dialog);
        // The selected sheet's values, shown in millimetres.
        EXPECT_EQ(editor.Length(TfrmEtikConf::kWidth)->value(), 63.5);
        editor.edName()->setText(QStringLiteral("Copy of 3 x 7"));
        editor.edRows()->setValue(6);
        editor.OkClick();
        return dialog.result();
    });
    // The new sheet is added to the group and selected; the width copied from the selected sheet
    // stays 635 and only the rows change.
    manager->Button("btnAdd")->click();
    ASSERT_EQ(manager->Sheets()->count(), 3);
    EXPECT_EQ(manager->Selected()->name, QStringLiteral("Copy of 3 x 7"));
    EXPECT_EQ(manager->Selected()->rows, 6);
    EXPECT_EQ(manager->Selected()->width, 635);
    EXPECT_EQ(manager->Library().Definitions(QStringLiteral("A4 sheets")).size(), 3u);

    // Deleting a sheet asks with the sheet's name; IDYES removes it.
    Ui().QueueMessageResult(IDYES);
    manager->Button("btnDelete")->click();
    EXPECT_EQ(Ui().Messages().back().text, QStringLiteral("Delete the etiket Copy of 3 x 7"));
    EXPECT_EQ(manager->Sheets()->count(), 2);
}

TEST_F(LabelDialogs, TheEditorStoresLengthsByTheUnitsRule)
{
    struct Case {
        bool mm;
        double shown;
        int stored;
    };
    // The stored length is the shown one in tenths of a millimetre, rounded: 10.005 mm × 10 =
    // 100.05 → 100; 1.0 inch × 254 = 254; 0.5 inch × 254 = 127.
    for (const Case& c : {Case{true, 10.005, 100}, Case{false, 1.0, 254}, Case{false, 0.5, 127}}) {
        TfrmEtikConf editor({"g", 9, "Sheet", 0, 0, 100, 100, 1, 1, 100}, c.mm);
        editor.Length(TfrmEtikConf::kTop)->setValue(c.shown);
        EXPECT_EQ(editor.Sheet().top, c.stored) << c.shown;
    }
    // A top of 254 tenths shown in inches is exactly 1.00 inch.
    TfrmEtikConf editor({"g", 9, "Sheet", 254, 0, 100, 100, 1, 1, 100}, false);
    EXPECT_EQ(editor.Length(TfrmEtikConf::kTop)->text(), QStringLiteral("1.00 inch"));
    // The paper list has 27 entries; paper 9 selects A4.
    EXPECT_EQ(editor.cbPaper()->count(), 27);
    EXPECT_EQ(editor.cbPaper()->currentText(), PaperSizeName(TQRPaperSize::A4));
    // A name with "=" is refused: OK shows a message and the dialog stays Rejected.
    editor.edName()->setText(QStringLiteral("a=b"));
    Ui().QueueMessageResult(IDOK);
    editor.OkClick();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(Ui().Messages().size(), 1);
    editor.Example()->setChecked(true);
    EXPECT_FALSE(editor.ExamplePanel()->isHidden());
}

TEST_F(LabelDialogs, TheStartDialogNumbersCellsDownEachColumn)
{
    MakeDatabase({QStringLiteral("A"), QStringLiteral("B")});
    TLumReportForm* form = NewCustomerForm();
    auto* report = dynamic_cast<TCustomQReport*>(form->FindComponent(QStringLiteral("Report")));
    // A 3 x 7 sheet: the start dialog takes its rows and columns from the report this sets up.
    ApplyLabelSheet(report, {"g", 9, "A4 3 x 7", 151, 72, 635, 660, 3, 7, 381});
    report->Page()->SetBottomMargin(0);
    TfrmEtiket dialog;
    dialog.SetReport(report);
    EXPECT_EQ(dialog.Rows(), 7);
    EXPECT_EQ(dialog.Columns(), 3);
    EXPECT_EQ(dialog.Start(), 1);
    // The fifth cell is the fifth of the first column.
    const QRect fifth = dialog.CellRect(4, 0);
    EXPECT_EQ(dialog.CellAt(fifth.center()), 5);
    EXPECT_EQ(dialog.CellAt(dialog.CellRect(0, 1).center()), 8);
    dialog.SetStart(dialog.CellAt(fifth.center()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Start printing at etiket #5"));
    // The copies spinner stops at 999.
    dialog.SpinCopys()->setValue(1000);
    EXPECT_EQ(dialog.Copies(), 999);

    // OK runs the generation with the driver in place; Cancel runs nothing.
    int runs = 0;
    bool driven = false;
    // generate records whether, while it runs, the report is fed by an OnNeedData handler with no
    // data set, as the label run driver sets it up.
    const auto generate = [&] {
        ++runs;
        driven = report->OnNeedData.Assigned() && !report->DataSet();
    };
    // A cancelled start dialog never calls generate.
    Ui().QueueQtDialog([](QDialog&) { return QDialog::Rejected; });
    dialog.Run(report, generate);
    EXPECT_EQ(runs, 0);
    Ui().QueueQtDialog([](QDialog& d) {
        auto& start = dynamic_cast<TfrmEtiket&>(d);
        start.SetStart(5);
        start.SpinCopys()->setValue(2);
        return QDialog::Accepted;
    });
    dialog.Run(report, generate);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(driven);
    // After the run the report's OnNeedData handler is removed again.
    EXPECT_FALSE(report->OnNeedData.Assigned());
}

}  // namespace
}  // namespace lum::test
