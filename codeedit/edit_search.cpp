/*
 * Case folding and word-delimiter tests for the search object. Characters below 256 are looked up
 * in two tables built once on first use, and all others go straight to QChar.
 */
#include "codeedit/edit_search.h"

#include <array>

namespace lum {

namespace {

struct TTables {
    std::array<QChar, 256> lower;
    std::array<bool, 256> delimiter;
    TTables()
    {
        for (int i = 0; i < 256; ++i) {
            const QChar c(static_cast<char16_t>(i));
            lower[static_cast<size_t>(i)] = c.toLower();
            delimiter[static_cast<size_t>(i)] = !c.isLetterOrNumber();
        }
    }
};

const TTables& Tables()
{
    static const TTables tables;
    return tables;
}

}  // namespace

QChar TceEditSearch::LowerCase(QChar c) { return c.unicode() < 256 ? Tables().lower[c.unicode()] : c.toLower(); }

bool TceEditSearch::IsDelimiter(QChar c)
{
    return c.unicode() < 256 ? Tables().delimiter[c.unicode()] : !c.isLetterOrNumber();
}

// A position outside the text counts as a boundary. In "a foo.b", start 2 with length 3 has a
// space before it and '.' after it, so the match is whole.
bool TceEditSearch::IsWholeWord(const QString& text, int start, int length) const
{
    const int before = start - 1;
    const int after = start + length;
    if (before >= 0 && before < text.size() && !IsDelimiter(text[before]))
        return false;
    if (after >= 0 && after < text.size() && !IsDelimiter(text[after]))
        return false;
    return true;
}

}  // namespace lum
