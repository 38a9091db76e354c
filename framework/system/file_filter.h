// File dialog filters: the program's "description|*.a;*.b|..." strings in the
// form Qt's dialogs take, with each pattern matching both letter cases (file
// names on Linux are case-sensitive, the program's extensions are not).
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

struct TFileFilter {
    QString description;
    QStringList patterns;  // as written
};

// Pairs of the filter string; a description without patterns gets "*".
QList<TFileFilter> ParseFileFilter(const QString& filter);
// Each pattern as written, in lower case and in upper case, without repeats.
QStringList CaseVariants(const QStringList& patterns);
// Qt name filters: "description (patterns...)"; patterns the description
// itself ends with are not repeated.
QStringList QtNameFilters(const QString& filter);
// The 1-based index clamped to the filters (1 when there are none).
int ClampFilterIndex(int index, const QString& filter);
// The name with ".ext" appended when its last element has no extension.
QString ApplyDefaultExt(const QString& fileName, const QString& defaultExt);

}  // namespace lum
