// What every test program does before its first test: reads its command
// line (a child process of a test, or the tests), and uses private per-user
// folders, so no test ever reads or writes the real user's settings, and no
// display needed.
#pragma once

#include "tests/support/test_support.h"

#include <QTemporaryDir>

namespace lum::test {

// The child process the command line starts, or null when it runs the
// tests: then the test framework has taken its flags and the program has
// its test that every parameterised case has a readable name.
TChildMain BeginTestProgram(int& argc, char** argv);

// Points the per-user folders and TMPDIR into home; false when home is unusable.
bool UsePrivateUserFolders(const QTemporaryDir& home);

}  // namespace lum::test
