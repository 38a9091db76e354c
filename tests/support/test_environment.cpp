#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace lum::test {

namespace {

// A case name a person reads: more than an index, only the characters a
// test name can hold.
bool ReadableCaseName(const std::string& name)
{
    bool allDigits = true;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
        allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    }
    return !name.empty() && !allDigits;
}

// The names are what the test runner lists: a parameterised case is named
// for what it holds, not numbered and not printed as raw bytes.
class TReadableNamesTest : public ::testing::Test {
public:
    void TestBody() override
    {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const ::testing::TestInfo& info = *suite.GetTestInfo(t);
                if (!info.value_param())
                    continue;
                const std::string name = info.name();
                const std::string caseName = name.substr(name.rfind('/') + 1);
                EXPECT_TRUE(ReadableCaseName(caseName)) << suite.name() << "." << name;
            }
        }
    }
};

}  // namespace

TChildMain BeginTestProgram(int& argc, char** argv)
{
    if (const TChildMain child = ChildOf(argc, argv))
        return child;
    ::testing::InitGoogleTest(&argc, argv);
    // One such test per program, named for the program, so the names stay unique.
    const std::string program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
    ::testing::RegisterTest(program.c_str(), "EveryParameterisedCaseHasAReadableName", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> ::testing::Test* { return new TReadableNamesTest; });
    return nullptr;
}

bool UsePrivateUserFolders(const QTemporaryDir& home)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!home.isValid())
        return false;
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit().constData(), 1);
    setenv("TMPDIR", home.path().toLocal8Bit().constData(), 1);
    // Private to the user, as Qt expects, so it does not warn on every start.
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    return true;
}

}  // namespace lum::test
