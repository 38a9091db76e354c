// The highlighter framework: a highlighter splits one line into tokens and
// gives each token a style; the editor carries the range state from the end
// of one line to the start of the next. Styles are kept by name in a sorted
// list and can be saved to and loaded from the settings store.
#pragma once

#include "codeedit/method_chain.h"
#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/system/registry.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace lum {

class TStringList;
class TStrings;

// The range state a highlighter carries across lines; opaque to the editor.
using TceRange = int32_t;

// Characters 0..255 that may form a word.
using TceIdentChars = std::bitset<256>;

LUM_ENUM(TceHighlighterCapability, hcUserSettings, hcRegistry, hcLanguage)
using TceHighlighterCapabilities = TSet<TceHighlighterCapability>;

// One token style. Its colours are clNone until set: the editor's own
// colours apply then.
class TceHighLightAttributes : public TPersistent {
    LUM_OBJECT(TceHighLightAttributes, TPersistent)
public:
    explicit TceHighLightAttributes(const QString& name = QString());

    const QString& Name() const { return name_; }
    TColor Background() const { return background_; }
    void SetBackground(TColor value);
    TColor Foreground() const { return foreground_; }
    void SetForeground(TColor value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);

    // Copies name, colours and style; the change handler fires once when any
    // of them differed.
    void Assign(const TPersistent* source) override;

    // Reads "Background", "Foreground" and "Style" of the open key, each
    // only when present. False when a present value is not a number.
    bool LoadFromRegistry(const TRegistry& reg);
    // Writes the three values to the open key (the style as bits 1 bold,
    // 2 italic, 4 underline, 8 strike-out).
    void SaveToRegistry(TRegistry& reg) const;

    // Installed by the owning highlighter.
    TNotifyEvent OnChange;

private:
    void Changed();

    QString name_;
    TColor background_ = clNone;
    TColor foreground_ = clNone;
    TFontStyles style_;
};

// What a highlighter reports of each token when OnToken is set.
using TceTokenEvent = TEvent<void(TObject* sender, const QString& token, TceHighLightAttributes* style, int kind)>;

class TceCustomHighLighter : public TComponent {
    LUM_OBJECT(TceCustomHighLighter, TComponent)
public:
    explicit TceCustomHighLighter(TComponent* owner);
    ~TceCustomHighLighter() override;

    // The operations every highlighter provides, in the order the editor
    // knows them.
    virtual void GetIdentChars(TceIdentChars& chars) const;
    virtual int GetAttribCount() const;
    virtual TceHighLightAttributes* GetAttribute(int index) const;  // nullptr outside the list
    virtual TceHighLightAttributes* GetDefaultAttribute(int index) const = 0;
    virtual QString GetDefaultFilter() const { return defaultFilter_; }
    virtual void SetDefaultFilter(const QString& value);
    virtual TceHighlighterCapabilities GetCapabilities() const;
    virtual QString GetLanguageName() const;
    virtual void NextAndReport() = 0;
    virtual bool GetEol() const = 0;
    virtual TceRange GetRange() const = 0;
    virtual QString GetToken() const = 0;
    virtual TceHighLightAttributes* GetTokenAttribute() const = 0;  // nullptr at the end of the line
    virtual int GetTokenKind() const = 0;
    virtual int GetTokenPos() const = 0;  // from 0
    virtual void Next() = 0;
    // Takes a line, starts at its beginning and scans the first token.
    virtual void SetLine(const QString& line, int lineNumber) = 0;
    // The same, reporting the first token to OnToken.
    virtual void ScanLine(const QString& line, int lineNumber) = 0;
    virtual void SetRange(TceRange value) = 0;
    virtual void ResetRange() = 0;
    virtual bool UseUserSettings(int settingIndex);
    virtual void EnumUserSettings(TStrings& settings);
    // One sub-key per style below key; true when the key opened and every
    // style was read.
    virtual bool LoadFromRegistry(HKEY rootKey, const QString& key);
    virtual bool SaveToRegistry(HKEY rootKey, const QString& key);

    // Scans on until the end of the line.
    void NextToEol();
    // The range at the end of line when it starts in state start.
    TceRange ScanRange(const QString& line, int lineNumber, TceRange start);

    // Editors join to hear of style changes.
    void HookAttrChangeEvent(const TNotifyEvent& event) { attrChangeHooks_.Add(event); }
    void UnhookAttrChangeEvent(const TNotifyEvent& event) { attrChangeHooks_.Remove(event); }

    const TceTokenEvent& GetOnToken() const { return OnToken; }
    void SetOnToken(const TceTokenEvent& event) { OnToken = event; }
    TceTokenEvent OnToken;

protected:
    // The style list takes ownership and its changes reach the hooked
    // editors; a second style of the same name is an EStringListError.
    TceHighLightAttributes* AddAttribute(std::unique_ptr<TceHighLightAttributes> attribute);
    // One handler for every style's change.
    void SetAttributesOnChange(const TNotifyEvent& handler);
    // Called by OnToken-reporting scans.
    void ReportToken();
    // A style changed: every hooked editor hears of it.
    void DefHighlightChange(TObject* sender);

private:
    std::unique_ptr<TStringList> attributes_;
    TceNotifyEventChain attrChangeHooks_;
    QString defaultFilter_;
};

// The highlighter classes the program offers.
class THighlighterList {
public:
    int Count() const { return static_cast<int>(classes_.size()); }
    const TMetaClass* Items(int index) const { return classes_.at(static_cast<size_t>(index)); }
    int IndexOf(const TMetaClass* highlighter) const;
    // Adds a class once.
    void Register(const TMetaClass* highlighter);

private:
    std::vector<const TMetaClass*> classes_;
};

THighlighterList& GetPlaceableHighlighters();
void RegisterPlaceableHighlighter(const TMetaClass* highlighter);

}  // namespace lum
