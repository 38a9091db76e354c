// Captions with accelerators: "&Name" shows N underlined and Alt+N picks the
// control; "&&" is a plain "&".
#pragma once

#include <QChar>
#include <QString>

namespace lum {

// The caption as it shows; underlined is set to the index (in the result)
// of the accelerator character, -1 when there is none.
QString StripAccelChars(const QString& caption, int* underlined = nullptr);
// The accelerator character; null when the caption has none.
QChar AccelChar(const QString& caption);
// Whether key picks this caption (without regard to case).
bool IsAccel(QChar key, const QString& caption);

}  // namespace lum
