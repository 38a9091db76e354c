// The recent-file lists: the one list rule, paths compared in their
// canonical spelling, the settings store's "File1" to "File5", and the
// Reopen menu made from the three lists.
#include "designer/recent_files.h"

#include "framework/system/registry.h"
#include "framework/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace lum {
namespace {

class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // root_ is canonical so that the expected paths match the canonical spelling the lists
        // keep.
        root_ = QDir(dir_.path()).canonicalPath();
    }
    QString Path(const QString& name) const { return root_ + u'/' + name; }
    QStringList Paths(std::initializer_list<const char*> names) const
    {
        QStringList list;
        for (const char* name : names)
            list << Path(QString::fromLatin1(name));
        return list;
    }

    QTemporaryDir dir_;
    QString root_;
};

TEST_F(RecentFilesTest, TheListRuleKeepsFiveNewestFirst)
{
    TRecentFiles files;
    int changes = 0;
    files.OnChange = [&] { ++changes; };
    for (const char* name : {"a.lmt", "b.lmt", "c.lmt", "d.lmt", "e.lmt", "f.lmt"})
        files.AddRecentFile(rkReports, false, Path(QString::fromLatin1(name)));
    EXPECT_EQ(files.List(rkReports), Paths({"f.lmt", "e.lmt", "d.lmt", "c.lmt", "b.lmt"}));
    EXPECT_EQ(changes, 6);

    const struct Case {
        const char* sentence;
        int kind;
        bool remove;
        QString path;
        QStringList reports;
        bool changed;
    } cases[] = {
        {"a listed file stays where it stands", rkReports, false, Path("d.lmt"),
         Paths({"f.lmt", "e.lmt", "d.lmt", "c.lmt", "b.lmt"}), false},
        {"remove deletes a listed file", rkReports, true, Path("d.lmt"), Paths({"f.lmt", "e.lmt", "c.lmt", "b.lmt"}),
         true},
        {"removing a file not listed changes nothing", rkReports, true, Path("zz.lmt"),
         Paths({"f.lmt", "e.lmt", "c.lmt", "b.lmt"}), false},
        {"an empty path changes nothing", rkReports, false, QString(), Paths({"f.lmt", "e.lmt", "c.lmt", "b.lmt"}),
         false},
        {"an unknown kind changes nothing", 3, false, Path("g.lmt"), Paths({"f.lmt", "e.lmt", "c.lmt", "b.lmt"}),
         false},
        {"another kind's list is apart", rkDataModules, false, Path("g.lmd"),
         Paths({"f.lmt", "e.lmt", "c.lmt", "b.lmt"}), true},
        {"a file reached by another spelling is the listed one", rkReports, true, Path("sub/../e.lmt"),
         Paths({"f.lmt", "c.lmt", "b.lmt"}), true},
        {"a name differing in case only is another file", rkReports, false, Path("F.lmt"),
         Paths({"F.lmt", "f.lmt", "c.lmt", "b.lmt"}), true},
    };
    // The cases run in turn on the same list, each starting from the list the case before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        const int before = changes;
        files.AddRecentFile(c.kind, c.remove, c.path);
        EXPECT_EQ(files.List(rkReports), c.reports);
        EXPECT_EQ(changes - before, c.changed ? 1 : 0);
    }
    EXPECT_EQ(files.List(rkDataModules), Paths({"g.lmd"}));
    // An unknown kind has an empty list.
    EXPECT_TRUE(files.List(7).isEmpty());
}

TEST_F(RecentFilesTest, AClosedReportGoesBackOnTopListedOrNot)
{
    TRecentFiles files;
    for (const char* name : {"a.lmt", "b.lmt", "c.lmt", "d.lmt", "e.lmt"})
        files.AddRecentFile(rkReports, false, Path(QString::fromLatin1(name)));
    // A listed file moves to the top. An unlisted one goes on top and pushes out the last file,
    // a.lmt.
    files.MoveToTop(rkReports, Path("c.lmt"));
    EXPECT_EQ(files.List(rkReports), Paths({"c.lmt", "e.lmt", "d.lmt", "b.lmt", "a.lmt"}));
    files.MoveToTop(rkReports, Path("new.lmt"));
    EXPECT_EQ(files.List(rkReports), Paths({"new.lmt", "c.lmt", "e.lmt", "d.lmt", "b.lmt"}));
    // Contains compares canonical paths, so "./new.lmt" matches.
    EXPECT_TRUE(files.Contains(rkReports, Path("./new.lmt")));
    EXPECT_FALSE(files.Contains(rkReports, Path("a.lmt")));
}

TEST_F(RecentFilesTest, ASetListIsCanonicalWithoutRepeatsAndAtMostFive)
{
    TRecentFiles files;
    int changes = 0;
    files.OnChange = [&] { ++changes; };
    // The list is canonicalised: the two spellings of a.lmd count once and the empty entry is
    // dropped. Only the first five remain, and the whole set fires OnChange once.
    files.SetList(rkDataModules,
                  {Path("sub/../a.lmd"), Path("a.lmd"), QString(), Path("b.lmd"), Path("c.lmd"), Path("d.lmd"),
                   Path("e.lmd"), Path("f.lmd")});
    EXPECT_EQ(files.List(rkDataModules), Paths({"a.lmd", "b.lmd", "c.lmd", "d.lmd", "e.lmd"}));
    EXPECT_EQ(changes, 1);
    // kRecentKinds is the first kind past the end.
    files.SetList(kRecentKinds, {Path("x.lmd")});
    EXPECT_EQ(changes, 1) << "an unknown kind changes nothing";
}

TEST_F(RecentFilesTest, TheListsGoToTheStoreAndComeBack)
{
    TSettingsStore store(Path("registry.ini"));
    TRegIniFile ini(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0"), &store);
    TRecentFiles files;
    files.AddRecentFile(rkReports, false, Path("one.lmt"));
    files.AddRecentFile(rkReports, false, Path("two.lmr"));
    files.AddRecentFile(rkProjects, false, Path("p.lmp"));
    files.Save(ini);

    const QString reports = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config\\ReportFiles");
    // File1 holds the newest file.
    EXPECT_EQ(store.ReadString(reports, QStringLiteral("File1")), Path("two.lmr"));
    EXPECT_EQ(store.ReadString(reports, QStringLiteral("File2")), Path("one.lmt"));
    EXPECT_TRUE(store.ValueExists(reports, QStringLiteral("File5")));
    EXPECT_EQ(store.ReadString(reports, QStringLiteral("File5"), QStringLiteral("x")), QString())
        << "a shorter list writes empty strings past its end";
    EXPECT_EQ(store.ReadString(QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config\\ProjectFiles"),
                               QStringLiteral("File1")),
              Path("p.lmp"));

    TRecentFiles loaded;
    int changes = 0;
    loaded.OnChange = [&] { ++changes; };
    // Loading all three lists fires OnChange once.
    loaded.Load(ini);
    for (int kind = 0; kind < kRecentKinds; ++kind)
        EXPECT_EQ(loaded.List(kind), files.List(kind)) << kind;
    EXPECT_EQ(changes, 1);

    // Edited by hand: gaps, a repeat, a relative spelling of a listed file.
    const QString modules = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config\\DataModuleFiles");
    // The empty File1 is skipped. The repeat and the relative spelling collapse into m.lmd, and
    // File6 lies past the five that are read.
    store.WriteString(modules, QStringLiteral("File1"), QString());
    store.WriteString(modules, QStringLiteral("File2"), Path("m.lmd"));
    store.WriteString(modules, QStringLiteral("File3"), Path("m.lmd"));
    store.WriteString(modules, QStringLiteral("File4"), Path("x/../m.lmd"));
    store.WriteString(modules, QStringLiteral("File5"), Path("n.lmd"));
    store.WriteString(modules, QStringLiteral("File6"), Path("past-the-end.lmd"));
    loaded.Load(ini);
    EXPECT_EQ(loaded.List(rkDataModules), Paths({"m.lmd", "n.lmd"}));
}

TEST_F(RecentFilesTest, ProgramsSavingOneAfterAnotherKeepEachOthersEntries)
{
    // Three programs started on the same stored list each change their own
    // copy, then save in turn: each saves through a store of its own on the
    // one file, as separate processes do.
    const QString base = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0");
    using Step = std::function<void(TRecentFiles&)>;
    // Each helper makes a Step for one program. An empty Step() makes that program change nothing,
    // which the check before each call relies on.
    const auto add = [this](const char* name) {
        return Step(
            [this, name](TRecentFiles& f) { f.AddRecentFile(rkReports, false, Path(QString::fromLatin1(name))); });
    };
    const auto drop = [this](const char* name) {
        return Step(
            [this, name](TRecentFiles& f) { f.AddRecentFile(rkReports, true, Path(QString::fromLatin1(name))); });
    };
    const auto top = [this](const char* name) {
        return Step([this, name](TRecentFiles& f) { f.MoveToTop(rkReports, Path(QString::fromLatin1(name))); });
    };
    const struct Case {
        const char* sentence;
        std::array<Step, 3> programs;
        QStringList saved;
    } cases[] = {
        {"each program's new file stays",
         {add("x.lmt"), add("y.lmt"), add("z.lmt")},
         Paths({"z.lmt", "y.lmt", "x.lmt", "a.lmt", "b.lmt"})},
        {"a removal stays removed and a later addition goes first",
         {drop("a.lmt"), add("y.lmt"), Step()},
         Paths({"y.lmt", "b.lmt"})},
        {"a file moved to the top keeps the others' additions below it",
         {add("x.lmt"), top("b.lmt"), Step()},
         Paths({"b.lmt", "x.lmt", "a.lmt"})},
        {"a program that changed nothing keeps what the others saved",
         {Step(), add("y.lmt"), Step()},
         Paths({"y.lmt", "a.lmt", "b.lmt"})},
        {"a list set anew adds its new names only",
         {add("x.lmt"), Step([this](TRecentFiles& f) {
              // This program drops b.lmt and adds w.lmt. The list saved is w.lmt, then x.lmt added
              // by the first program, then a.lmt.
              f.SetList(rkReports, Paths({"a.lmt", "w.lmt"}));
          }),
          Step()},
         Paths({"w.lmt", "x.lmt", "a.lmt"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // Each case gets its own file, named by its index.
        const QString file = Path(QStringLiteral("merge-%1.ini").arg(&c - cases));
        {
            TSettingsStore seed(file);
            TRegIniFile ini(base, &seed);
            TRecentFiles first;
            first.SetList(rkReports, Paths({"a.lmt", "b.lmt"}));
            first.Save(ini);
        }
        // Each program keeps its own store, as a separate process would.
        std::array<std::unique_ptr<TSettingsStore>, 3> stores;
        std::array<TRecentFiles, 3> programs;
        for (int i = 0; i < 3; ++i) {
            stores[i] = std::make_unique<TSettingsStore>(file);
            programs[i].Load(TRegIniFile(base, stores[i].get()));
        }
        for (int i = 0; i < 3; ++i)
            if (c.programs[i])
                c.programs[i](programs[i]);
        for (int i = 0; i < 3; ++i) {
            TRegIniFile ini(base, stores[i].get());
            programs[i].Save(ini);
            // A save leaves no changes pending in the store.
            EXPECT_FALSE(stores[i]->HasPendingChanges());
        }
        // A fresh store reads what the three saves left in the file.
        TSettingsStore after(file);
        TRecentFiles read;
        read.Load(TRegIniFile(base, &after));
        EXPECT_EQ(read.List(rkReports), c.saved);
    }
}

TEST_F(RecentFilesTest, TheReopenMenuLettersEveryFileNotOpenWithSeparatorsBetweenLists)
{
    TRecentFiles files;
    // Paths are named k<kind>-<i>, five for each kind: fifteen entries in all.
    for (int kind : {rkReports, rkProjects, rkDataModules})
        for (int i = 0; i < kRecentMax; ++i)
            files.AddRecentFile(kind, false, Path(QStringLiteral("k%1-%2").arg(kind).arg(i)));
    const QList<TReopenItem> all = BuildReopenMenu(files, {});
    QString letters;
    QStringList order;
    for (const TReopenItem& item : all) {
        if (item.separator) {
            order << QStringLiteral("-");
            continue;
        }
        letters += item.caption.mid(1, 1);
        EXPECT_EQ(item.caption, QStringLiteral("&%1 %2").arg(item.caption.mid(1, 1), item.hint));
        // The hint is the full path. The two characters after the root and its slash give the
        // kind, as in "k0".
        order << item.hint.mid(root_.size() + 1, 2);
    }
    EXPECT_EQ(letters, QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(order,
              (QStringList{"k0", "k0", "k0", "k0", "k0", "-", "k2", "k2", "k2", "k2", "k2", "-", "k1", "k1", "k1", "k1",
                           "k1"}))
        << "reports, then projects, then data modules";

    // Open files get no entry, and a list left empty gets no separator.
    const QList<TReopenItem> some = BuildReopenMenu(
        files, [&](const QString& path) { return path.contains(QLatin1String("/k2-")) || path == Path("k0-4"); });
    QStringList captions;
    for (const TReopenItem& item : some)
        captions << (item.separator ? QStringLiteral("-") : item.caption.left(2) + item.hint.mid(root_.size() + 1));
    EXPECT_EQ(
        captions,
        (QStringList{"&Ak0-3", "&Bk0-2", "&Ck0-1", "&Dk0-0", "-", "&Ek1-4", "&Fk1-3", "&Gk1-2", "&Hk1-1", "&Ik1-0"}));

    TRecentFiles modulesOnly;
    modulesOnly.AddRecentFile(rkDataModules, false, Path("a&b.lmd"));
    const QList<TReopenItem> one = BuildReopenMenu(modulesOnly, {});
    ASSERT_EQ(one.size(), 1);
    // The path's own & is doubled in the caption, while the hint keeps the raw path.
    EXPECT_EQ(one[0].caption, QStringLiteral("&A ") + Path("a&&b.lmd")) << "the path's own & is not an accelerator";
    EXPECT_EQ(one[0].hint, Path("a&b.lmd"));
    EXPECT_EQ(one[0].kind, rkDataModules);
    // With every list empty, the menu is empty.
    EXPECT_TRUE(BuildReopenMenu(TRecentFiles(), {}).isEmpty());
}

}  // namespace
}  // namespace lum
