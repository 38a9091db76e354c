// Entry of a headless test program: a QGuiApplication, so nothing it tests
// can reach for a widget.
#include "tests/support/test_environment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!lum::test::UsePrivateUserFolders(home))
        return 2;
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
