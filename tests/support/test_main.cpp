// Entry of a headless test program: a QGuiApplication, so nothing it tests
// can reach for a widget. Started as a child process of a test, it runs that
// child instead of the tests.
#include "tests/support/test_environment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const lum::test::TChildMain child = lum::test::BeginTestProgram(argc, argv);
    QTemporaryDir home;
    if (!lum::test::UsePrivateUserFolders(home))
        return 2;
    QGuiApplication app(argc, argv);
    return child ? child() : RUN_ALL_TESTS();
}
