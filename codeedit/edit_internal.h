// Small text helpers shared by the editor's source files: splitting at line
// breaks, trimming, blanks, and a scope that groups the line-list changes
// of one edit under the paint lock.
#pragma once

#include "codeedit/custom_edit.h"

#include <QString>
#include <QStringList>

namespace lum::ce {

inline const QString kCRLF = QStringLiteral("\r\n");

// Pieces of text between line breaks (CR, LF or CR LF): one more piece than
// breaks.
inline QStringList SplitAtLineBreaks(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            pieces << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

inline QString TrimRight(QString s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    s.truncate(end);
    return s;
}

inline QString Blanks(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

inline int Length(const QString& s) { return static_cast<int>(s.size()); }

// The earlier of two points: the smaller line, then the smaller column.
inline bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

// Locks painting and groups the line-list changes for a scope.
class TEditScope {
public:
    TEditScope(TceCustomEdit& edit, TceEditList& lines) : edit_(edit), lines_(lines)
    {
        edit_.IncPaintLock();
        lines_.BeginUpdate();
    }
    ~TEditScope()
    {
        lines_.EndUpdate();
        edit_.DecPaintLock();
    }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

private:
    TceCustomEdit& edit_;
    TceEditList& lines_;
};

}  // namespace lum::ce
