/*
 * Reads fixture bytes, turns free text into case names that a gtest name can hold, and keeps a
 * process-wide table of child entry points that a test program can be restarted into. A test
 * registers a child by name with RegisterChild during static initialisation and starts the program
 * with ChildArguments. The new process's main then asks ChildOf which function to run, before any
 * tests are set up.
 */
#include "tests/support/test_support.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace lum::test {

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs of other characters collapse to one '_', and leading or trailing runs are dropped: "a - b!"
// gives "a_b".
std::string CaseName(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? std::string("empty") : name;
}

std::string CaseName(const char* text) { return CaseName(std::string_view(text ? text : "")); }

std::string CaseName(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return CaseName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

namespace {

constexpr const char* kChildSwitch = "--lum-child";

// A function-local static is built on first use, so registrations from other sources' static
// initialisers always find it constructed.
std::map<std::string, TChildMain>& Children()
{
    static std::map<std::string, TChildMain> children;
    return children;
}

}  // namespace

bool RegisterChild(const char* name, TChildMain main) { return Children().emplace(name, main).second; }

QStringList ChildArguments(const char* name) { return {QString::fromLatin1(kChildSwitch), QString::fromUtf8(name)}; }

// The switch must be the first argument and the child's name the second; any other command line
// runs the tests.
TChildMain ChildOf(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], kChildSwitch) != 0)
        return nullptr;
    const auto found = Children().find(argv[2]);
    if (found != Children().end())
        return found->second;
    // A child this program does not have: never run the tests in its place.
    return [] {
        std::fprintf(stderr, "no such child process in this test program\n");
        return 2;
    };
}

}  // namespace lum::test
