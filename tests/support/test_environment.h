// What every test program does before its first test: private per-user
// folders, so no test ever reads or writes the real user's settings, and no
// display needed.
#pragma once

#include <QTemporaryDir>

namespace lum::test {

// Points the per-user folders and TMPDIR into home; false when home is unusable.
bool UsePrivateUserFolders(const QTemporaryDir& home);

}  // namespace lum::test
