// The speed bars in the settings store: the three default bars of a first
// run, a save that a load gives back unchanged, a floating bar that comes
// back docked, and damaged values that read as defaults.
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"
#include "shell/speed_bar_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// The root of the settings; Dump strips it from every key, so its lines begin with "\SpeedBars".
const QString kBase = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0");
const QString kBars = kBase + QStringLiteral("\\SpeedBars");
// The layouts below count with 23 as the width of a button.
constexpr TSpeedBarMetrics kMetrics{23, 22};

// Turns a bar into its image indexes, with -1 for each separator; the default File bar gives {1,
// 2, 4, 6, 9, 5}.
std::vector<int> Commands(const TSpeedBarState& bar)
{
    std::vector<int> commands;
    for (const TSpeedBarButton& button : bar.buttons)
        commands.push_back(button.kind == sbkSeparator ? -1 : button.imageIndex);
    return commands;
}

// Every value below a key, sub-keys included, as "path: name=value".
QStringList Dump(const TSettingsStore& store, const QString& key)
{
    // Values come first, then each sub-key in turn, in the order the store returns them, so two
    // dumps are equal only when their order matches too.
    QStringList lines;
    for (const QString& name : store.ValueNames(key))
        lines << QStringLiteral("%1: %2=%3").arg(key.mid(kBase.size()), name, store.ReadString(key, name));
    for (const QString& sub : store.SubKeys(key))
        lines << Dump(store, key + u'\\' + sub);
    return lines;
}

class SpeedBarStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QTemporaryDir dir_;
    // Members are built in declaration order, so dir_ exists before the store file path is taken
    // from it, and ini_ comes after the store whose address it gets.
    TSettingsStore store_{dir_.path() + QStringLiteral("/registry.ini")};
    TRegIniFile ini_{kBase, &store_};
};

TEST_F(SpeedBarStoreTest, AFirstRunGetsTheThreeDefaultBars)
{
    // The store file is empty, so there is no bar count to read.
    const std::vector<TSpeedBarState> bars = LoadSpeedBarStates(ini_, kMetrics);
    ASSERT_EQ(bars.size(), 3u);
    const struct Row {
        const char* tab;
        std::vector<int> commands;
        int left, top, width, height;
    } rows[] = {
        // 6 buttons of 23 with 1 between end at 143; the bar is 4 wider.
        {"File", {1, 2, 4, 6, 9, 5}, 0, 0, 147, 20},
        {"Extra", {24, 25, 27}, 0, 22, 75, 20},
        {"View", {22, 23, 11, 12}, 71, 22, 99, 20},
    };
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(rows[i].tab);
        EXPECT_EQ(bars[i].tabName, QString::fromLatin1(rows[i].tab));
        EXPECT_EQ(Commands(bars[i]), rows[i].commands);
        EXPECT_EQ(bars[i].left, rows[i].left);
        EXPECT_EQ(bars[i].top, rows[i].top);
        EXPECT_EQ(bars[i].width, rows[i].width);
        EXPECT_EQ(bars[i].height, rows[i].height);
        EXPECT_TRUE(bars[i].name.isEmpty());
    }
}

TEST_F(SpeedBarStoreTest, SaveLoadSaveGivesTheSameSection)
{
    std::vector<TSpeedBarState> bars = DefaultSpeedBars(kMetrics);
    bars[0].name = QStringLiteral("SpeedPanel1");
    bars[1].name = QStringLiteral("SpeedPanel2");
    // A separator at position 1 of the second bar is saved as ButtonKind1=1; with the hidden
    // button left out, its ButtonCount is 4.
    bars[1].buttons.insert(bars[1].buttons.begin() + 1, TSpeedBarButton{sbkSeparator, 0, true});
    bars[1].buttons.push_back(TSpeedBarButton{sbkButton, 40, false});  // a hidden one is not saved
    bars[2].left = 300;
    // It is saved as 33 and loaded back as 31, so the load takes off the 2 the save adds.
    bars[2].height = 31;
    SaveSpeedBarStates(ini_, bars);
    const QStringList first = Dump(store_, kBars);

    EXPECT_TRUE(first.contains(QStringLiteral("\\SpeedBars: SpeedBars=3")));
    EXPECT_TRUE(first.contains(QStringLiteral("\\SpeedBars\\SpeedBar2: ButtonCount=4")));
    EXPECT_TRUE(first.contains(QStringLiteral("\\SpeedBars\\SpeedBar2: ButtonKind1=1")));
    EXPECT_TRUE(first.contains(QStringLiteral("\\SpeedBars\\SpeedBar3: Height=33"))) << "the panel's height + 2";
    EXPECT_TRUE(first.contains(QStringLiteral("\\SpeedBars\\SpeedBar1: Floating=0")));

    const std::vector<TSpeedBarState> loaded = LoadSpeedBarStates(ini_, kMetrics);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[2].height, 31) << "a bar keeps its height across starts";
    EXPECT_EQ(loaded[1].buttons.size(), 4u);
    EXPECT_EQ(loaded[0].name, QStringLiteral("SpeedPanel1"));
    // Saving what was loaded must write the same section, value for value and in the same order.
    SaveSpeedBarStates(ini_, loaded);
    EXPECT_EQ(Dump(store_, kBars), first);

    // Fewer bars later: the old sections go with the save.
    SaveSpeedBarStates(ini_, {loaded[0]});
    EXPECT_FALSE(store_.KeyExists(kBars + QStringLiteral("\\SpeedBar2")));
    EXPECT_EQ(LoadSpeedBarStates(ini_, kMetrics).size(), 1u);
}

TEST_F(SpeedBarStoreTest, ABarSavedFloatingComesBackDockedAtItsPlace)
{
    TSpeedBarState bar;
    bar.name = QStringLiteral("Floater");
    bar.tabName = QStringLiteral("Mine");
    bar.floating = true;
    bar.left = 640;
    bar.top = 480;
    bar.width = 120;
    bar.height = 24;
    // The separator's image index 3 is kept through the save, since the comparison below checks
    // every field.
    bar.buttons = {{sbkButton, 7, true}, {sbkSeparator, 3, true}, {sbkButton, 8, true}};
    SaveSpeedBarStates(ini_, {bar});
    EXPECT_EQ(store_.ReadString(kBars + QStringLiteral("\\SpeedBar1"), QStringLiteral("Floating")),
              QStringLiteral("1"));

    const std::vector<TSpeedBarState> loaded = LoadSpeedBarStates(ini_, kMetrics);
    ASSERT_EQ(loaded.size(), 1u);
    TSpeedBarState expected = bar;
    expected.floating = false;
    // A load equals the saved bar in every field except floating.
    EXPECT_EQ(loaded[0], expected);
    // The separator is 4 wide whatever it was: 23 + 1 + 4 + 1 + 23.
    const TSpeedBarLayout layout = LayoutSpeedBar(loaded[0], kMetrics);
    // Lefts are 0, then 0 + 23 + 1 = 24, then 24 + 4 + 1 = 29; the last button ends at 29 + 23 =
    // 52.
    EXPECT_EQ(layout.lefts, (std::vector<int>{0, 24, 29}));
    EXPECT_EQ(layout.rightEnd, 52);
}

TEST_F(SpeedBarStoreTest, DamagedValuesReadAsDefaults)
{
    const QString bar1 = kBars + QStringLiteral("\\SpeedBar1");
    const struct Case {
        const char* sentence;
        // The section under test's key, followed by the count, the first bar's buttons, width,
        // panel height and top after loading.
        const char* key;  // below the bar count's section; "" is the count itself
        const char* name;
        const char* value;
        int bars;     // bars loaded
        int buttons;  // of the first bar
        int width;    // of the first bar
        int height;   // of the first bar's panel
        int top;
    } cases[] = {
        {"a count that is no number gives the default bars", "", "SpeedBars", "many", 3, 6, 147, 20, 0},
        {"a negative count gives the default bars", "", "SpeedBars", "-4", 3, 6, 147, 20, 0},
        {"a huge count is cut to 100", "", "SpeedBars", "2000000000", 100, 2, 50, 30, 5},
        {"a huge button count is cut to 200", "\\SpeedBar1", "ButtonCount", "99999", 1, 200, 50, 30, 5},
        {"a negative button count is none", "\\SpeedBar1", "ButtonCount", "-1", 1, 0, 50, 30, 5},
        {"a negative width is 100", "\\SpeedBar1", "Width", "-30", 1, 2, 100, 30, 5},
        {"a width no window has is 100", "\\SpeedBar1", "Width", "99999999", 1, 2, 100, 30, 5},
        {"a height that is no number is one button", "\\SpeedBar1", "Height", "tall", 1, 2, 50, 20, 5},
        {"a height below 2 is one button", "\\SpeedBar1", "Height", "1", 1, 2, 50, 20, 5},
        {"a top beyond 32 bits is 0", "\\SpeedBar1", "Top", "99999999999", 1, 2, 50, 30, 0},
        {"a top no window has is 0", "\\SpeedBar1", "Top", "-900000", 1, 2, 50, 30, 0},
    };
    // Each case first saves one good bar (50 wide, 30 high, top 5, two buttons) and then
    // overwrites a single value, so every other field must load unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TSpeedBarState bar;
        bar.name = QStringLiteral("Good");
        bar.width = 50;
        bar.height = 30;
        bar.top = 5;
        bar.buttons = {{sbkButton, 1, true}, {sbkButton, 2, true}};
        SaveSpeedBarStates(ini_, {bar});
        store_.WriteString(kBars + QString::fromLatin1(c.key), QString::fromLatin1(c.name),
                           QString::fromLatin1(c.value));

        const std::vector<TSpeedBarState> loaded = LoadSpeedBarStates(ini_, kMetrics);
        ASSERT_EQ(static_cast<int>(loaded.size()), c.bars);
        EXPECT_EQ(static_cast<int>(loaded[0].buttons.size()), c.buttons);
        EXPECT_EQ(loaded[0].width, c.width);
        EXPECT_EQ(loaded[0].height, c.height);
        EXPECT_EQ(loaded[0].top, c.top);
    }
    // A missing bar section reads as a new, empty bar named nothing.
    SaveSpeedBarStates(ini_, {});
    store_.WriteString(kBars, QStringLiteral("SpeedBars"), QStringLiteral("1"));
    const std::vector<TSpeedBarState> bare = LoadSpeedBarStates(ini_, kMetrics);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0], (TSpeedBarState{QString(), QStringLiteral("ToolBar"), false, 0, 0, 100, 20, {}}));
    // Kinds other than 0 are separators; image indexes are kept as stored.
    store_.WriteString(bar1, QStringLiteral("ButtonCount"), QStringLiteral("2"));
    store_.WriteString(bar1, QStringLiteral("ButtonKind0"), QStringLiteral("7"));
    store_.WriteString(bar1, QStringLiteral("ButtonImageIndex1"), QStringLiteral("-3"));
    const std::vector<TSpeedBarState> odd = LoadSpeedBarStates(ini_, kMetrics);
    ASSERT_EQ(odd[0].buttons.size(), 2u);
    EXPECT_EQ(odd[0].buttons[0].kind, sbkSeparator);
    EXPECT_EQ(odd[0].buttons[1].imageIndex, -3) << "the main window disables a button of no command";
}

}  // namespace
}  // namespace lum
