/*
 * Loads the program settings and the main window's remembered state from the settings store, and
 * writes them back. LoadConfig picks the current key, or the older key on a first run. It reads
 * each value with a default, and clamps or canonicalises what could break. It then hands bars,
 * recent files, the language and the component bar to the TConfigHost callbacks in a fixed order,
 * all inside one panel update. SaveConfig writes the same values under the current key inside one
 * store update. It returns false both for a write that throws and for changes left pending.
 */
#include "shell/configuration.h"

#include "designer/palette_registry.h"
#include "designer/recent_files.h"
#include "document/lum_helpers.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/core/colors.h"
#include "framework/core/type_info.h"
#include "framework/system/registry.h"
#include "framework/system/window_place.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace lum {

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kVCLBar = QStringLiteral("Config\\VCLBar");

// "text" kind: only "true" in any case is true.
bool ReadText(const TRegIniFile& ini, const QString& ident, bool def)
{
    // The default goes through the same text form, so a missing value yields def and a present
    // value is judged by its text alone.
    return StrIsTrue(ini.ReadString(kConfig, ident, BoolToText(def)));
}

void WriteText(TRegIniFile& ini, const QString& ident, bool value)
{
    ini.WriteString(kConfig, ident, BoolToText(value));
}

int ReadClamped(const TRegIniFile& ini, const QString& section, const QString& ident, int def, int low, int high)
{
    return std::clamp(ini.ReadInteger(section, ident, def), low, high);
}

// A panel position read from the store comes back onto the screen, so a bar
// saved on a larger screen is not lost out of reach.
void ReadPosition(const TRegIniFile& ini, const QString& topIdent, const QString& leftIdent, const QRect& screen,
                  int& top, int& left)
{
    // The stored point becomes a 1x1 rectangle so the window-place rule can move it inside screen.
    // The caller's incoming top and left are the defaults for missing entries.
    const QRect stored(ini.ReadInteger(kConfig, leftIdent, left), ini.ReadInteger(kConfig, topIdent, top), 1, 1);
    const QRect place = ClampPlaceToArea(stored, screen);
    top = place.top();
    left = place.left();
}

// The identifier in its own spelling; DEFAULT_CHARSET for one the
// framework does not know.
QString CanonicalCharSet(const QString& ident)
{
    int32_t value = DEFAULT_CHARSET;
    QString canonical;
    // Trimming lets an identifier with stray spaces match. Converting it to its value and back
    // stores the table's spelling.
    if (IdentToInt(ident.trimmed(), value, CharsetIdents()) && IntToIdent(value, canonical, CharsetIdents()))
        return canonical;
    // The literal is returned rather than a conversion, so an unknown, empty or unconvertible
    // entry always yields this exact spelling.
    return QStringLiteral("DEFAULT_CHARSET");
}

// A remembered folder that is no folder any more starts the dialogs nowhere.
QString ReadFolder(const TRegIniFile& ini, const QString& ident)
{
    const QString dir = ini.ReadString(kConfig, ident, {});
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

// Each stored entry moves its class to its page; they were written last to
// first within a page, so the moves rebuild the page's order.
void ReadComponentBar(const TRegIniFile& ini, TConfigHost& host)
{
    // A corrupt Count cannot drive an unbounded loop. A Count of 5000 reads only 1000 entries, and
    // a negative one reads none.
    const int count = ReadClamped(ini, kVCLBar, QStringLiteral("Count"), 0, 0, kMaxVCLBarCount);
    ProgramSettings().vclShowHint = ini.ReadBool(kVCLBar, QStringLiteral("ShowHint"), true);
    host.SetComponentBarHints(ProgramSettings().vclShowHint);
    for (int i = 1; i <= count; ++i) {
        const QString entry = ini.ReadString(kVCLBar, QStringLiteral("Button%1").arg(i), {});
        const qsizetype comma = entry.indexOf(u',');
        // An entry needs text on both sides of its first comma. ",Cls" and "Page," are skipped,
        // while "Page,A,B" moves class "A,B" to page "Page".
        if (comma <= 0 || comma == entry.size() - 1)
            continue;
        MoveLumComponentPage(entry.left(comma), entry.mid(comma + 1));
    }
}

void WriteComponentBar(TRegIniFile& ini)
{
    // Erasing first means the section holds exactly the entries counted below, with no leftovers
    // from a longer earlier save.
    ini.EraseSection(kVCLBar);
    int n = 0;
    for (int page = 0; page < LumComponentPageCount(); ++page) {
        const QString pageName = LumComponentPageName(page);
        // Numbering runs on across pages. A first page P with classes X then Y gives Button1=P,Y
        // and Button2=P,X, and the next page continues at Button3.
        for (int c = LumComponentCount(page) - 1; c >= 0; --c)
            ini.WriteString(kVCLBar, QStringLiteral("Button%1").arg(++n),
                            pageName + u',' + LumComponentClassName(page, c));
    }
    ini.WriteInteger(kVCLBar, QStringLiteral("Count"), n);
    ini.WriteBool(kVCLBar, QStringLiteral("ShowHint"), ProgramSettings().vclShowHint);
}

TSettingsStore& StoreOf(TSettingsStore* store) { return store ? *store : TSettingsStore::Instance(); }

// Pairs BeginPanelUpdate with EndPanelUpdate by scope, so the panel update ends even when a step
// of the load throws.
struct TPanelUpdate {
    explicit TPanelUpdate(TConfigHost& h) : host(h) { host.BeginPanelUpdate(); }
    ~TPanelUpdate() { host.EndPanelUpdate(); }
    TPanelUpdate(const TPanelUpdate&) = delete;
    TPanelUpdate& operator=(const TPanelUpdate&) = delete;
    TConfigHost& host;
};

}  // namespace

bool TConfigHost::ApplyLanguage(const QString& code, QString* error)
{
    // The language menu is built before the code is selected. SelectLanguage's result, with its
    // error text, is the result.
    BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    return SelectLanguage(code, kLanguageBaseId, error);
}

QRect TConfigHost::ScreenRect() const
{
    // Without a GUI application there is no screen to ask. The rectangle is then empty, which
    // means stored places are not limited.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? AvailableScreenArea(screen->geometry()) : QRect();
}

void LoadConfig(TConfigHost& host, TSettingsStore* store)
{
    TSettingsStore& s = StoreOf(store);
    TPanelUpdate update(host);
    // Both keys are opened on the same store. FirstTime is read only from the current key, so once
    // SaveConfig has written it as false, later loads ignore the old key.
    const TRegIniFile current(QLatin1String(kConfigBaseKey), &s);
    const bool firstTime = ReadText(current, QStringLiteral("FirstTime"), true);
    const TRegIniFile old(QLatin1String(kConfigOldBaseKey), &s);
    const TRegIniFile& ini = firstTime ? old : current;

    // LoadSpeedBars takes no key, so the first-run switch to the old key does not reach it.
    host.LoadSpeedBars();

    TProgramSettings& p = ProgramSettings();
    p.autoHide = ReadText(ini, QStringLiteral("AutoHide"), false);
    host.SetStayOnTop(p.autoHide);
    p.keepInParent = ReadText(ini, QStringLiteral("KeepInParent"), true);
    p.gridOn = ReadText(ini, QStringLiteral("GridOn"), false);
    p.gridX = ReadClamped(ini, kConfig, QStringLiteral("GridX"), 10, 0, kMaxGridSize);
    p.gridY = ReadClamped(ini, kConfig, QStringLiteral("GridY"), 10, 0, kMaxGridSize);
    const QRect screen = host.ScreenRect();
    // These defaults go in before ReadPosition, which keeps them for missing entries. With nothing
    // stored, the component bar starts at top 0, left 200, and the editor at top 54, left 0,
    // before both are brought onto the screen.
    p.vclTop = 0;
    p.vclLeft = 200;
    ReadPosition(ini, QStringLiteral("VCLTOP"), QStringLiteral("VCLLEFT"), screen, p.vclTop, p.vclLeft);
    p.editTop = 54;
    p.editLeft = 0;
    ReadPosition(ini, QStringLiteral("EDITTOP"), QStringLiteral("EDITLEFT"), screen, p.editTop, p.editLeft);
    p.showBandNames = ReadText(ini, QStringLiteral("ShowBandNames"), false);
    p.run.setUpPreview = ReadText(ini, QStringLiteral("SetUpPreview"), false);
    p.run.setupPrint = ReadText(ini, QStringLiteral("SetupPrint"), true);
    p.saveDir = ReadFolder(ini, QStringLiteral("SaveDir"));
    p.openDir = ReadFolder(ini, QStringLiteral("OpenDir"));
    p.defCharSet =
        CanonicalCharSet(ini.ReadString(kConfig, QStringLiteral("DefCharSet"), QStringLiteral("DEFAULT_CHARSET")));

    // The recent lists are loaded before the Reopen group is updated, so its enabled state follows
    // the lists just read.
    if (TRecentFiles* recent = host.RecentFiles())
        recent->Load(ini);
    host.UpdateReopenGroup();

    ReadComponentBar(ini, host);

    p.language = ConfiguredLanguage(ini, kConfig);
    p.speedHints = ini.ReadBool(kConfig, QStringLiteral("SpeedHints"), true);
    p.shortCuts = ini.ReadBool(kConfig, QStringLiteral("ShortCuts"), true);
    // built records whether ApplyLanguage already rebuilt the component bar. Only otherwise is
    // BuildComponentBar called, so the bar is built once on every path.
    bool built = false;
    if (!p.language.isEmpty()) {
        QString error;
        built = host.ApplyLanguage(p.language, &error);
        if (!built) {
            // The stored value stays; it is only written again when chosen.
            std::fprintf(stderr, "language %s: %s\n", qPrintable(p.language), qPrintable(error));
            // With the code cleared, the rest of the run acts as if no language were configured,
            // and SaveConfig skips the Language value.
            p.language.clear();
        }
    }
    if (!built)
        host.BuildComponentBar();

    // Showing the bar and rebuilding the Reopen menu come last, after both branches have built the
    // bar and the lists are loaded.
    host.ShowComponentBar();
    host.RebuildReopenMenu();
}

bool SaveConfig(TConfigHost& host, QString* error, TSettingsStore* store)
{
    TSettingsStore& s = StoreOf(store);
    TRegIniFile ini(QLatin1String(kConfigBaseKey), &s);
    const TProgramSettings& p = ProgramSettings();
    // One store update groups every write below, and each path out of the try closes it with
    // EndUpdate.
    s.BeginUpdate();
    try {
        // FirstTime is written as false first, so the next load reads this key rather than the old
        // one.
        WriteText(ini, QStringLiteral("FirstTime"), false);
        host.SaveSpeedBars();

        WriteText(ini, QStringLiteral("AutoHide"), p.autoHide);
        WriteText(ini, QStringLiteral("KeepInParent"), p.keepInParent);
        WriteText(ini, QStringLiteral("ShowBandNames"), p.showBandNames);
        // An empty language is not written, so a language stored earlier survives a run where none
        // was in force, such as after a failed load.
        if (!p.language.isEmpty())
            ini.WriteString(kConfig, QStringLiteral("Language"), p.language);
        ini.WriteString(kConfig, QStringLiteral("DefCharSet"), p.defCharSet);
        WriteText(ini, QStringLiteral("GridOn"), p.gridOn);
        WriteText(ini, QStringLiteral("SetUpPreview"), p.run.setUpPreview);
        WriteText(ini, QStringLiteral("SetupPrint"), p.run.setupPrint);
        ini.WriteInteger(kConfig, QStringLiteral("GridX"), p.gridX);
        ini.WriteInteger(kConfig, QStringLiteral("GridY"), p.gridY);
        ini.WriteInteger(kConfig, QStringLiteral("VCLTOP"), p.vclTop);
        ini.WriteInteger(kConfig, QStringLiteral("VCLLEFT"), p.vclLeft);
        ini.WriteInteger(kConfig, QStringLiteral("EDITTOP"), p.editTop);
        ini.WriteInteger(kConfig, QStringLiteral("EDITLEFT"), p.editLeft);

        if (const TRecentFiles* recent = host.RecentFiles())
            recent->Save(ini);

        WriteComponentBar(ini);

        ini.WriteBool(kConfig, QStringLiteral("SpeedHints"), p.speedHints);
        ini.WriteBool(kConfig, QStringLiteral("ShortCuts"), p.shortCuts);
        ini.WriteString(kConfig, QStringLiteral("SaveDir"), p.saveDir);
        ini.WriteString(kConfig, QStringLiteral("OpenDir"), p.openDir);
        // EndUpdate sits inside the try, so a throw from it also reaches the catch. The catch
        // calls EndUpdate once more and swallows what that throws.
        s.EndUpdate();
    } catch (const Exception& e) {
        // The update is closed either way; what could not be written stays
        // pending in the store.
        if (error)
            *error = e.Message();
        try {
            s.EndUpdate();
        } catch (const Exception&) {
        }
        return false;
    }
    // EndUpdate can return without having written, leaving the changes pending. That is reported
    // as a failure that names the store's file.
    if (s.HasPendingChanges()) {
        if (error)
            *error = QStringLiteral("%1 is busy; the configuration was not written").arg(s.FilePath());
        return false;
    }
    return true;
}

}  // namespace lum
