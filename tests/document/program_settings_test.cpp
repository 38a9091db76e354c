/*
 * Checks a freshly built TProgramSettings against its expected defaults, shows that the run
 * settings and the default report extension accessors read and write the same object that
 * ProgramSettings() returns, and checks how DefCharSetValue turns the stored identifier into a
 * character-set value. The second test changes that shared object, so it copies it first and
 * writes the copy back at the end, leaving the original values for later tests.
 */
#include "document/file_kinds.h"
#include "document/program_settings.h"
#include "document/report_run.h"
#include "framework/core/colors.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// The defaults are what a user without a stored configuration gets.
TEST(ProgramSettings, DefaultsAreTheConfigurationsDefaults)
{
    const TProgramSettings s;
    EXPECT_FALSE(s.autoHide);
    EXPECT_TRUE(s.keepInParent);
    EXPECT_FALSE(s.gridOn);
    EXPECT_EQ(s.gridX, 10);
    EXPECT_EQ(s.gridY, 10);
    EXPECT_EQ(s.vclTop, 0);
    EXPECT_EQ(s.vclLeft, 200);
    EXPECT_EQ(s.editTop, 54);
    EXPECT_EQ(s.editLeft, 0);
    EXPECT_FALSE(s.showBandNames);
    EXPECT_FALSE(s.run.setUpPreview);
    EXPECT_TRUE(s.run.setupPrint);
    EXPECT_TRUE(s.saveDir.isEmpty());
    EXPECT_TRUE(s.openDir.isEmpty());
    EXPECT_EQ(s.defCharSet, QStringLiteral("DEFAULT_CHARSET"));
    EXPECT_TRUE(s.language.isEmpty());
    EXPECT_TRUE(s.speedHints);
    EXPECT_TRUE(s.shortCuts);
    EXPECT_TRUE(s.vclShowHint);
    EXPECT_EQ(s.defaultReportExt, QStringLiteral("LMR"));
}

// The run road and the file dialogs read the same values the configuration holds.
TEST(ProgramSettings, RunSettingsAndReportExtensionHaveOneHome)
{
    // A copy by value, so the assignment at the end restores the global settings after the writes
    // below change them through three different accessors.
    const TProgramSettings saved = ProgramSettings();
    ReportRunSettings().setUpPreview = true;
    EXPECT_TRUE(ProgramSettings().run.setUpPreview);
    SetDefaultReportExt(QStringLiteral("LMT"));
    EXPECT_EQ(ProgramSettings().defaultReportExt, QStringLiteral("LMT"));
    ProgramSettings().defaultReportExt = QStringLiteral("LMR");
    EXPECT_EQ(DefaultReportExt(), QStringLiteral("LMR"));
    ProgramSettings() = saved;
}

TEST(ProgramSettings, DefCharSetValueKnowsTheIdentifiersAndFallsBackToDefault)
{
    // Each row pairs a stored identifier with the value DefCharSetValue must give for it.
    struct Case {
        const char* ident;
        int value;
    } cases[] = {
        {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
        {"ansi_charset", ANSI_CHARSET},       {"", DEFAULT_CHARSET},
        {"KLINGON_CHARSET", DEFAULT_CHARSET},
    };
    // The rows show that identifiers match without regard to case ("ansi_charset" gives
    // ANSI_CHARSET), and that an empty or unknown identifier falls back to DEFAULT_CHARSET instead
    // of failing.
    for (const Case& c : cases) {
        TProgramSettings s;
        s.defCharSet = QString::fromLatin1(c.ident);
        // Streaming the identifier names the failing row, since every row uses the same assertion.
        EXPECT_EQ(DefCharSetValue(s), c.value) << c.ident;
    }
}

}  // namespace
}  // namespace lum
