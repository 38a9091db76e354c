// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace lum::test {

#ifdef LUM_TEST_FIXTURES
// A committed fixture of the calling test program (tests/<folder>/fixtures/).
// Local to each source: a helper compiled into another folder's program
// keeps its own folder.
static inline QString FixturePath(const QString& name) { return QStringLiteral(LUM_TEST_FIXTURES "/") + name; }
#endif

// Whole contents of a file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// A parameterised case's name a person reads, made from a description:
// letters and digits stay, every other run of characters becomes one '_';
// an empty text is "empty".
std::string CaseName(std::string_view text);
std::string CaseName(const char* text);
std::string CaseName(const QString& text);
// Names the cases by one member of the case struct:
// INSTANTIATE_TEST_SUITE_P(Cases, T, ValuesIn(kCases), test::NamedBy(&TCase::why));
template <typename Member>
auto NamedBy(Member member)
{
    return [member](const auto& info) { return CaseName(info.param.*member); };
}

// A part of a test that must run in a process of its own (two processes
// writing one file at once). The test program started with ChildArguments()
// runs it instead of the tests and exits with what it returns; it is not a
// test itself, so a normal run neither lists nor skips it.
using TChildMain = int (*)();
// Registers at start-up: `const bool kRegistered = RegisterChild("name", &Main);`.
bool RegisterChild(const char* name, TChildMain main);
// The arguments that start the test program as the named child.
QStringList ChildArguments(const char* name);
// The child the arguments start (one that reports an error for a name this
// program lacks), or null when they start the tests.
TChildMain ChildOf(int argc, char** argv);

}  // namespace lum::test
