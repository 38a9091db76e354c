/*
 * Packs a key and its Shift, Ctrl and Alt state into one shortcut value, unpacks it again, and
 * turns it into display text and back. KeyName is the one place that gives a key its name, and
 * both ShortCutToText and TextToShortCut go through it, so a shortcut that renders as some text
 * parses back from the same text. Parsing first strips modifier prefixes and then searches the key
 * codes for one whose name matches what is left.
 */
#include "framework/controls/shortcuts.h"

#include "framework/controls/virtual_keys.h"

namespace lum {

namespace {

constexpr uint16_t kKeyMask = 0x00FF;

struct TKeyName {
    uint16_t key;
    const char* name;
};

// Keys whose name is not their character.
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},      {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},   {VK_END, "End"},        {VK_HOME, "Home"},     {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},    {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},        {VK_OEM_PLUS, "="},  {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},   {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},        {VK_OEM_3, "`"},     {VK_OEM_4, "["},        {VK_OEM_5, "\\"},      {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

QString KeyName(uint16_t key)
{
    // Digits and capital letters name themselves, so key 'C' gives "C".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    // The number-pad digits, taken as ten consecutive codes from VK_NUMPAD0: VK_NUMPAD0 + 3 gives
    // "Num 3".
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return QStringLiteral("Num %1").arg(key - VK_NUMPAD0);
    // VK_F1 gives "F1" and VK_F1 + 11 gives "F12".
    if (key >= VK_F1 && key <= VK_F24)
        return QStringLiteral("F%1").arg(key - VK_F1 + 1);
    for (const TKeyName& k : kKeyNames)
        if (k.key == key)
            return QString::fromLatin1(k.name);
    // An empty name means the key has no text form, and callers treat it as no key.
    return {};
}

}  // namespace

TShortCut ShortCut(uint16_t key, TShiftState shift)
{
    // A key with bits above the low byte would run into the modifier bits, so it is refused:
    // 0x0100 gives scNone.
    if (key & ~kKeyMask)
        return scNone;
    TShortCut result = key;
    if (shift.Contains(ssShift))
        result |= scShift;
    if (shift.Contains(ssCtrl))
        result |= scCtrl;
    if (shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift)
{
    key = shortCut & kKeyMask;
    // Cleared first, so nothing the caller left in shift survives.
    shift = {};
    if (shortCut & scShift)
        shift.Include(ssShift);
    if (shortCut & scCtrl)
        shift.Include(ssCtrl);
    if (shortCut & scAlt)
        shift.Include(ssAlt);
}

QString ShortCutToText(TShortCut shortCut)
{
    // A key without a name gives empty text even when modifiers are set.
    const QString name = KeyName(shortCut & kKeyMask);
    if (name.isEmpty())
        return {};
    QString text;
    if (shortCut & scShift)
        text += QStringLiteral("Shift+");
    if (shortCut & scCtrl)
        text += QStringLiteral("Ctrl+");
    if (shortCut & scAlt)
        text += QStringLiteral("Alt+");
    return text + name;
}

TShortCut TextToShortCut(const QString& text)
{
    static const struct {
        const char* prefix;
        TShortCut bit;
    } prefixes[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    QString rest = text;
    TShortCut modifiers = 0;
    // Passes repeat until none strips a prefix, so "shift+ctrl+pgdn" and "Ctrl+Shift+PgDn" give
    // the same value. The size check leaves a bare "Ctrl+" unstripped, so it then matches no key
    // name and gives scNone.
    for (bool found = true; found;) {
        found = false;
        for (const auto& p : prefixes) {
            const QString prefix = QString::fromLatin1(p.prefix);
            if (rest.startsWith(prefix, Qt::CaseInsensitive) && rest.size() > prefix.size()) {
                modifiers |= p.bit;
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    if (rest.isEmpty())
        return scNone;
    // Tries every code from VK_BACK up to 255 and returns the first whose name matches, ignoring
    // case.
    for (uint16_t key = VK_BACK; key <= kKeyMask; ++key) {
        const QString name = KeyName(key);
        if (!name.isEmpty() && name.compare(rest, Qt::CaseInsensitive) == 0)
            return static_cast<TShortCut>(key | modifiers);
    }
    return scNone;
}

const TTypeInfo* TShortCutTypeInfo()
{
    // Built once on the first call, and its range covers all 16 bits, so modifier bits stream as
    // part of the number.
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.kind = TTypeKind::Integer;
        t.name = QStringLiteral("TShortCut");
        t.minValue = 0;
        t.maxValue = 0xFFFF;
        return t;
    }();
    return &info;
}

}  // namespace lum
