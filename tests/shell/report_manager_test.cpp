// The report manager on a real design form: the tree of the report, the
// designer's news, hiding and showing bands, renames, drops, and the
// window's stored place.
#include "shell/ui/report_manager.h"

#include "designer/design_form.h"
#include "designer/ui/lum_design.h"
#include "designer/ui/properties_dialog.h"
#include "document/program_settings.h"
#include "engine/model/bands.h"
#include "engine/printables/text_controls.h"
#include "framework/core/application.h"
#include "framework/system/registry.h"
#include "framework/system/scripted_services.h"
#include "framework/system/settings_store.h"
#include "shell/document_commands.h"
#include "startup/start_up.h"
#include "tests/designer/main_form_double.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// Each test gets a fresh core start-up, a scripted UI scope, a design-form factory that makes
// TfrmLumDesign forms, a test main form and a settings store in a temporary directory; the manager
// itself is built lazily by Manager(), so a test can write settings and then get a new manager
// that reads them.
class ReportManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        StartUpCore();
        // ui_ is taken before the unique_ptr moves into the scope, which then owns it; ui_ stays
        // valid until scope_ is reset in TearDown.
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
        // The scripted services get the size of the real primary screen, so geometry checks can
        // compare with screen_.
        screen_ = QGuiApplication::primaryScreen()->availableGeometry();
        ui_->SetScreen(screen_.size(), 96);
        // The previous factory is kept and put back in TearDown, so no later test builds
        // TfrmLumDesign forms by accident.
        factory_ = DesignFormFactory();
        DesignFormFactory() = [](TComponent* owner) { return new TfrmLumDesign(owner); };
        store_ = std::make_unique<TSettingsStore>(dir_.path() + QStringLiteral("/settings.ini"));
        // The main form is owned by Application() and is not deleted here; FreeApplication in
        // TearDown frees the application's components.
        main_ = new TTestMainForm(Application());
    }
    void TearDown() override
    {
        // The manager goes first, while the forms it may be showing still exist, and the UI scope
        // is reset last, after everything that may call the scripted services.
        manager_.reset();
        FreeApplication();
        DesignFormFactory() = factory_;
        scope_.reset();
    }

    // A report with a title band holding a named and an unnamed label, a
    // hidden detail band and a label on the report itself.
    TCustomLumDesignForm* NewForm()
    {
        // LumNewClick creates the form through the factory set in SetUp, so the form is a
        // TfrmLumDesign.
        TCustomLumDesignForm* form = LumNewClick(*main_);
        TQReport* report = form->Report();
        auto band = [&](const char* name, TQRBandType kind, double height) {
            auto* b = new TQRBand(form);
            b->SetName(QLatin1String(name));
            b->SetBandType(kind);
            b->SetParent(report);
            // The height is given to the size object as native length, ten per unit of the
            // argument, and then applied to the band; the Detail band gets 0, which makes it the
            // hidden band of the tree.
            b->Size()->SetNativeLength(height * 10);
            b->Size()->ApplyToParent();
            return b;
        };
        TQRBand* title = band("Title", rbTitle, 20);
        auto label = [&](const char* name, TWinControl* parent) {
            auto* l = new TQRLabel(form);
            // An empty name leaves the label unnamed, and the tree is expected to leave such a
            // printable out.
            if (*name)
                l->SetName(QLatin1String(name));
            l->SetParent(parent);
            return l;
        };
        label("Heading", title);
        label("", title);
        band("Detail", rbDetail, 0);
        label("Loose", report);
        return form;
    }
    TfrmReportManager& Manager()
    {
        // After manager_.reset(), the next call builds a new manager from the same store, which is
        // how the placement test reads back what it wrote.
        if (!manager_)
            manager_ = std::make_unique<TfrmReportManager>(store_.get());
        return *manager_;
    }
    // The tree as text lines: depth, text and image.
    QStringList Lines()
    {
        QStringList lines;
        // The recursive walk needs std::function because a lambda cannot name itself; each level
        // indents by two spaces, so the Heading label under Title at depth 2 gives "    Heading
        // 3".
        std::function<void(const TReportTreeNode*, int)> walk = [&](const TReportTreeNode* node, int depth) {
            lines << QString(depth * 2, u' ') + node->text + QStringLiteral(" %1").arg(node->image);
            for (const auto& child : node->children)
                walk(child.get(), depth + 1);
        };
        // With no form shown the root is null and the list stays empty.
        if (Manager().Tree().Root())
            walk(Manager().Tree().Root(), 0);
        return lines;
    }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    std::unique_ptr<TSettingsStore> store_;
    std::unique_ptr<TfrmReportManager> manager_;
    TTestMainForm* main_ = nullptr;
    TDesignFormFactory factory_;
    QRect screen_;
};

// Images in the tree: 0 for the report, 1 for a band, 2 for the zero-height Detail band, 3 for a
// printable; the unnamed label is absent.
TEST_F(ReportManager, TheTreeShowsTheReportsBandsAndNamedPrintables)
{
    TCustomLumDesignForm* form = NewForm();
    Manager().Notify(form, kNotifyActiveForm, QString());
    const QString report = form->Report()->Name();
    EXPECT_EQ(Lines(), (QStringList{report + " 0", "  Title 1", "    Heading 3", "  Detail 2", "  Loose 3"}));
    // Heading is the third node in walk order (report, Title, Heading), so its index is 2; the
    // form itself has no node and gives -1.
    EXPECT_EQ(Manager().IndexOfControl(form->FindComponent(QStringLiteral("Heading"))), 2);
    EXPECT_EQ(Manager().IndexOfControl(form), -1);
    EXPECT_EQ(Manager().TreeView()->topLevelItemCount(), 1);
}

TEST_F(ReportManager, TheDesignersNewsKeepTheTreeInStep)
{
    TCustomLumDesignForm* form = NewForm();
    TCustomLumDesignForm* other = NewForm();
    Manager().Notify(form, kNotifyActiveForm, QString());
    auto* title = dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("Title")));
    auto* added = new TQRLabel(form);
    added->SetParent(title);
    // An add without a name shows the text; the same add again is a rename.
    Manager().Notify(added, kNotifyInsert, QStringLiteral("QRLabel9"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("    QRLabel9 3")));
    added->SetName(QStringLiteral("Added"));
    Manager().Notify(added, kNotifyInsert, QString());
    EXPECT_TRUE(Lines().contains(QStringLiteral("    Added 3")));
    EXPECT_FALSE(Lines().contains(QStringLiteral("    QRLabel9 3")));
    // A rename of a control without a node adds it.
    auto* unnamed = dynamic_cast<TControl*>(title->Controls(1));
    unnamed->SetName(QStringLiteral("Late"));
    Manager().Notify(unnamed, kNotifyRename, QStringLiteral("Late"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("    Late 3")));
    Manager().Notify(added, kNotifyRemove, QString());
    EXPECT_FALSE(Lines().contains(QStringLiteral("    Added 3")));
    // News of another form's components change nothing.
    const QStringList before = Lines();
    // Loose of the other form is removed, but the tree shows the first form, so the lines must not
    // change.
    Manager().Notify(other->FindComponent(QStringLiteral("Loose")), kNotifyRemove, QString());
    EXPECT_EQ(Lines(), before);
    // Another active form, or a loaded report, rebuilds.
    Manager().Notify(other, kNotifyActiveForm, QString());
    EXPECT_EQ(Manager().Tree().Shown(), other);
    // A null active form clears the tree.
    Manager().Notify(nullptr, kNotifyActiveForm, QString());
    EXPECT_TRUE(Lines().isEmpty());
    Manager().Notify(form, kNotifyReportLoaded, QString());
    EXPECT_EQ(Manager().Tree().Shown(), form);
}

TEST_F(ReportManager, ABandIsHiddenAndShownAgainInItsReportsUnit)
{
    // shown is the band height expected after hiding and showing again, in the unit of that case,
    // checked to within 0.02.
    struct Case {
        TQRUnit unit;
        double shown;
    };
    for (const Case& c : {Case{TQRUnit::MM, 10}, Case{TQRUnit::Inches, 0.33}, Case{TQRUnit::Pixels, 75},
                          Case{TQRUnit::Characters, 2}}) {
        TCustomLumDesignForm* form = NewForm();
        // The unit is set before the load notification, so the rebuilt tree and the band toggling
        // work in it.
        form->Report()->SetUnits(c.unit);
        // The form became active while it was still empty: its loading rebuilds.
        Manager().Notify(form, kNotifyReportLoaded, QString());
        auto* title = dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("Title")));
        // Selecting the node makes the prepared menu and ToggleBandClick act on the Title band.
        Manager().SelectNode(title);
        EXPECT_EQ(Manager().PreparedMenu()->findChild<QAction*>(QStringLiteral("miBandHide"))->text(),
                  QStringLiteral("Hide band"))
            << static_cast<int>(c.unit);
        Manager().ToggleBandClick();
        // A hidden band is one whose height is at most 0.01; its node switches to kImageHiddenBand
        // and the menu item to Show band.
        EXPECT_LE(title->Size()->Height(), 0.01);
        ASSERT_NE(Manager().Tree().NodeOf(title), nullptr);
        EXPECT_EQ(Manager().Tree().NodeOf(title)->image, kImageHiddenBand);
        EXPECT_EQ(Manager().PreparedMenu()->findChild<QAction*>(QStringLiteral("miBandHide"))->text(),
                  QStringLiteral("Show band"));
        Manager().ToggleBandClick();
        EXPECT_NEAR(title->Size()->Height(), c.shown, 0.02) << static_cast<int>(c.unit);
        EXPECT_TRUE(form->IsModified());
        // The form is freed each round so the next NewForm starts clean, while the manager is kept
        // across rounds.
        form->Free();
    }
}

TEST_F(ReportManager, RenamesThatAreRefusedKeepTheOldName)
{
    TCustomLumDesignForm* form = NewForm();
    Manager().Notify(form, kNotifyActiveForm, QString());
    TComponent* heading = form->FindComponent(QStringLiteral("Heading"));
    // Refused in turn: an empty name, one starting with a digit, one with a space, and the name of
    // the existing Loose label.
    for (const char* name : {"", "1abc", "a b", "Loose"}) {
        // Each refusal shows a message; the queued IDOK answers it, and back() reads the newest
        // because messages add up over the loop.
        ui_->QueueMessageResult(IDOK);
        EXPECT_FALSE(Manager().RenameNode(heading, QLatin1String(name))) << name;
        EXPECT_EQ(heading->Name(), QStringLiteral("Heading"));
        EXPECT_EQ(ui_->Messages().back().text, QStringLiteral("Not a valid or Duplicate name"));
    }
    EXPECT_TRUE(Manager().RenameNode(heading, QStringLiteral("Caption")));
    EXPECT_EQ(heading->Name(), QStringLiteral("Caption"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("    Caption 3")));
}

TEST_F(ReportManager, APrintableMovesOnlyToAnotherBandOrTheReport)
{
    TCustomLumDesignForm* form = NewForm();
    Manager().Notify(form, kNotifyActiveForm, QString());
    auto* heading = dynamic_cast<TControl*>(form->FindComponent(QStringLiteral("Heading")));
    TComponent* title = form->FindComponent(QStringLiteral("Title"));
    TComponent* detail = form->FindComponent(QStringLiteral("Detail"));
    // Heading already sits on Title, so dropping it there is refused; a band dropped on another
    // band is refused too.
    EXPECT_FALSE(Manager().DropOn(heading, title));
    EXPECT_FALSE(Manager().DropOn(title, detail));
    ASSERT_TRUE(Manager().DropOn(heading, detail));
    EXPECT_EQ(heading->Parent(), detail);
    EXPECT_EQ(Manager().Tree().NodeOf(heading)->parent, Manager().Tree().NodeOf(detail));
    // After the move the node hangs under Detail's node and still shows as a printable.
    EXPECT_EQ(Manager().Tree().NodeOf(heading)->image, kImagePrintable);
    EXPECT_TRUE(form->IsModified());
}

TEST_F(ReportManager, PropertiesApplyTheChangedHeightOfABand)
{
    TCustomLumDesignForm* form = NewForm();
    Manager().Notify(form, kNotifyReportLoaded, QString());
    auto* title = dynamic_cast<TQRBand*>(form->FindComponent(QStringLiteral("Title")));
    Manager().SelectNode(title);
    // The queued function stands in for the user when the properties dialog is shown: it edits the
    // height field and accepts.
    ui_->QueueQtDialog([](QDialog& dialog) {
        auto& properties = dynamic_cast<TfrmProperties&>(dialog);
        properties.Model().EditField(TPropertiesModel::kHeight, QStringLiteral("35"));
        return QDialog::Accepted;
    });
    Manager().PropertiesClick();
    EXPECT_NEAR(title->Size()->Height(), 35, 0.01);
    EXPECT_TRUE(form->IsModified());
    // A text that is no number keeps the height.
    ui_->QueueQtDialog([](QDialog& dialog) {
        // A height of "abc" is accepted by the dialog, yet the band keeps the 35 set before.
        dynamic_cast<TfrmProperties&>(dialog).Model().EditField(TPropertiesModel::kHeight, QStringLiteral("abc"));
        return QDialog::Accepted;
    });
    Manager().PropertiesClick();
    EXPECT_NEAR(title->Size()->Height(), 35, 0.01);
}

TEST_F(ReportManager, TheStoredPlaceComesBackOnTheScreen)
{
    // Nothing stored: Left 5000 ends flush with the right edge.
    QRect place = Manager().geometry();
    EXPECT_EQ(place.right(), screen_.right());
    EXPECT_TRUE(Manager().isVisible());
    // Closing before SaveSettings makes Visible stored as 0.
    Manager().close();
    Manager().SaveSettings();
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_.get());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("RepManag"), QStringLiteral("Visible"), -1), 0);
    // The stored place lies off the screen: Left three screen widths, Top 50 below the height,
    // Width 20.
    ini.WriteInteger(QStringLiteral("RepManag"), QStringLiteral("Left"), screen_.width() * 3);
    ini.WriteInteger(QStringLiteral("RepManag"), QStringLiteral("Top"), screen_.height() + 50);
    ini.WriteInteger(QStringLiteral("RepManag"), QStringLiteral("Width"), 20);
    // The old manager goes so the next Manager() builds one that reads these values.
    manager_.reset();
    place = Manager().geometry();
    EXPECT_EQ(place.right(), screen_.right());
    // The top is 153 unless that would put the bottom edge past the screen, in which case the
    // window ends at the screen's bottom.
    EXPECT_EQ(place.top(), std::min(153, screen_.bottom() - place.height() + 1));
    // A stored width of 20 comes back as 100.
    EXPECT_EQ(place.width(), 100);
    EXPECT_FALSE(Manager().isVisible());
}

}  // namespace
}  // namespace lum::test
