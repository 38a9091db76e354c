// Translation of the user-interface texts. Every text is addressed by a
// number; the built-in texts are the program's own (builtin_texts.h), and a
// language file replaces the ones from the base id (33000) on. A language
// is chosen from the list an index file gives; choosing it loads its text
// file, then every registered callback runs and every form's TLanguage
// component sets its captions again.
//
// Files, found where the program keeps its own files: the index file
// "<prefix>.LNG" (pairs of lines: a language code, then its display name)
// and one text file "<prefix>.<code>" per language (line n is the text of
// base id + n; "<>" stands for a line break). With an empty prefix the
// program's own name stands in for it.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace lum {

class TControl;
class TRegIniFile;

inline constexpr int kLanguageBaseId = 33000;
inline constexpr char kLanguagePrefix[] = "Layout";
// A text file larger than this is no language file.
inline constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

// A form's translator: OnInit sets the form's captions and hints by text
// number. It runs once when the form has been loaded (not while the form is
// designed) and again after every language change.
class TLanguage : public TComponent {
    LUM_OBJECT(TLanguage, TComponent)
public:
    explicit TLanguage(TComponent* owner);
    ~TLanguage() override;

    TNotifyEvent OnInit;
    const TNotifyEvent& GetOnInit() const { return OnInit; }
    void SetOnInit(const TNotifyEvent& e) { OnInit = e; }

    // Runs OnInit; a form made in code calls it once it stands.
    void Init();
    void Loaded() override;
};

// One entry of the language menu: its caption ("&A English"; past "Z" the
// name alone), hint (the code) and the code to select.
struct TLanguageMenuEntry {
    QString caption;
    QString hint;
    QString code;
};

// The entries of the index file "<prefix>.LNG", in file order; a trailing
// odd line is ignored. When the file is there, prefix and base id are kept
// for SelectLanguage. No file, no entries.
QList<TLanguageMenuEntry> BuildLanguageMenu(int baseId, const QString& prefix);

// A language code: letters, digits, "_" and "-" only, since it names a file.
bool ValidLanguageCode(const QString& code);
// The language a configuration names: the value "Language" of the section,
// trimmed; empty when none is named or the value is no language code (the
// store is input).
QString ConfiguredLanguage(const TRegIniFile& ini, const QString& section);

// Loads the text file of the language and makes it the one in force, then
// runs the callbacks (in registration order) and the OnInit of every live
// TLanguage (in creation order; those being designed are skipped); one that
// fails is logged and the others still run. False, with nothing changed and
// nobody told, for a code that is not letters, digits, "_" and "-", and for
// a text file that is missing, unreadable, too large or not text; *error
// then says why.
bool SelectLanguage(const QString& code, int baseId, QString* error = nullptr);
// The code of the language in force (its first three characters); empty
// while the built-in texts are.
QString CurrentLanguage();
// Back to the built-in texts, as at start-up, and every listener told.
void UseBuiltInTexts();

// Registers a callback for every language change and calls it at once, so
// the texts it sets are right from the start. The number removes it again.
int AddLanguageNotify(std::function<void()> callback);
void RemoveLanguageNotify(int number);

// The text of a number: the language file's line while one is in force
// and has that line, else the built-in text.
QString LngText(int id);
// LngText with "<>" turned into a line break and every "&" taken out.
QString LngMessage(int id);
// LngText(id) as a format template for args; a template that does not fit
// them (a translated line with other specifiers) gives an error text.
QString LngFormat(int id, const std::vector<Variant>& args);

// A control's caption from id, its hint from id, or both from id and id + 1.
void LngCaption(TControl* control, int id);
void LngHint(TControl* control, int id);
void LngCaptionHint(TControl* control, int id);

}  // namespace lum
