// The search object every editor carries: whole-word tests over the
// system's idea of letters and digits, with a lower-case table for
// case-blind matching. The editor itself runs no search.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace lum {

class TceEditSearch {
public:
    TceEditSearch() = default;
    virtual ~TceEditSearch() = default;
    TceEditSearch(const TceEditSearch&) = delete;
    TceEditSearch& operator=(const TceEditSearch&) = delete;

    // Whether the match of length characters at start in text stands alone:
    // the character before it and the one after it (where there are such)
    // are delimiters.
    virtual bool IsWholeWord(const QString& text, int start, int length) const;

    // The character in lower case, and whether it separates words (it is
    // not a letter or digit). Codes below 256 come from two tables built once.
    static QChar LowerCase(QChar c);
    static bool IsDelimiter(QChar c);

    // Start positions of the matches a search found.
    std::vector<int>& Results() { return results_; }

private:
    std::vector<int> results_;
};

}  // namespace lum
