// The SQL highlighter of the query editors. Its one construct that spans
// lines is the block comment: range 1 inside one, 2 elsewhere.
#pragma once

#include "codeedit/line_highlighter.h"

namespace lum {

// SQL line highlighter whose state is split in two: tokenId_ holds the kind of the last scanned
// token and is read by GetEol, GetTokenKind and GetTokenAttribute, while range_ is what GetRange,
// SetRange and ResetRange expose, so a line can start in the state the previous one ended in.
class TwmSQLSyn : public TceLineHighLighter {
    LUM_OBJECT(TwmSQLSyn, TceLineHighLighter)
public:
    // Token kinds, numbered as stored.
    enum TtkTokenKind : int { tkComment, tkIdentifier, tkKey, tkNull, tkNumber, tkString, tkSymbol, tkUnknown };
    static constexpr TceRange rsComment = 1;
    static constexpr TceRange rsUnknown = 2;

    explicit TwmSQLSyn(TComponent* owner);

    TceHighLightAttributes* GetDefaultAttribute(int index) const override;
    TceHighlighterCapabilities GetCapabilities() const override;
    QString GetLanguageName() const override;
    // Also true before any scan, since tokenId_ starts as tkNull.
    bool GetEol() const override { return tokenId_ == tkNull; }
    TceRange GetRange() const override { return range_; }
    TceHighLightAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return tokenId_; }
    void SetRange(TceRange value) override { range_ = value; }
    // Back to rsUnknown, the value range_ also starts with, meaning outside any block comment.
    void ResetRange() override { range_ = rsUnknown; }
    // The named settings under the user settings key; using one loads all
    // six styles from it, or none when any is missing.
    bool UseUserSettings(int settingIndex) override;
    void EnumUserSettings(TStrings& settings) override;

    static QString UserSettingsKey();
    static bool IsKeyword(const QString& word);

    TceHighLightAttributes* CommentAttri() const { return commentAttri_; }
    // Each setter copies the given attributes into the existing object with Assign instead of
    // replacing the pointer, so a pointer from the matching getter keeps pointing at the same
    // object.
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

protected:
    void ScanToken() override;

private:
    void ScanNormal();
    void ScanBlockComment();

    // tokenId_ and range_ are the only scanning state; ScanNormal and ScanBlockComment both work
    // through them.
    TtkTokenKind tokenId_ = tkNull;
    TceRange range_ = rsUnknown;

    // The six style objects that UseUserSettings loads together; each has a getter and an
    // Assign-based setter above.
    TceHighLightAttributes* commentAttri_;
    TceHighLightAttributes* identifierAttri_;
    TceHighLightAttributes* keyAttri_;
    TceHighLightAttributes* numberAttri_;
    TceHighLightAttributes* stringAttri_;
    TceHighLightAttributes* symbolAttri_;
};

}  // namespace lum
