// What the two language highlighters share: the line being scanned, the
// scan position and the current token's start, words of letters, digits and
// "_", and the styles they create. Each language scans its own tokens.
#pragma once

#include "codeedit/highlighter.h"

namespace lum {

class TceLineHighLighter : public TceCustomHighLighter {
    LUM_OBJECT(TceLineHighLighter, TceCustomHighLighter)
public:
    using TceCustomHighLighter::TceCustomHighLighter;

    void GetIdentChars(TceIdentChars& chars) const override;
    void NextAndReport() override;
    QString GetToken() const override;
    int GetTokenPos() const override { return tokenPos_; }
    void Next() override;
    void SetLine(const QString& line, int lineNumber) override;
    void ScanLine(const QString& line, int lineNumber) override;

protected:
    // Scans one token from run_ on; run_ ends after it.
    virtual void ScanToken() = 0;

    // A new style of the language, added to the style list.
    TceHighLightAttributes* AddStyle(const char* name, TFontStyles style = {});
    // Control characters and the blank, but not line feed or carriage
    // return: together they make one white-space token.
    static bool IsSpaceRunChar(char16_t c) { return c >= 1 && c <= 32 && c != 10 && c != 13; }
    char16_t At(int index) const { return index < length_ ? text_[index] : char16_t(0); }

    QString line_;
    const char16_t* text_ = nullptr;
    int length_ = 0;
    int run_ = 0;
    int tokenPos_ = 0;

private:
    void Start(const QString& line);
};

}  // namespace lum
