#include "tests/support/barcode_reader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace lum::test {

bool BarcodeReaderAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

std::optional<QStringList> ReadBarcodes(const QString& imagePath)
{
    if (!BarcodeReaderAvailable())
        return std::nullopt;
    QProcess zbar;
    // Short Interleaved 2 of 5 symbols too (the reader's default minimum is
    // six digits).
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("-Si25.min-length=2"), imagePath});
    if (!zbar.waitForFinished(-1) || zbar.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // Exit status 4 means no symbol was found: an empty answer.
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.sort();
    return found;
}

std::optional<QStringList> ReadBarcodes(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("barcode.png"));
    if (!dir.isValid() || !image.save(path))
        return std::nullopt;
    return ReadBarcodes(path);
}

}  // namespace lum::test
