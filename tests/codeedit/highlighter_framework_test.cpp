// The highlighter framework: styles and their change handler, the method
// chain that tells editors of changes, the highlighter list, and the styles
// kept in the settings store.
#include "codeedit/ce_errors.h"
#include "codeedit/highlighter_settings.h"
#include "codeedit/register_highlighters.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"
#include "codeedit_test_support.h"
#include "framework/core/strings.h"
#include "framework/system/settings_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lum {
namespace {

// ---- Styles

TEST(HighLightAttributes, FireTheirChangeHandlerOncePerRealChange)
{
    // The style starts with no colours and no font style; clNone stands for "no colour set"
    // throughout these tests.
    TceHighLightAttributes attr(QStringLiteral("Comment"));
    EXPECT_EQ(attr.Background(), clNone);
    EXPECT_EQ(attr.Foreground(), clNone);
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    int changes = 0;
    attr.OnChange = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, &attr);
        ++changes;
    });
    // Each setter counts only when the value really changes: the second clRed and the second bold
    // repeat the current value, and clNone is already the background, so the count is 2 and not 5.
    attr.SetForeground(clRed);
    attr.SetForeground(clRed);
    attr.SetBackground(clNone);
    attr.SetStyle({fsBold});
    attr.SetStyle({fsBold});
    EXPECT_EQ(changes, 2);

    TceHighLightAttributes other(QStringLiteral("String"));
    other.SetForeground(clBlue);
    other.SetStyle({fsItalic, fsUnderline});
    // Assign copies the name, both colours and the style from the other style, and it raises a
    // single change even though several fields differ.
    attr.Assign(&other);
    EXPECT_EQ(changes, 3) << "one change for a whole assignment";
    EXPECT_EQ(attr.Name(), QStringLiteral("String"));
    EXPECT_EQ(attr.Foreground(), clBlue);
    EXPECT_EQ(attr.Background(), clNone);
    EXPECT_EQ(attr.Style(), (TFontStyles{fsItalic, fsUnderline}));
    // A second assignment from the same source finds every field already equal and so raises
    // nothing.
    attr.Assign(&other);
    EXPECT_EQ(changes, 3) << "nothing differed";
}

TEST(HighLighter, TellsHookedEditorsWhenAStyleChanges)
{
    // TOwned holds the highlighter with no owner component and frees it at the end of the test.
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    int heard = 0;
    // The hook's sender is the highlighter itself and not the style that changed, so an editor can
    // tell which highlighter needs a repaint.
    const TNotifyEvent hook = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, hl.Get());
        ++heard;
    });
    // Once hooked, a change to any of the highlighter's styles passes through to the hook; two
    // changes to two different styles give two calls.
    hl->HookAttrChangeEvent(hook);
    hl->KeyAttri()->SetForeground(clNavy);
    hl->StringAttri()->SetStyle({fsBold});
    EXPECT_EQ(heard, 2);
    // Unhooking takes an equal event, so the same hook value that was added is passed here; later
    // style changes then reach no one.
    hl->UnhookAttrChangeEvent(hook);
    hl->KeyAttri()->SetForeground(clRed);
    EXPECT_EQ(heard, 2);
}

// ---- Method chains

TEST(MethodChain, FiresInOrderAndRemovesTheLastMatchingHandler)
{
    // The chain is given a sender, and every handler receives it when it fires.
    TObject sender;
    TceNotifyEventChain chain(&sender);
    QString calls;
    struct TListener {
        QString* calls;
        QChar name;
        void Heard(TObject*) { *calls += name; }
    };
    TListener a{&calls, QLatin1Char('a')};
    TListener b{&calls, QLatin1Char('b')};
    // Each event binds an object to a member function; two events compare equal when both the
    // object and the method match.
    const TNotifyEvent ea(&a, &TListener::Heard);
    const TNotifyEvent eb(&b, &TListener::Heard);
    chain.Add(ea);
    chain.Add(eb);
    // The chain keeps duplicates, so ea is in it twice and fires twice, in the order of adding.
    chain.Add(ea);
    chain.Fire();
    EXPECT_EQ(calls, QStringLiteral("aba"));
    // Remove searches from the end, so only the second ea goes; Count drops from 3 to 2.
    chain.Remove(TNotifyEvent(&a, &TListener::Heard));  // an equal copy finds it
    calls.clear();
    chain.Fire();
    EXPECT_EQ(calls, QStringLiteral("ab")) << "the last a went, the first stays";
    EXPECT_EQ(chain.Count(), 2);
}

TEST(MethodChain, LetsTheExceptionHandlerDecideWhetherToGoOn)
{
    // This chain has no sender, which is why the exception handler below checks for the chain
    // itself as its sender.
    TceNotifyEventChain chain;
    QString calls;
    chain.Add(TNotifyEvent::FromFunction([&](TObject*) {
        calls += QLatin1Char('1');
        throw std::runtime_error("first failed");
    }));
    chain.Add(TNotifyEvent::FromFunction([&](TObject*) { calls += QLatin1Char('2'); }));

    // Without a handler the exception goes on and the rest do not run.
    EXPECT_THROW(chain.Fire(), std::runtime_error);
    EXPECT_EQ(calls, QStringLiteral("1"));

    struct Case {
        bool doContinue;
        const char* calls;
    };
    // Each case sets doContinue and gives the calls it expects: true lets the second handler run
    // after the first throws, and false stops the firing there.
    for (const Case c : {Case{true, "12"}, Case{false, "1"}}) {
        calls.clear();
        QString seen;
        // The handler gets the chain, the caught exception and a flag preset to true; once the
        // handler has run, Fire does not throw again.
        chain.OnException =
            TceExceptionEvent::FromFunction([&](TObject* sender, const std::exception& e, bool& doContinue) {
                EXPECT_EQ(sender, &chain);
                EXPECT_TRUE(doContinue) << "preset to true";
                seen = QString::fromUtf8(e.what());
                doContinue = c.doContinue;
            });
        chain.Fire();
        EXPECT_EQ(calls, QLatin1String(c.calls));
        EXPECT_EQ(seen, QStringLiteral("first failed"));
    }

    // A handler that throws in turn is not passed on as is: Fire wraps the failure in
    // EceMethodChain with a fixed message.
    chain.OnException = TceExceptionEvent::FromFunction(
        [](TObject*, const std::exception&, bool&) { throw std::runtime_error("handler failed"); });
    try {
        chain.Fire();
        FAIL() << "a failing handler must not go unnoticed";
    } catch (const EceMethodChain& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TceNotifyEventChain.DoHandleException : MUST NOT occur any kind of exception in "
                                 "ExceptionHandler"));
    }
}

// ---- The highlighter list

TEST(HighlighterList, HoldsEachClassOnce)
{
    // Registering twice, and then once more by hand, must leave exactly two entries, one for each
    // highlighter class.
    RegisterHighlighters();
    RegisterHighlighters();
    RegisterPlaceableHighlighter(TlbVbsSyn::StaticClass());
    const THighlighterList& list = GetPlaceableHighlighters();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_GE(list.IndexOf(TlbVbsSyn::StaticClass()), 0);
    EXPECT_GE(list.IndexOf(TwmSQLSyn::StaticClass()), 0);
}

TEST(HighLighter, DuplicateStyleNamesAreRefused)
{
    // This subclass adds a second style named "comment" after the base class's own "Comment"
    // style.
    class TTwoComments : public TlbVbsSyn {
    public:
        TTwoComments() : TlbVbsSyn(nullptr)
        {
            AddAttribute(std::make_unique<TceHighLightAttributes>(QStringLiteral("comment")));
        }
    };
    // The names differ only in case and are still refused, so style names are compared without
    // regard to case.
    EXPECT_THROW(TTwoComments(), EStringListError);
}

// ---- Styles in the settings store

class HighlighterRegistry : public ::testing::Test {
protected:
    // Both trees used by these tests are deleted first, so every test starts with nothing stored.
    void SetUp() override
    {
        store().DeleteKey(QStringLiteral("Software\\LumenoTest"));
        store().DeleteKey(QStringLiteral("Software\\ceEdit team"));
    }
    static TSettingsStore& store() { return TSettingsStore::Instance(); }
    static const QString kKey;
};
// Each style of the VBS highlighter is saved under a subkey of this key named after the style.
const QString HighlighterRegistry::kKey = QStringLiteral("Software\\LumenoTest\\Vbs");

TEST_F(HighlighterRegistry, SavedStylesLoadBack)
{
    TOwned<TlbVbsSyn> saved(new TlbVbsSyn(nullptr));
    saved->KeyAttri()->SetForeground(clNavy);
    saved->KeyAttri()->SetStyle({fsBold, fsUnderline});
    saved->CommentAttri()->SetBackground(clYellow);
    // SaveToRegistry writes one subkey per style, with the values Style, Foreground and
    // Background.
    ASSERT_TRUE(saved->SaveToRegistry(HKEY_CURRENT_USER, kKey));
    // The style is stored as a bit set: bold counts 1 and underline counts 4, so {fsBold,
    // fsUnderline} is stored as 5. This matches Style 2 loading as italic further down.
    EXPECT_EQ(store().ReadInteger(kKey + QStringLiteral("\\Reserved word"), QStringLiteral("Style"), -1), 5);
    EXPECT_EQ(store().ReadInteger(kKey + QStringLiteral("\\Reserved word"), QStringLiteral("Foreground"), -1), clNavy);

    TOwned<TlbVbsSyn> loaded(new TlbVbsSyn(nullptr));
    EXPECT_TRUE(loaded->LoadFromRegistry(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(loaded->KeyAttri()->Foreground(), clNavy);
    EXPECT_EQ(loaded->KeyAttri()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(loaded->CommentAttri()->Background(), clYellow);
    // The comment style's italic was never changed on the saved highlighter, so it comes back as
    // its default.
    EXPECT_EQ(loaded->CommentAttri()->Style(), TFontStyles{fsItalic});
    // A style that was saved untouched loads back with no foreground colour.
    EXPECT_EQ(loaded->NumberAttri()->Foreground(), clNone);
}

TEST_F(HighlighterRegistry, ReadsOnlyTheValuesThatArePresent)
{
    // Only this one style subkey exists; 0xFF keeps the four low bits, which are all four font
    // styles.
    store().WriteInteger(kKey + QStringLiteral("\\Comment"), QStringLiteral("Style"), 0xFF);  // bits above 8 dropped
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    hl->CommentAttri()->SetForeground(clGreen);
    // Loading still reads the values that exist, but it reports false because the other styles
    // have no subkey.
    EXPECT_FALSE(hl->LoadFromRegistry(HKEY_CURRENT_USER, kKey)) << "the other styles have no key";
    EXPECT_EQ(hl->CommentAttri()->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut}));
    EXPECT_EQ(hl->CommentAttri()->Foreground(), clGreen) << "a key with only Style keeps the colours";
    EXPECT_EQ(hl->CommentAttri()->Background(), clNone);
    // A key that does not exist gives false and changes nothing.
    EXPECT_FALSE(hl->LoadFromRegistry(HKEY_CURRENT_USER, QStringLiteral("Software\\LumenoTest\\Missing")));
    // The values were written only under the current user, so the same path under the local
    // machine key is not found.
    EXPECT_FALSE(hl->LoadFromRegistry(HKEY_LOCAL_MACHINE, kKey));
}

TEST_F(HighlighterRegistry, DamagedValuesLoadWhatTheyCan)
{
    // Each of the three values is damaged or valid on its own, so the test shows that every field
    // is read separately.
    const QString comment = kKey + QStringLiteral("\\Comment");
    store().WriteString(comment, QStringLiteral("Foreground"), QStringLiteral("not a number"));
    // Text that is not a number and a number too big for a colour both leave their colour at
    // clNone.
    store().WriteString(comment, QStringLiteral("Background"), QStringLiteral("99999999999999"));
    store().WriteInteger(comment, QStringLiteral("Style"), 2);
    TOwned<TlbVbsSyn> hl(new TlbVbsSyn(nullptr));
    // The result is false because the other styles have no subkey, not because of the damaged
    // values.
    EXPECT_FALSE(hl->LoadFromRegistry(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(hl->CommentAttri()->Foreground(), clNone);
    EXPECT_EQ(hl->CommentAttri()->Background(), clNone);
    // The valid Style value still loads even though both colours failed.
    EXPECT_EQ(hl->CommentAttri()->Style(), TFontStyles{fsItalic});
}

TEST_F(HighlighterRegistry, SqlUserSettingsLoadAllSixStylesOrNone)
{
    // User settings for the SQL highlighter are read from the subkeys of this path, and each
    // subkey is one named set of six styles.
    const QString base = QStringLiteral("Software\\ceEdit team\\Highlighters\\SQL\\");
    const char* const styles[] = {"Comment", "Identifier", "Reserved word", "Number", "String", "Symbol"};
    for (const char* style : styles) {
        store().WriteInteger(base + QStringLiteral("Dark\\") + QLatin1String(style), QStringLiteral("Foreground"),
                             clWhite);
        // Broken gets every style except Symbol, so it is incomplete; Dark gets all six.
        if (QLatin1String(style) != QLatin1String("Symbol"))
            store().WriteInteger(base + QStringLiteral("Broken\\") + QLatin1String(style), QStringLiteral("Foreground"),
                                 clRed);
    }
    TOwned<TwmSQLSyn> hl(new TwmSQLSyn(nullptr));
    TStringList settings;
    // The names come back in sorted order, so index 0 is Broken and index 1 is Dark.
    hl->EnumUserSettings(settings);
    EXPECT_EQ(settings.ToStringList(), QStringList({"Broken", "Dark"}));

    // A set with a missing style fails as a whole, and the styles that had already been read are
    // put back to what they were.
    EXPECT_FALSE(hl->UseUserSettings(0)) << "Broken lacks Symbol";
    for (int i = 0; i < hl->GetAttribCount(); ++i)
        EXPECT_EQ(hl->GetAttribute(i)->Foreground(), clNone) << "every style restored";
    EXPECT_TRUE(hl->UseUserSettings(1));
    for (int i = 0; i < hl->GetAttribCount(); ++i)
        EXPECT_EQ(hl->GetAttribute(i)->Foreground(), clWhite);
    // An index past the list, or below zero, is refused.
    EXPECT_FALSE(hl->UseUserSettings(2));
    EXPECT_FALSE(hl->UseUserSettings(-1));

    // The VBS highlighter has no user settings, so it refuses index 0 and empties the list it is
    // given.
    TOwned<TlbVbsSyn> vbs(new TlbVbsSyn(nullptr));
    EXPECT_FALSE(vbs->UseUserSettings(0));
    settings.Add(QStringLiteral("x"));
    vbs->EnumUserSettings(settings);
    EXPECT_EQ(settings.Count(), 0);
}

// ---- Colour settings of the two stored forms

TEST_F(HighlighterRegistry, ReadsOldFormColourSettings)
{
    const QString key = QStringLiteral("Software\\LumenoTest\\Old");
    struct Case {
        const char* why;
        const char* value;
        bool ok;
        TColor fg;
        TColor bg;
        TFontStyles style;
    };
    // Examples traced from the cases: index 9 gives clRed, index 14 gives clAqua and index 15
    // gives clWhite. When a default flag is 1, the matching index is not read, so even "junk" is
    // accepted; 16 and "red" fail, and so do six fields.
    const Case cases[] = {
        {"indexed colours and styles", "x,y,BIU,0,0,9,14", true, clRed, clAqua, {fsBold, fsItalic, fsUnderline}},
        {"default colours ignore the indexes", "x,y,,1,1,junk,99", true, clWindowText, clWindow, {}},
        {"one style letter", "x,y,I,1,0,0,15", true, clWindowText, clWhite, {fsItalic}},
        {"an index past the table", "x,y,B,0,0,16,0", false, clNone, clNone, {fsStrikeOut}},
        {"an index that is no number", "x,y,B,0,0,red,0", false, clNone, clNone, {fsStrikeOut}},
        {"six fields", "x,y,B,0,0,1", false, clNone, clNone, {fsStrikeOut}},
    };
    for (const Case& c : cases) {
        store().WriteString(key, QStringLiteral("Keyword"), QLatin1String(c.value));
        TceHighLightAttributes attr(QStringLiteral("Reserved word"));
        // Strikeout is set beforehand because the letters cannot express it. A failed read leaves
        // it in place, while a good read replaces the whole style with the letters given.
        attr.SetStyle({fsStrikeOut});
        EXPECT_EQ(ReadOldFormColorSetting(key, QStringLiteral("Keyword"), attr), c.ok) << c.why;
        EXPECT_EQ(attr.Foreground(), c.fg) << c.why;
        EXPECT_EQ(attr.Background(), c.bg) << c.why;
        EXPECT_EQ(attr.Style(), c.style) << c.why;
    }
    // A missing value, or a missing key, gives false.
    TceHighLightAttributes attr(QStringLiteral("x"));
    EXPECT_FALSE(ReadOldFormColorSetting(key, QStringLiteral("Missing"), attr));
    EXPECT_FALSE(ReadOldFormColorSetting(QStringLiteral("Software\\Nowhere"), QStringLiteral("Keyword"), attr));
}

TEST_F(HighlighterRegistry, ReadsNewFormColourSettingsOnlyWhenComplete)
{
    // A new-form setting is a subkey per style, with the colours given as indexes and the font
    // styles and default flags as separate text values.
    const QString key = QStringLiteral("Software\\LumenoTest\\New");
    const QString setting = key + QStringLiteral("\\Comment");
    auto write = [&](const char* name, const char* value) {
        store().WriteString(setting, QLatin1String(name), QLatin1String(value));
    };
    // In this colour table, index 4 gives clNavy and index 7 gives clSilver, as the checks below
    // show.
    write("Foreground Color", "4");
    write("Background Color", "7");
    // The flag values are read as booleans whatever their case or form: "True" sets bold, while
    // "false" and "0" leave italic and underline off.
    write("Bold", "True");
    write("Italic", "false");
    write("Underline", "0");
    write("Default Foreground", "FALSE");

    TceHighLightAttributes attr(QStringLiteral("Comment"));
    // All eight values must be present. With one missing, nothing is applied: the style keeps no
    // colour and no font style.
    EXPECT_FALSE(ReadNewFormColorSetting(key, QStringLiteral("Comment"), attr)) << "no Default Background";
    EXPECT_EQ(attr.Foreground(), clNone);
    EXPECT_EQ(attr.Style(), TFontStyles{});

    // Default Background "0" means the stored background index is used.
    write("Default Background", "0");
    EXPECT_TRUE(ReadNewFormColorSetting(key, QStringLiteral("Comment"), attr));
    EXPECT_EQ(attr.Foreground(), clNavy);
    EXPECT_EQ(attr.Background(), clSilver);
    EXPECT_EQ(attr.Style(), TFontStyles{fsBold});

    // "yes" and "1" both switch to the default colours, which are clWindowText and clWindow, and
    // the stored indexes are then ignored.
    write("Default Foreground", "yes");
    write("Default Background", "1");
    EXPECT_TRUE(ReadNewFormColorSetting(key, QStringLiteral("Comment"), attr));
    EXPECT_EQ(attr.Foreground(), clWindowText);
    EXPECT_EQ(attr.Background(), clWindow);

    // With the default foreground off again, the foreground index is read; -1 and "seven" both
    // fail.
    write("Default Foreground", "0");
    write("Foreground Color", "-1");
    TceHighLightAttributes untouched(QStringLiteral("Comment"));
    // A new style is used so that the check shows a failed read leaves both colours untouched.
    EXPECT_FALSE(ReadNewFormColorSetting(key, QStringLiteral("Comment"), untouched)) << "index outside 0..15";
    EXPECT_EQ(untouched.Background(), clNone);
    write("Foreground Color", "seven");
    EXPECT_FALSE(ReadNewFormColorSetting(key, QStringLiteral("Comment"), untouched));
    EXPECT_EQ(untouched.Foreground(), clNone);
}

}  // namespace
}  // namespace lum
