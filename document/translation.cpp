/*
 * Keeps the one process-wide translation state: the lines of the loaded file, their base id,
 * whether built-in texts rule, the file prefix, the callbacks and the live TLanguage components.
 * BuildLanguageMenu reads the index file and stores prefix and base id. SelectLanguage reads
 * "<prefix>.<code>" with that stored prefix, so the menu is built first for any prefix but the
 * program's own. A successful load or a return to the built-in texts calls Notify, which runs the
 * callbacks and then every live form's Init. LngText turns a number into a line of the loaded
 * file, falling back to BuiltinText.
 */
#include "document/translation.h"

#include "document/builtin_texts.h"
#include "framework/controls/control.h"
#include "framework/core/cp1252.h"
#include "framework/format/text_format.h"
#include "framework/system/paths.h"
#include "framework/system/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace lum {

LUM_REGISTER(TLanguage, Prop("OnInit", &Self::GetOnInit, &Self::SetOnInit))

namespace {

// The texts in force and who hears of a change. The built-in texts are in
// force until a language file loads; the file's lines then answer for the
// numbers from baseId on.
struct TTranslation {
    // Line i is the text of baseId + i.
    QStringList texts;
    int baseId = kLanguageBaseId;
    bool builtIn = true;
    QString prefix;
    QString language;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    int nextCallback = 1;
    // Each TLanguage adds itself in its constructor and removes itself in its destructor.
    std::vector<TLanguage*> languages;  // live ones, in creation order
};

TTranslation& State()
{
    static TTranslation state;
    return state;
}

QString LanguageFileName(const QString& prefix, const QString& ext)
{
    return prefix.isEmpty() ? ProgramFileName(ext) : prefix + ext;
}

// The lines of a text file we read: UTF-8 or 1252, any line ends. Empty
// with *error set when the file is missing, unreadable, too large or holds
// bytes no text has.
std::optional<QStringList> ReadTextLines(const QString& name, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<QStringList> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString path = FindDataFile(name);
    if (path.isEmpty())
        return fail(QStringLiteral("The language file %1 is not there").arg(name));
    QFile file(path);
    // The size is checked before opening and again on what is read. At most one byte over the
    // limit is read, so a file that grew in between is still refused without reading it whole.
    if (QFileInfo(path).size() > kMaxLanguageFileSize)
        return fail(QStringLiteral("The language file %1 is too large to be one").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The language file %1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kMaxLanguageFileSize + 1);
    if (bytes.size() > kMaxLanguageFileSize)
        return fail(QStringLiteral("The language file %1 is too large to be one").arg(path));
    if (bytes.contains('\0'))
        return fail(QStringLiteral("The language file %1 is not a text file").arg(path));
    QString text = DecodeTextBytes(bytes);
    // CRLF first, then a lone CR, so "a\r\nb" gives two lines and not three with an empty one
    // between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b", "", and the last is dropped. An empty file gives [""] and
    // then no lines at all, so every number falls back to the built-in text.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();  // the end of the last line, not a line of its own
    return lines;
}

// A listener that fails must not keep the others from their texts.
template <class F>
void Guarded(const char* who, F call)
{
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("language change: %s failed: %s", who, e.what());
    } catch (...) {
        qWarning("language change: %s failed", who);
    }
}

void Notify()
{
    TTranslation& s = State();
    // A callback may add or remove others; those it removes are not called.
    std::vector<int> numbers;
    for (const auto& [number, callback] : s.callbacks)
        numbers.push_back(number);
    for (int number : numbers) {
        auto it =
            std::find_if(s.callbacks.begin(), s.callbacks.end(), [number](const auto& c) { return c.first == number; });
        if (it == s.callbacks.end())
            continue;
        // A copy, since the call may add callbacks and move the vector's elements while it runs.
        const std::function<void()> callback = it->second;
        Guarded("a callback", callback);
    }
    // Weak copies, so a TLanguage destroyed by an earlier Init is skipped when Get gives null.
    std::vector<TWeak<TLanguage>> languages(s.languages.begin(), s.languages.end());
    for (const TWeak<TLanguage>& weak : languages) {
        TLanguage* language = weak.Get();
        if (language && !language->IsDesigning())
            Guarded("a form's texts", [language] { language->Init(); });
    }
}

}  // namespace

// ---- TLanguage

TLanguage::TLanguage(TComponent* owner) : TComponent(owner) { State().languages.push_back(this); }

TLanguage::~TLanguage()
{
    std::vector<TLanguage*>& live = State().languages;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TLanguage::Init()
{
    if (OnInit)
        OnInit(this);
}

void TLanguage::Loaded()
{
    TComponent::Loaded();
    if (!IsDesigning())
        Init();
}

// ---- the language in force

QList<TLanguageMenuEntry> BuildLanguageMenu(int baseId, const QString& prefix)
{
    QList<TLanguageMenuEntry> entries;
    const std::optional<QStringList> lines = ReadTextLines(LanguageFileName(prefix, QStringLiteral(".LNG")), nullptr);
    if (!lines)
        return entries;
    TTranslation& s = State();
    s.prefix = prefix;
    s.baseId = baseId;
    // Pairs of lines; i + 1 < size drops a trailing odd line.
    for (qsizetype i = 0; i + 1 < lines->size(); i += 2) {
        const QString code = lines->at(i).trimmed();
        const QString name = lines->at(i + 1).trimmed();
        const qsizetype n = entries.size();
        // Letters run out after "Z": the name alone.
        const QString caption = n < 26 ? QStringLiteral("&%1 %2").arg(QChar(char16_t(u'A' + n)), name) : name;
        entries.push_back({caption, code, code});
    }
    return entries;
}

bool ValidLanguageCode(const QString& code)
{
    // Anchored at both ends, so the whole code must match, and "+" refuses an empty code.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return valid.match(code).hasMatch();
}

QString ConfiguredLanguage(const TRegIniFile& ini, const QString& section)
{
    const QString code = ini.ReadString(section, QStringLiteral("Language"), {}).trimmed();
    return ValidLanguageCode(code) ? code : QString();
}

bool SelectLanguage(const QString& code, int baseId, QString* error)
{
    if (!ValidLanguageCode(code)) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a language code").arg(code);
        return false;
    }
    TTranslation& s = State();
    std::optional<QStringList> lines = ReadTextLines(LanguageFileName(s.prefix, QLatin1Char('.') + code), error);
    if (!lines)
        return false;
    // Only the first three characters are kept as the current language.
    s.language = code.left(3);
    s.texts = std::move(*lines);
    // Nothing is changed before the file has been read, so a failed read leaves the texts in
    // force.
    s.builtIn = false;
    s.baseId = baseId;
    Notify();
    return true;
}

QString CurrentLanguage() { return State().builtIn ? QString() : State().language; }

void UseBuiltInTexts()
{
    TTranslation& s = State();
    s.texts.clear();
    s.builtIn = true;
    s.language.clear();
    s.baseId = kLanguageBaseId;
    s.prefix.clear();
    Notify();
}

int AddLanguageNotify(std::function<void()> callback)
{
    // An empty callback gets 0, which RemoveLanguageNotify matches with nothing, since numbers
    // start at 1.
    if (!callback)
        return 0;
    TTranslation& s = State();
    const int number = s.nextCallback++;
    s.callbacks.emplace_back(number, callback);
    // Registered before this first call, so a callback that throws is logged and still stays
    // registered.
    Guarded("a callback", callback);
    return number;
}

void RemoveLanguageNotify(int number)
{
    std::vector<std::pair<int, std::function<void()>>>& callbacks = State().callbacks;
    callbacks.erase(
        std::remove_if(callbacks.begin(), callbacks.end(), [number](const auto& c) { return c.first == number; }),
        callbacks.end());
}

QString LngText(int id)
{
    const TTranslation& s = State();
    if (!s.builtIn) {
        const qint64 line = static_cast<qint64>(id) - s.baseId;
        if (line >= 0 && line < s.texts.size())
            return s.texts[static_cast<qsizetype>(line)];
    }
    return BuiltinText(id);
}

QString LngMessage(int id)
{
    QString text = LngText(id);
    // "<>" becomes a line break before "&" is removed, so the two rules never mix.
    text.replace(QStringLiteral("<>"), QStringLiteral("\n"));
    text.remove(QLatin1Char('&'));
    return text;
}

QString LngFormat(int id, const std::vector<Variant>& args) { return SafeFormat(LngText(id), args); }

void LngCaption(TControl* control, int id)
{
    if (control)
        control->SetCaption(LngText(id));
}

void LngHint(TControl* control, int id)
{
    if (control)
        control->SetHint(LngText(id));
}

void LngCaptionHint(TControl* control, int id)
{
    LngCaption(control, id);
    // The hint is the next number: id 33100 takes its caption from 33100 and its hint from 33101.
    LngHint(control, id + 1);
}

}  // namespace lum
