// The VBScript highlighter of the script editor. No construct spans lines,
// so its range state is always 1.
#pragma once

#include "codeedit/highlighter.h"

namespace lum {

class TlbVbsSyn : public TceCustomHighLighter {
    LUM_OBJECT(TlbVbsSyn, TceCustomHighLighter)
public:
    // Token kinds, numbered as stored.
    enum TtkTokenKind : int { tkComment, tkIdentifier, tkKey, tkNull, tkNumber, tkSpace, tkString, tkSymbol, tkUnknown };
    static constexpr TceRange rsUnknown = 1;

    explicit TlbVbsSyn(TComponent* owner);

    void GetIdentChars(TceIdentChars& chars) const override;
    TceHighLightAttributes* GetDefaultAttribute(int index) const override;
    TceHighlighterCapabilities GetCapabilities() const override;
    QString GetLanguageName() const override;
    void NextAndReport() override;
    bool GetEol() const override { return tokenId_ == tkNull; }
    TceRange GetRange() const override { return rsUnknown; }
    QString GetToken() const override;
    TceHighLightAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return tokenId_; }
    int GetTokenPos() const override { return tokenPos_; }
    void Next() override;
    void SetLine(const QString& line, int lineNumber) override;
    void ScanLine(const QString& line, int lineNumber) override;
    void SetRange(TceRange) override {}
    void ResetRange() override {}

    // Whether word (its whole identifier run) is a key word.
    static bool IsKeyword(const QString& word);

    TceHighLightAttributes* CommentAttri() const { return commentAttri_; }
    void SetCommentAttri(TceHighLightAttributes* v) { commentAttri_->Assign(v); }
    TceHighLightAttributes* IdentifierAttri() const { return identifierAttri_; }
    void SetIdentifierAttri(TceHighLightAttributes* v) { identifierAttri_->Assign(v); }
    TceHighLightAttributes* KeyAttri() const { return keyAttri_; }
    void SetKeyAttri(TceHighLightAttributes* v) { keyAttri_->Assign(v); }
    TceHighLightAttributes* NumberAttri() const { return numberAttri_; }
    void SetNumberAttri(TceHighLightAttributes* v) { numberAttri_->Assign(v); }
    TceHighLightAttributes* SpaceAttri() const { return spaceAttri_; }
    void SetSpaceAttri(TceHighLightAttributes* v) { spaceAttri_->Assign(v); }
    TceHighLightAttributes* StringAttri() const { return stringAttri_; }
    void SetStringAttri(TceHighLightAttributes* v) { stringAttri_->Assign(v); }
    TceHighLightAttributes* SymbolAttri() const { return symbolAttri_; }
    void SetSymbolAttri(TceHighLightAttributes* v) { symbolAttri_->Assign(v); }

private:
    void ScanToken();

    QString line_;
    const char16_t* text_ = nullptr;
    int length_ = 0;
    int run_ = 0;
    int tokenPos_ = 0;
    TtkTokenKind tokenId_ = tkNull;

    TceHighLightAttributes* commentAttri_;
    TceHighLightAttributes* identifierAttri_;
    TceHighLightAttributes* keyAttri_;
    TceHighLightAttributes* numberAttri_;
    TceHighLightAttributes* spaceAttri_;
    TceHighLightAttributes* stringAttri_;
    TceHighLightAttributes* symbolAttri_;
};

}  // namespace lum
