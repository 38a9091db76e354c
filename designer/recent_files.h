// The main window's three recent-file lists (the designer's main-window
// base holds them, so the design forms and the shell share one home) (reports, data modules,
// projects), newest first and at most five each, kept in the settings store
// under "Config\ReportFiles", "Config\DataModuleFiles" and
// "Config\ProjectFiles" as "File1" to "File5"; and the Reopen menu built
// from them. Paths are held in their canonical spelling (CanonicalPath) and
// compared exactly, so a list never merges two files whose names differ in
// case only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace lum {

class TRegIniFile;

enum TRecentKind { rkReports = 0, rkDataModules = 1, rkProjects = 2 };
inline constexpr int kRecentKinds = 3;
inline constexpr int kRecentMax = 5;

class TRecentFiles {
public:
    // The list rule every caller goes through: nothing for an empty path or
    // an unknown kind; remove deletes the path; otherwise a path not listed
    // yet goes first and the list is cut to five, and a listed one stays
    // where it stands. OnChange hears of every change.
    void AddRecentFile(int kind, bool remove, const QString& path);
    // A report whose form closes goes back on top, listed or not.
    void MoveToTop(int kind, const QString& path);
    bool Contains(int kind, const QString& path) const;
    // Replaces a list: names in their canonical spelling, empty ones and
    // repeats skipped, cut to five. Nothing for an unknown kind.
    void SetList(int kind, const QStringList& paths);

    // Empty for an unknown kind.
    const QStringList& List(int kind) const;
    void Clear();

    // From the store: "File1" to "File5" of each section, empty values and
    // repeats skipped. Replaces what the lists held.
    void Load(const TRegIniFile& ini);
    // "File1" to "File5" of each section, an empty string past a list's end.
    // The lists are merged with the store's as they are at that moment,
    // under its lock: this program's changes since Load (or the last Save)
    // are replayed on them, so entries other programs saved meanwhile stay.
    void Save(TRegIniFile& ini) const;

    // After every change (the Reopen menu is rebuilt).
    std::function<void()> OnChange;

private:
    // One change of a list since Load, replayed on the stored list when saving.
    struct TChange {
        enum Kind { kAdd, kRemove, kTop, kClear } what;
        QString name;
    };

    void Changed() const;

    std::array<QStringList, kRecentKinds> lists_;
    // Handed to the store by Save, which then owns them.
    mutable std::array<std::vector<TChange>, kRecentKinds> changes_;
};

// The section a kind's list is kept in.
QString RecentSection(int kind);

// One entry of the Reopen menu: a file to open (caption "&A path", hint the
// path) or a separator between two lists.
struct TReopenItem {
    bool separator = false;
    QString caption;
    QString hint;
    int kind = rkReports;
};

// The Reopen menu: the report list, then the project list, then the
// data-module list, each path open in a form (isOpen) left out; letters A,
// B, ... in that order; a separator between two lists that both gave
// entries. An "&" of a path shows as itself.
QList<TReopenItem> BuildReopenMenu(const TRecentFiles& files, const std::function<bool(const QString&)>& isOpen);

}  // namespace lum
