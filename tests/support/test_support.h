// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QString>

namespace lum::test {

#ifdef LUM_TEST_FIXTURES
// A committed fixture of the calling test program (tests/<folder>/fixtures/).
// Local to each source: a helper compiled into another folder's program
// keeps its own folder.
static inline QString FixturePath(const QString& name)
{
    return QStringLiteral(LUM_TEST_FIXTURES "/") + name;
}
#endif

// Whole contents of a file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

}  // namespace lum::test
