// Helpers of the code editor tests: a line scanned into (kind, text) tokens,
// and an editor measured in fixed 8 x 16 cells.
#pragma once

#include "codeedit/custom_edit.h"
#include "codeedit/highlighter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace lum::test {

struct TToken {
    int kind;
    QString text;
    friend bool operator==(const TToken&, const TToken&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TToken& t)
    {
        return os << "(" << t.kind << ", \"" << t.text.toStdString() << "\")";
    }
};
using TTokens = std::vector<TToken>;

// Every token of line, scanned from range start; the range at its end.
inline TTokens ScanTokens(TceCustomHighLighter& hl, const QString& line, TceRange start, TceRange* end = nullptr)
{
    TTokens tokens;
    hl.SetRange(start);
    hl.SetLine(line, 0);
    while (!hl.GetEol()) {
        tokens.push_back({hl.GetTokenKind(), hl.GetToken()});
        hl.Next();
    }
    if (end)
        *end = hl.GetRange();
    return tokens;
}

// An editor of 200 x 150 pixels in 8 x 16 cells: 9 lines of 21 characters
// beside the 30-pixel gutter.
inline TOwned<TceCustomEdit> NewEditor()
{
    TOwned<TceCustomEdit> edit(new TceCustomEdit(nullptr));
    edit->SetCellMetrics(std::make_shared<TceFixedCellMetrics>(8, 16));
    return edit;
}

// An editor holding text (lines separated by "\n") with the caret at
// caret and, when begin differs from end, that selection.
inline TOwned<TceCustomEdit> EditorWith(const QString& text, TPoint caret, TPoint begin = {}, TPoint end = {})
{
    TOwned<TceCustomEdit> edit = NewEditor();
    edit->SetText(text);
    edit->SetCaretXY(caret);
    edit->SetBlockBegin(begin == end ? edit->CaretXY() : begin);
    if (begin != end)
        edit->SetBlockEnd(end);
    return edit;
}

inline QStringList LinesOf(const TceCustomEdit& edit) { return edit.Lines()->ToStringList(); }

// The reasons a list holds, oldest first.
inline std::vector<int> Reasons(const TUndoList& list)
{
    std::vector<int> reasons;
    for (int i = list.Count() - 1; i >= 0; --i)
        reasons.push_back(list.Peek(i).reason);
    return reasons;
}

// A command with its character, as rows of tests list them.
struct TStep {
    TceEditorCommand command;
    char16_t ch = 0;
};
using TSteps = std::vector<TStep>;

inline TSteps Cmd(TceEditorCommand c) { return {{c}}; }
inline TSteps Type(const char* text)
{
    TSteps steps;
    for (const char* p = text; *p; ++p)
        steps.push_back({ecChar, static_cast<char16_t>(*p)});
    return steps;
}
inline TSteps operator+(TSteps a, const TSteps& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline void RunSteps(TceCustomEdit& edit, const TSteps& steps)
{
    for (const TStep& s : steps)
        edit.CommandProcessor(s.command, QChar(s.ch), nullptr);
}

// Lines written "a|b|c" in tables.
inline QStringList Split(const char* lines) { return QString::fromUtf8(lines).split(QLatin1Char('|')); }
inline QString Text(const char* lines) { return Split(lines).join(QLatin1Char('\n')); }

}  // namespace lum::test

namespace lum {
inline std::ostream& operator<<(std::ostream& os, TPoint p) { return os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace lum

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        if (c >= 0x20 && c < 0x7F)
            *os << c;
        else
            *os << "\\x"
                << "0123456789abcdef"[(c >> 4) & 0xF] << "0123456789abcdef"[c & 0xF];
    }
    *os << '"';
}
