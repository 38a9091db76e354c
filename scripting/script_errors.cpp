/*
 * Builds the texts shown for script errors and for the two named-item exceptions, and picks out
 * the script line an error points at.
 */
#include "scripting/script_errors.h"

namespace lum {

// The line is widened to 64 bits before one is added, so the largest int line shows as 2147483648
// instead of overflowing.
QString ScriptErrorMessage(const TQRScriptError& error)
{
    // One pass over the template, so a '%' in the texts stays as it is.
    return QStringLiteral("Script Error\r\n%1\r\nAt line %2\r\n%3")
        .arg(error.description, QString::number(static_cast<int64_t>(error.line) + 1), error.lineText);
}

QString ScriptLine(const QString& text, int line)
{
    if (line < 0)
        return {};
    int current = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        const QChar c = end ? QChar() : text[i];
        if (!end && c != u'\r' && c != u'\n')
            continue;
        if (current == line)
            return text.mid(start, i - start);
        if (end)
            break;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++current;
        start = i + 1;
    }
    return {};
}

QString DuplicateDispatchMessage(const QString& name)
{
    return QStringLiteral("A Dispatch object with the same name  : %1 is already installed.").arg(name);
}

QString DispatchNotFoundMessage(const QString& name)
{
    return QStringLiteral("The requested object is not found : %1").arg(name);
}

}  // namespace lum
