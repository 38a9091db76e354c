#include "tests/support/test_support.h"

#include <QFile>

namespace lum::test {

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace lum::test
