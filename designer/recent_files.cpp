#include "designer/recent_files.h"

#include "framework/system/paths.h"
#include "framework/system/registry.h"

namespace lum {

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < kRecentKinds; }

QString ValueName(int index) { return QStringLiteral("File%1").arg(index + 1); }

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
    QStringList& list = lists_[kind];
    const qsizetype at = list.lastIndexOf(name);
    if (at >= 0) {
        if (!remove)
            return;
        list.removeAt(at);
    } else {
        if (remove)
            return;
        list.prepend(name);
        while (list.size() > kRecentMax)
            list.removeLast();
    }
    Changed();
}

void TRecentFiles::MoveToTop(int kind, const QString& path)
{
    if (path.isEmpty() || !ValidKind(kind))
        return;
    const QString name = CanonicalPath(path);
    QStringList& list = lists_[kind];
    if (!list.isEmpty() && list.first() == name)
        return;
    list.removeAll(name);
    list.prepend(name);
    while (list.size() > kRecentMax)
        list.removeLast();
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
    list.clear();
    for (const QString& path : paths) {
        const QString name = CanonicalPath(path);
        if (!name.isEmpty() && !list.contains(name) && list.size() < kRecentMax)
            list.append(name);
    }
    Changed();
}

const QStringList& TRecentFiles::List(int kind) const
{
    static const QStringList none;
    return ValidKind(kind) ? lists_[kind] : none;
}

void TRecentFiles::Clear()
{
    for (QStringList& list : lists_)
        list.clear();
    Changed();
}

void TRecentFiles::Load(const TRegIniFile& ini)
{
    for (int kind = 0; kind < kRecentKinds; ++kind) {
        QStringList& list = lists_[kind];
        list.clear();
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
    for (int kind = 0; kind < kRecentKinds; ++kind)
        for (int i = 0; i < kRecentMax; ++i)
            ini.WriteString(RecentSection(kind), ValueName(i), lists_[kind].value(i));
}

QList<TReopenItem> BuildReopenMenu(const TRecentFiles& files, const std::function<bool(const QString&)>& isOpen)
{
    QList<TReopenItem> items;
    QChar letter = QLatin1Char('A');
    bool earlierGroup = false;
    for (const int kind : {rkReports, rkProjects, rkDataModules}) {
        bool separated = !earlierGroup;
        for (const QString& path : files.List(kind)) {
            if (isOpen && isOpen(path))
                continue;
            if (!separated) {
                items.append(TReopenItem{true, QStringLiteral("-"), QString(), kind});
                separated = true;
            }
            QString shown = path;
            shown.replace(QLatin1Char('&'), QLatin1String("&&"));
            items.append(TReopenItem{false, QStringLiteral("&%1 %2").arg(letter, shown), path, kind});
            letter = QChar(letter.unicode() + 1);
            earlierGroup = true;
        }
    }
    return items;
}

}  // namespace lum
