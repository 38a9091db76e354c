/*
 * Keeps the three recent-file lists in memory and, beside each, a log of the changes made since
 * Load or the last Save. Every edit goes through AddTo or MoveFirst, which keep a list free of
 * repeats and at most kRecentMax long, then logs a TChange and fires OnChange. Save hands each log
 * to the settings store's Merge, where the stored list is read fresh, the log is replayed on it
 * with the same two helpers, and the result is written back as File1 to File5. BuildReopenMenu
 * only reads the lists.
 */
#include "designer/recent_files.h"

#include "framework/system/paths.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"

#include <utility>

namespace lum {

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < kRecentKinds; }

// Zero-based index to value name: 0 gives "File1", 4 gives "File5".
QString ValueName(int index) { return QStringLiteral("File%1").arg(index + 1); }

// The list rule on one list; false when nothing changed.
bool AddTo(QStringList& list, const QString& name, bool remove)
{
    // False tells callers to log nothing and fire no OnChange. With a full list [A,B,C,D,E],
    // adding F gives [F,A,B,C,D] and drops E, while adding C returns false and C keeps its place.
    const qsizetype at = list.lastIndexOf(name);
    if (at >= 0) {
        if (!remove)
            return false;
        list.removeAt(at);
        return true;
    }
    if (remove)
        return false;
    list.prepend(name);
    while (list.size() > kRecentMax)
        list.removeLast();
    return true;
}

bool MoveFirst(QStringList& list, const QString& name)
{
    // Already first means nothing to log. Otherwise every copy goes and the name is prepended, so
    // [A,B,C] with C gives [C,A,B].
    if (!list.isEmpty() && list.first() == name)
        return false;
    list.removeAll(name);
    list.prepend(name);
    while (list.size() > kRecentMax)
        list.removeLast();
    return true;
}

}  // namespace

QString RecentSection(int kind)
{
    switch (kind) {
    case rkReports: return QStringLiteral("Config\\ReportFiles");
    case rkDataModules: return QStringLiteral("Config\\DataModuleFiles");
    case rkProjects: return QStringLiteral("Config\\ProjectFiles");
    default: return {};
    }
}

void TRecentFiles::Changed() const
{
    if (OnChange)
        OnChange();
}

void TRecentFiles::AddRecentFile(int kind, bool remove, const QString& path)
{
    if (path.isEmpty() || !ValidKind(kind))
        return;
    const QString name = CanonicalPath(path);
    if (!AddTo(lists_[kind], name, remove))
        return;
    // Logged under the canonical name, so Save's replay matches the canonical spellings it reads
    // from the store.
    changes_[kind].push_back({remove ? TChange::kRemove : TChange::kAdd, name});
    Changed();
}

void TRecentFiles::MoveToTop(int kind, const QString& path)
{
    if (path.isEmpty() || !ValidKind(kind))
        return;
    const QString name = CanonicalPath(path);
    if (!MoveFirst(lists_[kind], name))
        return;
    changes_[kind].push_back({TChange::kTop, name});
    Changed();
}

bool TRecentFiles::Contains(int kind, const QString& path) const
{
    return ValidKind(kind) && !path.isEmpty() && lists_[kind].contains(CanonicalPath(path));
}

void TRecentFiles::SetList(int kind, const QStringList& paths)
{
    if (!ValidKind(kind))
        return;
    QStringList& list = lists_[kind];
    const QStringList before = list;
    list.clear();
    for (const QString& path : paths) {
        const QString name = CanonicalPath(path);
        // Names past the fifth distinct one are skipped; the earlier ones are not pushed out.
        if (!name.isEmpty() && !list.contains(name) && list.size() < kRecentMax)
            list.append(name);
    }
    // Kept as the removals and additions it makes, so that a merge keeps
    // what other programs listed.
    std::vector<TChange>& changes = changes_[kind];
    for (const QString& name : before)
        if (!list.contains(name))
            changes.push_back({TChange::kRemove, name});
    // Additions are logged last to first because each one replays as a prepend. New names X then Y
    // are logged as Y, then X, and come out as [X,Y,...] ahead of the kept names.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!before.contains(list[i]))
            changes.push_back({TChange::kAdd, list[i]});
    // OnChange fires even when the list came out the same.
    Changed();
}

const QStringList& TRecentFiles::List(int kind) const
{
    static const QStringList none;
    // A static empty list gives an unknown kind a reference that outlives the call.
    return ValidKind(kind) ? lists_[kind] : none;
}

void TRecentFiles::Clear()
{
    for (int kind = 0; kind < kRecentKinds; ++kind) {
        lists_[kind].clear();
        // A kClear is logged for each kind, so Save empties the stored list, entries other
        // programs saved included, before replaying any later changes.
        changes_[kind].push_back({TChange::kClear, {}});
    }
    Changed();
}

void TRecentFiles::Load(const TRegIniFile& ini)
{
    for (int kind = 0; kind < kRecentKinds; ++kind) {
        QStringList& list = lists_[kind];
        list.clear();
        // The log restarts: what was just read is the base that later changes apply to.
        changes_[kind].clear();
        for (int i = 0; i < kRecentMax; ++i) {
            const QString value = ini.ReadString(RecentSection(kind), ValueName(i), QString());
            // A value edited by hand may name a file twice or in another spelling.
            const QString name = CanonicalPath(value);
            if (!name.isEmpty() && !list.contains(name))
                list.append(name);
        }
    }
    Changed();
}

void TRecentFiles::Save(TRegIniFile& ini) const
{
    for (int kind = 0; kind < kRecentKinds; ++kind) {
        const QString key = ini.FileName() + u'\\' + RecentSection(kind);
        // std::exchange moves the log into the callback and leaves changes_ empty, which is why it
        // is mutable in this const method. Each change is therefore replayed by one Save only. The
        // in-memory lists are not updated from the merged result.
        ini.Store().Merge([key, changes = std::exchange(changes_[kind], {})](const TSettingsStore::TValueRead& read,
                                                                             const TSettingsStore::TValueWrite& write) {
            QStringList list;
            for (int i = 0; i < kRecentMax; ++i) {
                // A missing value reads as empty and is skipped, as in Load.
                const QString name = CanonicalPath(read(key, ValueName(i)).value_or(QString()));
                if (!name.isEmpty() && !list.contains(name))
                    list.append(name);
            }
            for (const TChange& change : changes) {
                switch (change.what) {
                case TChange::kAdd: AddTo(list, change.name, false); break;
                case TChange::kRemove: AddTo(list, change.name, true); break;
                case TChange::kTop: MoveFirst(list, change.name); break;
                case TChange::kClear: list.clear(); break;
                }
            }
            for (int i = 0; i < kRecentMax; ++i)
                write(key, ValueName(i), list.value(i));
        });
    }
}

QList<TReopenItem> BuildReopenMenu(const TRecentFiles& files, const std::function<bool(const QString&)>& isOpen)
{
    QList<TReopenItem> items;
    QChar letter = QLatin1Char('A');
    bool earlierGroup = false;
    for (const int kind : {rkReports, rkProjects, rkDataModules}) {
        // The first group shown needs no separator. A later group gets one just before its first
        // shown entry, so a group whose paths are all open adds no separator.
        bool separated = !earlierGroup;
        for (const QString& path : files.List(kind)) {
            if (isOpen && isOpen(path))
                continue;
            if (!separated) {
                items.append(TReopenItem{true, QStringLiteral("-"), QString(), kind});
                separated = true;
            }
            QString shown = path;
            // Doubling & stops the path from making a mnemonic; the single & before the letter
            // makes the letter one.
            shown.replace(QLatin1Char('&'), QLatin1String("&&"));
            items.append(TReopenItem{false, QStringLiteral("&%1 %2").arg(letter, shown), path, kind});
            // Letters run on across groups. With three lists of at most five, they stop at O.
            letter = QChar(letter.unicode() + 1);
            earlierGroup = true;
        }
    }
    return items;
}

}  // namespace lum
