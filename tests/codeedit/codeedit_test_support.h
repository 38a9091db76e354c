// Helpers of the code editor tests: a line scanned into (kind, text) tokens,
// and an editor measured in fixed 8 x 16 cells.
#pragma once

#include "codeedit/custom_edit.h"
#include "codeedit/highlighter.h"

#include <QString>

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

}  // namespace lum::test
