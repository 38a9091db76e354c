// The SQL highlighter of the query editors. Its one construct that spans
// lines is the block comment: range 1 inside one, 2 elsewhere.
#pragma once

#include "codeedit/highlighter.h"

namespace lum {

class TwmSQLSyn : public TceCustomHighLighter {
    LUM_OBJECT(TwmSQLSyn, TceCustomHighLighter)
public:
    // Token kinds, numbered as stored.
    enum TtkTokenKind : int { tkComment, tkIdentifier, tkKey, tkNull, tkNumber, tkString, tkSymbol, tkUnknown };
    static constexpr TceRange rsComment = 1;
    static constexpr TceRange rsUnknown = 2;

    explicit TwmSQLSyn(TComponent* owner);

    void GetIdentChars(TceIdentChars& chars) const override;
    TceHighLightAttributes* GetDefaultAttribute(int index) const override;
    TceHighlighterCapabilities GetCapabilities() const override;
    QString GetLanguageName() const override;
    void NextAndReport() override;
    bool GetEol() const override { return tokenId_ == tkNull; }
    TceRange GetRange() const override { return range_; }
    QString GetToken() const override;
    TceHighLightAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return tokenId_; }
    int GetTokenPos() const override { return tokenPos_; }
    void Next() override;
    void SetLine(const QString& line, int lineNumber) override;
    void ScanLine(const QString& line, int lineNumber) override;
    void SetRange(TceRange value) override { range_ = value; }
    void ResetRange() override { range_ = rsUnknown; }
    // The named settings under the user settings key; using one loads all
    // six styles from it, or none when any is missing.
    bool UseUserSettings(int settingIndex) override;
    void EnumUserSettings(TStrings& settings) override;

    static QString UserSettingsKey();
    static bool IsKeyword(const QString& word);

    TceHighLightAttributes* CommentAttri() const { return commentAttri_; }
    void SetCommentAttri(TceHighLightAttributes* v) { commentAttri_->Assign(v); }
    TceHighLightAttributes* IdentifierAttri() const { return identifierAttri_; }
    void SetIdentifierAttri(TceHighLightAttributes* v) { identifierAttri_->Assign(v); }
    TceHighLightAttributes* KeyAttri() const { return keyAttri_; }
    void SetKeyAttri(TceHighLightAttributes* v) { keyAttri_->Assign(v); }
    TceHighLightAttributes* NumberAttri() const { return numberAttri_; }
    void SetNumberAttri(TceHighLightAttributes* v) { numberAttri_->Assign(v); }
    TceHighLightAttributes* StringAttri() const { return stringAttri_; }
    void SetStringAttri(TceHighLightAttributes* v) { stringAttri_->Assign(v); }
    TceHighLightAttributes* SymbolAttri() const { return symbolAttri_; }
    void SetSymbolAttri(TceHighLightAttributes* v) { symbolAttri_->Assign(v); }

private:
    void ScanToken();
    void ScanBlockComment();

    QString line_;
    const char16_t* text_ = nullptr;
    int length_ = 0;
    int run_ = 0;
    int tokenPos_ = 0;
    TtkTokenKind tokenId_ = tkNull;
    TceRange range_ = rsUnknown;

    TceHighLightAttributes* commentAttri_;
    TceHighLightAttributes* identifierAttri_;
    TceHighLightAttributes* keyAttri_;
    TceHighLightAttributes* numberAttri_;
    TceHighLightAttributes* stringAttri_;
    TceHighLightAttributes* symbolAttri_;
};

}  // namespace lum
