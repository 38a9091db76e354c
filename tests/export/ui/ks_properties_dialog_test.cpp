// The export settings window on its real widgets: the controls' first
// state, each control writing its setting at once, the filters offered for
// saving, and the navigator boxes under SingleFile.
#include "export/ui/ks_properties_dialog.h"

#include "engine/pages/export_filter.h"
#include "startup/start_up.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Frees the global settings and makes them anew, so each test starts from fresh settings with
// every filter visible.
class KestrinProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpCore();
        FreeKsQRExportSettings();  // a fresh settings object, every filter visible
        KsQRExportSettings();
        window_ = std::make_unique<TfrmKestrinProperties>();
    }
    // The window is destroyed before the settings are replaced. The fresh object that follows
    // keeps this test's edits away from later tests.
    void TearDown() override
    {
        window_.reset();
        FreeKsQRExportSettings();
        KsQRExportSettings();
    }
    // Finds a control by its tab and name; the filter-visibility boxes are looked up with an empty
    // tab name. A missing control or one of another type records a failure and yields null.
    template <class T>
    T* Get(const char* page, const char* name) const
    {
        auto* control = qobject_cast<T*>(window_->Control(QLatin1String(page), QLatin1String(name)));
        EXPECT_NE(control, nullptr) << page << " " << name;
        return control;
    }
    TKsQRExportSettings& Settings() const { return *KsQRExportSettings(); }

    std::unique_ptr<TfrmKestrinProperties> window_;
};

TEST_F(KestrinProperties, PagesAndControlsStartAsTheSettingsStand)
{
    // Eight tabs, in the order listed on the next line.
    ASSERT_EQ(window_->Pages()->count(), 8);
    const QStringList pages{"HTML", "PDF", "RTF", "GIF", "JPEG", "BMP", "EMF", "WMF"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window_->Pages()->tabText(i), pages[i]);
    EXPECT_EQ(window_->windowTitle(),
              QStringLiteral("Kestrin Enhanced Export Filters 1.1 - Properties (listed partially)"));
    // Each row gives a check box and its expected first state. The empty page names the fk boxes
    // that choose which filters are visible.
    struct Check {
        const char* page;
        const char* name;
        bool checked;
    };
    for (const Check& c : {Check{"HTML", "ExportImages", true}, Check{"HTML", "ShowNavigator", true},
                           Check{"HTML", "GraphicNavUseWebdings", false}, Check{"HTML", "SingleFile", false},
                           Check{"PDF", "ExportImages", true}, Check{"RTF", "ExportImages", true},
                           Check{"GIF", "Monochrome", false}, Check{"JPEG", "ProgressiveEncoding", true},
                           Check{"BMP", "Monochrome", false}, Check{"EMF", "FillUnusedArea", true},
                           Check{"WMF", "FillUnusedArea", true}, Check{"", "fkPDF", true}, Check{"", "fkWMF", true}})
        EXPECT_EQ(Get<QCheckBox>(c.page, c.name)->isChecked(), c.checked) << c.page << " " << c.name;
    EXPECT_EQ(Get<QComboBox>("HTML", "ExportImageFormat")->currentText(), QStringLiteral("ifJPG"));
    EXPECT_EQ(Get<QComboBox>("GIF", "PixelFormat")->currentText(), QStringLiteral("pf24bit"));
    QComboBox* pixels = Get<QComboBox>("BMP", "PixelFormat");
    QStringList names;
    for (int i = 0; i < pixels->count(); ++i)
        names << pixels->itemText(i);
    // The BMP pixel-format names are listed in the order shown, which sorts "pf15bit" and
    // "pf16bit" before "pf1bit".
    EXPECT_EQ(names,
              (QStringList{"pf15bit", "pf16bit", "pf1bit", "pf24bit", "pf32bit", "pf4bit", "pf8bit", "pfCustom",
                           "pfDevice"}));
    EXPECT_EQ(Get<QSpinBox>("JPEG", "JPEGQuality")->value(), 100);
    // The window's stored values are in force.
    EXPECT_EQ(Get<QLineEdit>("HTML", "ImageDir")->text(), QStringLiteral("Images"));
    EXPECT_EQ(Settings().HTML()->ImageDir(), QStringLiteral("Images"));
    EXPECT_EQ(Settings().PDF()->Author(), QLatin1String(kKsStoredAuthor));
    EXPECT_EQ(Settings().RTF()->Keywords(), QLatin1String(kKsStoredKeywords));
    // The visible-filter boxes carry their kind.
    EXPECT_EQ(Get<QCheckBox>("", "fkJPEG")->property("tag").toInt(), static_cast<int>(fkJPEG));
}

TEST_F(KestrinProperties, EachControlWritesItsSettingAtOnce)
{
    // Each control writes into the global settings as soon as it changes, with no apply step, and
    // each EXPECT reads the setting right after its change. Turning off image export also disables
    // that tab's image-format combo, and on the HTML tab the image-folder field.
    Get<QCheckBox>("PDF", "ExportImages")->setChecked(false);
    EXPECT_FALSE(Settings().PDF()->ExportImages());
    EXPECT_FALSE(Get<QComboBox>("PDF", "ExportImageFormat")->isEnabled());
    Get<QCheckBox>("HTML", "ExportImages")->setChecked(false);
    EXPECT_FALSE(Get<QLineEdit>("HTML", "ImageDir")->isEnabled());
    // Index 2 of the RTF image-format combo must store ifBMP.
    Get<QComboBox>("RTF", "ExportImageFormat")->setCurrentIndex(2);
    EXPECT_EQ(Settings().RTF()->ExportImageFormat(), ifBMP);
    Get<QSpinBox>("HTML", "JPEGQuality")->setValue(40);
    EXPECT_EQ(Settings().HTML()->JPEGQuality(), 40);
    Get<QSpinBox>("JPEG", "JPEGQuality")->setValue(0);  // below the encoder's range
    // A spin value of 0 is stored as 1.
    EXPECT_EQ(Settings().JPEG()->Quality(), 1);
    Get<QLineEdit>("PDF", "Keywords")->setText(QStringLiteral("sales"));
    EXPECT_EQ(Settings().PDF()->Keywords(), QStringLiteral("sales"));
    Get<QComboBox>("JPEG", "PixelFormat")->setCurrentText(QStringLiteral("pf8bit"));
    EXPECT_EQ(Settings().JPEG()->PixelFormat(), pf8bit);
    Get<QCheckBox>("GIF", "Monochrome")->setChecked(true);
    EXPECT_TRUE(Settings().GIF()->Monochrome());
    Get<QCheckBox>("WMF", "FillUnusedArea")->setChecked(false);
    EXPECT_FALSE(Settings().WMF()->FillUnusedArea());
    // Changing the WMF box must leave the EMF setting of the same name untouched.
    EXPECT_TRUE(Settings().EMF()->FillUnusedArea());
}

TEST_F(KestrinProperties, SingleFileRestsTheNavigatorBoxesAndKeepsTheirValues)
{
    // SingleFile disables the navigator boxes, but their check state and the setting behind them
    // are kept. Clearing SingleFile enables them again.
    QCheckBox* single = Get<QCheckBox>("HTML", "SingleFile");
    single->setChecked(true);
    EXPECT_TRUE(Settings().HTML()->SingleFile());
    for (const char* name : {"ShowNavigator", "GraphicNavUseWebdings"})
        EXPECT_FALSE(Get<QCheckBox>("HTML", name)->isEnabled()) << name;
    EXPECT_TRUE(Get<QCheckBox>("HTML", "ShowNavigator")->isChecked());
    EXPECT_TRUE(Settings().HTML()->ShowNavigator());
    single->setChecked(false);
    EXPECT_TRUE(Get<QCheckBox>("HTML", "ShowNavigator")->isEnabled());
}

TEST_F(KestrinProperties, AHiddenFilterLeavesTheSaveDialogsList)
{
    // A lambda, so each call reads the save-dialog filter string anew after a box changes.
    const auto offered = [] { return QRExportFilterLibrary().GetSaveDialogFilter(); };
    ASSERT_TRUE(offered().contains(QStringLiteral("*.pdf"))) << offered().toStdString();
    // Clearing a visible-filter box removes its pattern from the save-dialog list and its kind
    // from VisibleFilters. Checking it again brings the pattern back.
    Get<QCheckBox>("", "fkPDF")->setChecked(false);
    EXPECT_FALSE(offered().contains(QStringLiteral("*.pdf")));
    EXPECT_FALSE(Settings().VisibleFilters().Contains(fkPDF));
    Get<QCheckBox>("", "fkPDF")->setChecked(true);
    EXPECT_TRUE(offered().contains(QStringLiteral("*.pdf")));
}

}  // namespace
}  // namespace lum
