// Reads barcodes back from images with zbarimg (package zbar-tools), an
// independent decoder of Code 39, Interleaved 2 of 5, EAN-13 and EAN-8.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace lum::test {

// Whether zbarimg can be started; tests skip with a message when not.
bool BarcodeReaderAvailable();
// Every symbol found in the image file as "TYPE:data" (e.g. "EAN-13:...",
// "CODE-39:12", "I2/5:0123"), sorted; none when zbarimg could not run.
std::optional<QStringList> ReadBarcodes(const QString& imagePath);
// The same for an image in memory.
std::optional<QStringList> ReadBarcodes(const QImage& image);

}  // namespace lum::test
