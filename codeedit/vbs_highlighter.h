// The VBScript highlighter of the script editor. No construct spans lines,
// so its range state is always 1.
#pragma once

#include "codeedit/line_highlighter.h"

namespace lum {

// Highlights one line at a time with no state carried between lines: the range is the fixed
// rsUnknown and SetRange and ResetRange ignore what they get.
class TlbVbsSyn : public TceLineHighLighter {
    LUM_OBJECT(TlbVbsSyn, TceLineHighLighter)
public:
    // Token kinds, numbered as stored.
    enum TtkTokenKind : int {
        // The enumerators take their values from their order, tkComment 0 through tkUnknown 8, so
        // inserting or moving one shifts every later kind that GetTokenKind reports.
        tkComment,
        tkIdentifier,
        tkKey,
        tkNull,
        tkNumber,
        tkSpace,
        tkString,
        tkSymbol,
        tkUnknown
    };
    // The only range value GetRange ever returns, so a line scans the same whatever the line
    // before held.
    static constexpr TceRange rsUnknown = 1;

    explicit TlbVbsSyn(TComponent* owner);

    TceHighLightAttributes* GetDefaultAttribute(int index) const override;
    TceHighlighterCapabilities GetCapabilities() const override;
    QString GetLanguageName() const override;
    // End of line is reached once ScanToken has set tkNull; tokenId_ also starts as tkNull before
    // any scan.
    bool GetEol() const override { return tokenId_ == tkNull; }
    TceRange GetRange() const override { return rsUnknown; }
    TceHighLightAttributes* GetTokenAttribute() const override;
    int GetTokenKind() const override { return tokenId_; }
    void SetRange(TceRange) override {}
    void ResetRange() override {}

    // Whether word (its whole identifier run) is a key word.
    static bool IsKeyword(const QString& word);

    TceHighLightAttributes* CommentAttri() const { return commentAttri_; }
    // Each setter copies into the attribute object already held through Assign, so the stored
    // pointer never changes and the argument is not kept.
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

protected:
    void ScanToken() override;

private:
    // Kind of the token ScanToken last found; read by GetEol and GetTokenKind.
    TtkTokenKind tokenId_ = tkNull;

    // One attribute object per token kind that has a getter; the setters copy into these rather
    // than replacing them.
    TceHighLightAttributes* commentAttri_;
    TceHighLightAttributes* identifierAttri_;
    TceHighLightAttributes* keyAttri_;
    TceHighLightAttributes* numberAttri_;
    TceHighLightAttributes* spaceAttri_;
    TceHighLightAttributes* stringAttri_;
    TceHighLightAttributes* symbolAttri_;
};

}  // namespace lum
