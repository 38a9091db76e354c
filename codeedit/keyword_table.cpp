/*
 * Builds buckets of key words indexed by their letter-value sum, then answers look-ups by summing
 * the identifier run at the scan position and comparing only against the words in that one bucket.
 */
#include "codeedit/keyword_table.h"

namespace lum {

// There are maxHash + 1 buckets. A word whose sum exceeds maxHash is dropped and not counted: "IF"
// sums 9 + 6 = 15 and goes to bucket 15.
TceKeywordTable::TceKeywordTable(int maxHash, std::initializer_list<const char*> words)
    : byHash_(static_cast<size_t>(maxHash) + 1)
{
    for (const char* word : words) {
        const QString text = QLatin1String(word);
        int hash = 0;
        for (QChar c : text)
            hash += LetterValue(c.unicode());
        if (hash <= maxHash) {
            byHash_[static_cast<size_t>(hash)].push_back(text);
            ++count_;
        }
    }
}

bool TceKeywordTable::Match(const char16_t* word, const char16_t* end, int& length) const
{
    // Past the limit the sum is no longer needed, only the length.
    const int limit = static_cast<int>(byHash_.size());
    int hash = 0;
    const char16_t* p = word;
    // The run's length is always measured in full, but summing stops once the limit is reached, so
    // a long run cannot overflow the sum.
    for (; p < end && IsIdentChar(*p); ++p)
        if (hash < limit)
            hash += LetterValue(*p);
    length = static_cast<int>(p - word);
    if (hash >= limit)
        return false;
    for (const QString& key : byHash_[static_cast<size_t>(hash)]) {
        if (key.size() != length)
            continue;
        bool same = true;
        for (int i = 0; same && i < length; ++i)
            same = LetterValue(key[i].unicode()) == LetterValue(word[i]);
        if (same)
            return true;
    }
    return false;
}

}  // namespace lum
