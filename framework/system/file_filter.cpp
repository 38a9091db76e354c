/*
 * Turns "description|patterns|..." filter strings into description and pattern lists, then into Qt
 * name filters whose patterns match both letter cases. ParseFileFilter is the one parser;
 * QtNameFilters and ClampFilterIndex both count from its result, so they agree on the number of
 * filters. ApplyDefaultExt works alone, adding an extension to a chosen file name.
 */
#include "framework/system/file_filter.h"

#include "framework/system/paths.h"

#include <QRegularExpression>

namespace lum {

QList<TFileFilter> ParseFileFilter(const QString& filter)
{
    QList<TFileFilter> filters;
    if (filter.trimmed().isEmpty())
        return filters;
    const QStringList parts = filter.split(u'|');
    // Parts are taken in pairs, and an odd last part becomes a description with "*". Example:
    // "Text|*.txt|All" gives ("Text", "*.txt") and ("All", "*").
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        TFileFilter f;
        f.description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        // Semicolons and whitespace mix freely, so "*.a; *.b" gives "*.a" and "*.b".
        for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
            f.patterns << p;
        if (f.patterns.isEmpty())
            f.patterns << QStringLiteral("*");
        filters << f;
    }
    return filters;
}

QStringList CaseVariants(const QStringList& patterns)
{
    QStringList out;
    for (const QString& p : patterns)
        for (const QString& v : {p, p.toLower(), p.toUpper()})
            if (!out.contains(v))
                out << v;
    return out;
}

QStringList QtNameFilters(const QString& filter)
{
    // Descriptions often name their patterns already ("Text (*.TXT)"); the
    // dialog shows the patterns it matches once, after the description.
    static const QRegularExpression namedPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    QStringList out;
    for (const TFileFilter& f : ParseFileFilter(filter)) {
        const QString patterns = CaseVariants(f.patterns).join(u' ');
        QString description = f.description;
        // "Text (*.TXT)" loses its trailing group and becomes "Text (*.TXT *.txt)". A description
        // that is only such a group becomes empty, so the patterns alone are shown.
        description.remove(namedPatterns);
        out << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + u')');
    }
    return out;
}

int ClampFilterIndex(int index, const QString& filter)
{
    const int count = static_cast<int>(ParseFileFilter(filter).size());
    // Index 0, a negative index or an empty filter gives 1. Index 5 with three filters gives 3.
    if (count == 0 || index < 1)
        return 1;
    return index > count ? count : index;
}

QString ApplyDefaultExt(const QString& fileName, const QString& defaultExt)
{
    QString ext = defaultExt.trimmed();
    // ".txt", "..txt" and "txt" all become "txt".
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    // Example: "report" with ".pdf" gives "report.pdf". A name that ExtractFileExt finds an
    // extension in stays as it is.
    if (fileName.isEmpty() || ext.isEmpty() || !ExtractFileExt(fileName).isEmpty())
        return fileName;
    return fileName + u'.' + ext;
}

}  // namespace lum
