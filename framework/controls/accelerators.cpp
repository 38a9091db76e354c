/*
 * Reads the ampersand markers in captions: StripAccelChars builds the shown text and the index of
 * the first marked character, and the other two functions use that index to find and compare the
 * accelerator.
 */
#include "framework/controls/accelerators.h"

namespace lum {

QString StripAccelChars(const QString& caption, int* underlined)
{
    QString out;
    out.reserve(caption.size());
    int mark = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        // An "&" consumes the character after it: "a&&b &Cut" shows "a&b Cut" with underlined set
        // to 4.
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != QLatin1Char('&') && mark < 0)
                mark = static_cast<int>(out.size());  // only the first one counts
            out += caption[i];
            continue;
        }
        if (c != QLatin1Char('&'))
            out += c;  // a lone "&" at the end shows nothing
    }
    if (underlined)
        *underlined = mark;
    return out;
}

QChar AccelChar(const QString& caption)
{
    int mark = -1;
    const QString shown = StripAccelChars(caption, &mark);
    return mark >= 0 ? shown[mark] : QChar();
}

bool IsAccel(QChar key, const QString& caption)
{
    const QChar accel = AccelChar(caption);
    // Both sides are upper-cased, so 'c' picks "&Cut"; a null key or a caption without an
    // accelerator never matches.
    return !accel.isNull() && !key.isNull() && accel.toUpper() == key.toUpper();
}

}  // namespace lum
