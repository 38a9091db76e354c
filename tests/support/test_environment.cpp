#include "tests/support/test_environment.h"

#include <cstdlib>

namespace lum::test {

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
    return true;
}

}  // namespace lum::test
