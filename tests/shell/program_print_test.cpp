// The program run from the command line without a display, as a script or a
// desktop action runs it: a print writes the PDF and says where it went.
#include "framework/data/session.h"
#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(ProgramPrint, SaysOnStandardOutputWhereThePdfWent)
{
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database is not built (sqlite3 missing)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LUM_PROGRAM),
                  {QStringLiteral(LUM_SOURCE_DIR "/samples/customer_list.LMT"), QStringLiteral("/PRINT")});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    ASSERT_EQ(program.exitCode(), 0) << err.toStdString();

    const QString pdf = home.filePath(QStringLiteral("data/qrlumeno/printed/Customer list.pdf"));
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), QStringLiteral("Printed to ") + pdf + '\n');
    EXPECT_TRUE(test::ReadFileBytes(pdf).startsWith("%PDF-"));
    EXPECT_FALSE(err.contains(QStringLiteral("propagateSizeHints"))) << err.toStdString();
}

}  // namespace
}  // namespace lum
