// Entry of a test program of window code: a QApplication.
#include "tests/support/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!lum::test::UsePrivateUserFolders(home))
        return 2;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
