// Key-word look-up of the language highlighters: a word's hash is the sum of
// its letter values (A or a = 1 ... Z or z = 26, "_" = 31, digits 0), and a
// word is a key word when a key word of that hash has its length and the same
// letter value at every position, so case does not matter. Key words whose
// hash lies above the table's limit can never match.
#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

namespace lum {

class TceKeywordTable {
public:
    TceKeywordTable(int maxHash, std::initializer_list<const char*> words);

    // Letters, digits and "_" (characters above 255 are none of them).
    static bool IsIdentChar(char16_t c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    }
    static int LetterValue(char16_t c)
    {
        if (c >= u'a' && c <= u'z')
            return c - u'a' + 1;
        if (c >= u'A' && c <= u'Z')
            return c - u'A' + 1;
        return c == u'_' ? 31 : 0;
    }

    // The length of the identifier run at word (up to end), and whether it is
    // a key word.
    bool Match(const char16_t* word, const char16_t* end, int& length) const;
    // The number of key words the table can find.
    int Count() const { return count_; }
    int MaxHash() const { return static_cast<int>(byHash_.size()) - 1; }

private:
    std::vector<std::vector<QString>> byHash_;
    int count_ = 0;
};

}  // namespace lum
