/*
 * Implements token styles and the base highlighter. A style setter notifies only on a real change,
 * and a style's change travels through OnChange to DefHighlightChange, which fires every hooked
 * editor's handler. AddAttribute hands each style to a sorted, owning name list and installs that
 * handler. Styles are stored one sub-key each through TRegistry, and loading goes on past a
 * damaged value or key. A function-static list collects the highlighter classes that can be
 * placed, without duplicates.
 */
#include "codeedit/highlighter.h"

#include "framework/core/strings.h"

namespace lum {

LUM_REGISTER(TceHighLightAttributes,
             Prop("Background", &Self::Background, &Self::SetBackground).Type(TColorTypeInfo()).Default(clNone),
             Prop("Foreground", &Self::Foreground, &Self::SetForeground).Type(TColorTypeInfo()).Default(clNone),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(TFontStyles{}))

LUM_REGISTER(TceCustomHighLighter, Prop("DefaultFilter", &Self::GetDefaultFilter, &Self::SetDefaultFilter),
             Prop("OnToken", &Self::GetOnToken, &Self::SetOnToken))

namespace {

// Only the low four style bits are saved and loaded; any higher bits are dropped.
constexpr uint32_t kStyleBits = 0xF;  // bold, italic, underline, strike-out

}  // namespace

// ---- TceHighLightAttributes

TceHighLightAttributes::TceHighLightAttributes(const QString& name) : name_(name) {}

void TceHighLightAttributes::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Each setter compares first, so setting the current value fires nothing.
void TceHighLightAttributes::SetBackground(TColor value)
{
    if (value != background_) {
        background_ = value;
        Changed();
    }
}

void TceHighLightAttributes::SetForeground(TColor value)
{
    if (value != foreground_) {
        foreground_ = value;
        Changed();
    }
}

void TceHighLightAttributes::SetStyle(TFontStyles value)
{
    if (value != style_) {
        style_ = value;
        Changed();
    }
}

// Other source types go to TPersistent::Assign. The difference is measured before copying, so the
// handler fires once rather than per field, and not at all when everything already matched.
void TceHighLightAttributes::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TceHighLightAttributes*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    const bool differs = name_ != other->name_ || background_ != other->background_ ||
        foreground_ != other->foreground_ || style_ != other->style_;
    name_ = other->name_;
    background_ = other->background_;
    foreground_ = other->foreground_;
    style_ = other->style_;
    if (differs)
        Changed();
}

bool TceHighLightAttributes::LoadFromRegistry(const TRegistry& reg)
{
    // Each value on its own: a damaged one leaves the others readable.
    bool ok = true;
    // A missing value is skipped without clearing ok. A ReadInteger failure marks ok false and the
    // remaining values are still read; other exception types propagate.
    auto read = [&](const char* name, auto apply) {
        const QString valueName = QLatin1String(name);
        if (!reg.ValueExists(valueName))
            return;
        try {
            apply(reg.ReadInteger(valueName));
        } catch (const ERegistryException&) {
            ok = false;
        }
    };
    read("Background", [this](int v) { SetBackground(v); });
    read("Foreground", [this](int v) { SetForeground(v); });
    // For example, a stored 0x13 loads as style bits 3.
    read("Style", [this](int v) { SetStyle(TFontStyles::FromBits(static_cast<uint32_t>(v) & kStyleBits)); });
    return ok;
}

void TceHighLightAttributes::SaveToRegistry(TRegistry& reg) const
{
    // Colours are written as their integer values, clNone included.
    reg.WriteInteger(QStringLiteral("Background"), background_);
    reg.WriteInteger(QStringLiteral("Foreground"), foreground_);
    reg.WriteInteger(QStringLiteral("Style"), static_cast<int>(style_.Bits() & kStyleBits));
}

// ---- TceCustomHighLighter

TceCustomHighLighter::TceCustomHighLighter(TComponent* owner)
    : TComponent(owner), attributes_(std::make_unique<TStringList>()), attrChangeHooks_(this)
{
    // Sorting orders GetAttribute's indexes by style name, not by the order styles were added.
    // dupError turns a second name into an exception, and the list deletes its styles when it is
    // destroyed.
    attributes_->SetSorted(true);
    attributes_->SetDuplicates(dupError);
    attributes_->SetOwnsObjects(true);
}

TceCustomHighLighter::~TceCustomHighLighter() = default;

void TceCustomHighLighter::GetIdentChars(TceIdentChars& chars) const
{
    // Word characters are the ASCII letters in both cases, the digits and the underscore; every
    // other character is cleared.
    chars.reset();
    chars.set('_');
    for (int c = '0'; c <= '9'; ++c)
        chars.set(c);
    for (int c = 'A'; c <= 'Z'; ++c) {
        chars.set(c);
        chars.set(c + ('a' - 'A'));
    }
}

int TceCustomHighLighter::GetAttribCount() const { return attributes_->Count(); }

TceHighLightAttributes* TceCustomHighLighter::GetAttribute(int index) const
{
    if (index < 0 || index >= attributes_->Count())
        return nullptr;
    return static_cast<TceHighLightAttributes*>(attributes_->Objects(index));
}

void TceCustomHighLighter::SetDefaultFilter(const QString& value)
{
    if (value != defaultFilter_)
        defaultFilter_ = value;
}

TceHighlighterCapabilities TceCustomHighLighter::GetCapabilities() const { return {hcRegistry}; }

QString TceCustomHighLighter::GetLanguageName() const { return QStringLiteral("<Unknown>"); }

bool TceCustomHighLighter::UseUserSettings(int) { return false; }

void TceCustomHighLighter::EnumUserSettings(TStrings& settings) { settings.Clear(); }

bool TceCustomHighLighter::LoadFromRegistry(HKEY rootKey, const QString& key)
{
    try {
        TRegistry reg;
        reg.SetRootKey(rootKey);
        if (!reg.OpenKeyReadOnly(key))
            return false;
        // The leading backslash makes the base path absolute. Each style's sub-key is then opened
        // from the same base, not from inside the previous style's key.
        const QString base = QLatin1Char('\\') + reg.CurrentPath();
        bool all = true;
        for (int i = 0; i < GetAttribCount(); ++i) {
            TceHighLightAttributes* attr = GetAttribute(i);
            if (reg.OpenKeyReadOnly(base + QLatin1Char('\\') + attr->Name()))
                all = attr->LoadFromRegistry(reg) && all;
            else
                all = false;
        }
        return all;
    } catch (const Exception&) {
        return false;
    }
}

bool TceCustomHighLighter::SaveToRegistry(HKEY rootKey, const QString& key)
{
    // All styles in one write of the store.
    TSettingsStore& store = TSettingsStore::Instance();
    // Brackets every write in one store update. The loop stops at the first style key that cannot
    // be opened or created.
    store.BeginUpdate();
    try {
        TRegistry reg(&store);
        reg.SetRootKey(rootKey);
        bool all = reg.OpenKey(key, true);
        const QString base = QLatin1Char('\\') + reg.CurrentPath();
        for (int i = 0; all && i < GetAttribCount(); ++i) {
            TceHighLightAttributes* attr = GetAttribute(i);
            all = reg.OpenKey(base + QLatin1Char('\\') + attr->Name(), true);
            if (all)
                attr->SaveToRegistry(reg);
        }
        store.EndUpdate();
        return all;
    } catch (const Exception&) {
        // EndUpdate still runs on failure; an exception from it is swallowed so the call returns
        // false.
        try {
            store.EndUpdate();
        } catch (const Exception&) {
        }
        return false;
    }
}

void TceCustomHighLighter::NextToEol()
{
    while (!GetEol())
        Next();
}

TceRange TceCustomHighLighter::ScanRange(const QString& line, int lineNumber, TceRange start)
{
    // The range must be set before SetLine, because SetLine already scans the first token in that
    // state.
    SetRange(start);
    SetLine(line, lineNumber);
    NextToEol();
    return GetRange();
}

TceHighLightAttributes* TceCustomHighLighter::AddAttribute(std::unique_ptr<TceHighLightAttributes> attribute)
{
    TceHighLightAttributes* attr = attribute.get();
    // Ownership is released only after AddObject returns. If a duplicate name throws, the
    // unique_ptr still deletes the style.
    attributes_->AddObject(attr->Name(), attr);
    attribute.release();
    attr->OnChange = TNotifyEvent(this, &TceCustomHighLighter::DefHighlightChange);
    return attr;
}

void TceCustomHighLighter::SetAttributesOnChange(const TNotifyEvent& handler)
{
    // This replaces the handler AddAttribute installed, so hooked editors hear of changes only if
    // the new handler passes them on.
    for (int i = 0; i < GetAttribCount(); ++i)
        GetAttribute(i)->OnChange = handler;
}

void TceCustomHighLighter::ReportToken()
{
    if (OnToken)
        OnToken(this, GetToken(), GetTokenAttribute(), GetTokenKind());
}

void TceCustomHighLighter::DefHighlightChange(TObject*) { attrChangeHooks_.Fire(); }

// ---- THighlighterList

int THighlighterList::IndexOf(const TMetaClass* highlighter) const
{
    // A linear search that returns -1 when the class is absent.
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i] == highlighter)
            return static_cast<int>(i);
    return -1;
}

void THighlighterList::Register(const TMetaClass* highlighter)
{
    // A null class and a class already listed are both ignored.
    if (highlighter && IndexOf(highlighter) < 0)
        classes_.push_back(highlighter);
}

THighlighterList& GetPlaceableHighlighters()
{
    // Built on first use, so registering from another file's static initialisation does not depend
    // on initialisation order.
    static THighlighterList list;
    return list;
}

void RegisterPlaceableHighlighter(const TMetaClass* highlighter) { GetPlaceableHighlighters().Register(highlighter); }

}  // namespace lum
