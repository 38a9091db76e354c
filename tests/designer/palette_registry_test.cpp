// The palette registry as the designer's start-up fills it: pages and their
// order, queries out of range, duplicates, moving a class to another page,
// the images and the hints.
#include "designer/palette_registry.h"
#include "designer/register_designer.h"
#include "designer_fixture.h"

#include "document/data_module.h"
#include "document/translation.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/qr_name.h"
#include "framework/core/exceptions.h"
#include "framework/system/paths.h"

#include <QFile>
#include <QRegularExpression>

namespace lum::test {
namespace {

// Each test starts from an empty registry refilled by the designer's own registration. Without the
// reset, registering again would meet TQRLabel and the other classes already there and throw the
// duplicate error that a later test checks.
class Palette : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        ResetLumPalette();
        RegisterDesignerPalette();
    }
    void TearDown() override
    {
        // The next test (and the program) finds the registry as start-up left it.
        ResetLumPalette();
        RegisterDesignerPalette();
        DesignerTest::TearDown();
    }
    // Reads one page's class names in index order. For a page out of range LumComponentCount gives
    // -1, so the loop does not run and the list comes back empty.
    static QStringList Classes(int page)
    {
        QStringList out;
        for (int j = 0; j < LumComponentCount(page); ++j)
            out << LumComponentClassName(page, j);
        return out;
    }
};

TEST_F(Palette, PagesAndClassesStandInTheirOrder)
{
    // Start-up makes four pages: bands, controls, the extra page, and the page of variant classes.
    ASSERT_EQ(LumComponentPageCount(), 4);
    EXPECT_EQ(LumComponentPageName(0), "Bands");
    EXPECT_EQ(Classes(0),
              (QStringList{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup", "TQRStringsBand", "TQRLoopBand"}));
    EXPECT_EQ(LumComponentPageName(1), "Controls");
    EXPECT_EQ(Classes(1),
              (QStringList{"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo", "TQRRichText", "TQRDBRichText",
                           "TQRShape", "TQRImage", "TQRDBImage"}));
    EXPECT_EQ(LumComponentPageName(2), "Extra");
    EXPECT_EQ(Classes(2), (QStringList{"TQRBarcode", "TQrRLabel"}));
    EXPECT_EQ(LumComponentPageName(3), "Kestrin");
    EXPECT_EQ(Classes(3),
              (QStringList{"TKsQRLabel", "TKsQRDBText", "TKsQRExpr", "TKsQRSysData", "TKsQRExprMemo", "TKsQRMemo",
                           "TKsQRRichText", "TKsQRDBRichText", "TKsQRShape", "TKsQRImage", "TKsQRDBImage"}));
}

TEST_F(Palette, QueriesOutOfRangeGiveMarks)
{
    for (int page : {-1, 4, 99}) {
        EXPECT_EQ(LumComponentPageName(page), "?????") << page;
        EXPECT_EQ(LumComponentCount(page), -1) << page;
        EXPECT_EQ(LumComponentClassName(page, 0), "?????") << page;
    }
    EXPECT_EQ(LumComponentClassName(0, 6), "?????");
    EXPECT_EQ(LumComponentClassName(0, -1), "?????");
    EXPECT_EQ(LumComponentInfoRec(0, 6), nullptr);
    ASSERT_NE(LumComponentInfoRec(1, 0), nullptr);
    // The record at page 1, index 0 holds the class object of TQRLabel, the first class on
    // Controls.
    EXPECT_EQ(LumComponentInfoRec(1, 0)->componentClass, TQRLabel::StaticClass());
}

// GetClass finds these classes but FindLumComponentClass does not, since they are on no page. For
// them GetLumComponentInfo still answers: unregistered, image 0, and the name without its first
// character as the hint, so "TQuery" gives "Query".
TEST_F(Palette, ClassesOnlyFilesNameAreStreamableButOnNoPage)
{
    for (const char* name : {"TTable", "TQuery", "TQReport", "TQRName", "TDataSource"}) {
        EXPECT_NE(GetClass(QLatin1String(name)), nullptr) << name;
        EXPECT_EQ(FindLumComponentClass(QLatin1String(name)), nullptr) << name;
        const TLumComponentInfo info = GetLumComponentInfo(QLatin1String(name));
        EXPECT_FALSE(info.registered) << name;
        EXPECT_EQ(info.imageIndex, 0);
        EXPECT_EQ(info.hint, QLatin1String(name).mid(1));
    }
    // Lookup by class name ignores case.
    EXPECT_EQ(FindLumComponentClass(QStringLiteral("tqrlabel")), TQRLabel::StaticClass()) << "any case";
}

TEST_F(Palette, ADuplicateClassStopsTheRestOfThatCall)
{
    // The classes register in the order given. TQRExprMemo is new, TQRLabel is already on Controls
    // and throws, and TQRName is never reached.
    try {
        RegisterLumComponents(QStringLiteral("Mine"),
                              {TQRExprMemo::StaticClass(), TQRLabel::StaticClass(), TQRName::StaticClass()});
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The message has no space between "class" and the class name.
        EXPECT_EQ(e.Message(), "Duplicate classTQRLabel");
    }
    EXPECT_EQ(FindLumComponentClass(QStringLiteral("TQRExprMemo")), TQRExprMemo::StaticClass()) << "before it: kept";
    EXPECT_EQ(FindLumComponentClass(QStringLiteral("TQRName")), nullptr) << "after it: not registered";
    // The new page "Mine" still exists as the fifth page and holds only the class registered
    // before the throw.
    EXPECT_EQ(Classes(4), QStringList{"TQRExprMemo"});
    EXPECT_EQ(Classes(1).count(QStringLiteral("TQRLabel")), 1);
}

TEST_F(Palette, MovingAClassPutsItFirstAndKeepsTheEmptiedPage)
{
    // "bands" finds the "Bands" page. The class leaves Controls and goes to the front of Bands.
    MoveLumComponentPage(QStringLiteral("bands"), QStringLiteral("TQRMemo"));
    EXPECT_EQ(Classes(0).first(), "TQRMemo") << "the page is found without regard to case";
    EXPECT_EQ(Classes(1),
              (QStringList{"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRRichText", "TQRDBRichText", "TQRShape",
                           "TQRImage", "TQRDBImage"}));

    // The range-for keeps its own copy of page 1's names. The first move creates "Kept" at index
    // 0, so Controls shifts to index 2. Each later class goes first, which reverses the order:
    // TQRLabel ends last and TQRDBImage first.
    for (const QString& name : Classes(1))
        MoveLumComponentPage(QStringLiteral("Kept"), name);
    ASSERT_EQ(LumComponentPageCount(), 5);
    EXPECT_EQ(LumComponentPageName(0), "Kept") << "a new page goes first";
    EXPECT_EQ(Classes(0).first(), "TQRDBImage") << "each moved class goes first";
    EXPECT_EQ(Classes(0).last(), "TQRLabel");
    EXPECT_EQ(LumComponentPageName(2), "Controls");
    EXPECT_EQ(LumComponentCount(2), 0) << "the old page stays, empty";

    // The class is looked up before any page is made, so an unknown name leaves the page count at
    // 5.
    MoveLumComponentPage(QStringLiteral("Other"), QStringLiteral("TNothing"));
    EXPECT_EQ(LumComponentPageCount(), 5) << "an unknown class moves nothing and makes no page";
}

// The palette configuration hands back whole pages.
TEST_F(Palette, ReplacingThePagesKeepsEveryClassAndDropsEmptyPages)
{
    // Each case holds the pages handed to SetLumComponentPages, the page names expected after the
    // call, and the expected classes of those first pages.
    struct Case {
        const char* why;
        std::vector<TLumComponentPage> pages;
        QStringList names;                 // the pages after
        std::vector<QStringList> classes;  // their classes
    };
    const QStringList bands{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup", "TQRStringsBand", "TQRLoopBand"};
    const QStringList controls{"TQRLabel",    "TQRDBText",     "TQRExpr",  "TQRSysData", "TQRMemo",
                               "TQRRichText", "TQRDBRichText", "TQRShape", "TQRImage",   "TQRDBImage"};
    // Every Controls and Bands class is named on the Controls page, so Bands is left with none and
    // is dropped.
    std::vector<QString> everything(controls.begin(), controls.end());
    everything.insert(everything.end(), bands.begin(), bands.end());
    // In the third case TQRMemo counts only at its first mention, on New. "Other" ends empty and
    // is dropped, and Bands and Controls, not named, follow with their remaining classes. The
    // regex keeps every name except exactly TQRMemo.
    const Case cases[] = {
        {"a page left empty is dropped", {{"Bands", {}}, {"Controls", everything}}, {"Controls"}, {controls + bands}},
        {"reordered pages and classes",
         {{"Controls", {"TQRShape", "TQRLabel"}}, {"Bands", {"TQRLoopBand"}}},
         {"Controls", "Bands"},
         {{"TQRShape", "TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo", "TQRRichText", "TQRDBRichText",
           "TQRImage", "TQRDBImage"},
          {"TQRLoopBand", "TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup", "TQRStringsBand"}}},
        {"unknown names and a second mention are skipped",
         {{"New", {"TNothing", "TQRMemo", "TQRMemo"}}, {"Other", {"TQRMemo"}}},
         {"New", "Bands", "Controls"},
         {{"TQRMemo"}, bands, QStringList(controls).filter(QRegularExpression("^(?!TQRMemo$)"))}},
        {"no pages at all keeps every class where it was", {}, {"Bands", "Controls"}, {bands, controls}},
    };
    for (const Case& c : cases) {
        // SetLumComponentPages changes the registry, so each case starts again from the start-up
        // palette.
        ResetLumPalette();
        RegisterDesignerPalette();
        SetLumComponentPages(c.pages);
        QStringList names;
        for (int p = 0; p < LumComponentPageCount(); ++p)
            names << LumComponentPageName(p);
        // The barcode's and the printable variants' pages, which no case
        // names, keep their classes last.
        EXPECT_EQ(names, c.names + QStringList({"Extra", "Kestrin"})) << c.why;
        // The loop is bounded by both sizes, so a case that ends with fewer pages than expected
        // cannot index past either list.
        for (size_t p = 0; p < c.classes.size() && p < static_cast<size_t>(names.size()); ++p)
            EXPECT_EQ(Classes(static_cast<int>(p)), c.classes[p]) << c.why << ", page " << p;
        // No class is lost in any case: TQRMemo is still found, and page 0 has a first record.
        EXPECT_NE(FindLumComponentClass(QStringLiteral("TQRMemo")), nullptr) << c.why;
        EXPECT_NE(LumComponentInfoRec(0, 0), nullptr) << c.why;
    }
}

TEST_F(Palette, EachClassHasItsImageAndAClassWithoutOneListsMinusOne)
{
    // Checks that every class on a page has an image of 24 by 24 with a transparent bottom-left
    // pixel and at least one pixel that is not transparent.
    const TImageList& images = LumPaletteImages();
    for (const char* name : {"BARROW", "BLEFT", "BRIGHT"})
        EXPECT_GE(LumPaletteImageIndex(QLatin1String(name)), 0) << name;
    for (int page = 0; page < LumComponentPageCount(); ++page)
        for (int j = 0; j < LumComponentCount(page); ++j) {
            const TLumInfoRec* rec = LumComponentInfoRec(page, j);
            ASSERT_GE(rec->imageIndex, 0) << LumComponentClassName(page, j).toStdString();
            const QImage image = images.Image(rec->imageIndex);
            EXPECT_EQ(image.size(), QSize(24, 24));
            EXPECT_EQ(qAlpha(image.pixel(0, 23)), 0) << "the bottom-left colour is transparent";
            bool drawn = false;
            // The scan stops at the first pixel with any alpha.
            for (int y = 0; y < 24 && !drawn; ++y)
                for (int x = 0; x < 24 && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn) << "something is drawn";
        }
    // A class with no drawing of its own nor of a base.
    RegisterLumComponents(QStringLiteral("Mine"), {TLumDataModuleLink::StaticClass()});
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TLumDataModuleLink")).imageIndex, -1);
    // A variant shows its base's drawing.
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TKsQRShape")).imageIndex,
              GetLumComponentInfo(QStringLiteral("TQRShape")).imageIndex);
    // Image gives a null image for -1 and for Count(), the first index past the end.
    EXPECT_EQ(images.Image(-1).isNull(), true);
    EXPECT_EQ(images.Image(images.Count()).isNull(), true);
}

TEST_F(Palette, ABrokenBitmapAddsNoImage)
{
    const int before = LumPaletteImages().Count();
    // Bitmap data that cannot be read, or that is empty, returns -1 and adds nothing to the list.
    EXPECT_EQ(AddLumPaletteBitmap(QByteArray("BM\x10\x00garbage", 11)), -1);
    EXPECT_EQ(AddLumPaletteBitmap(QByteArray()), -1);
    EXPECT_EQ(LumPaletteImages().Count(), before);
}

TEST_F(Palette, HintsComeFromTheLanguageAndUnregisteredNamesLoseTheirT)
{
    struct Case {
        const char* name;
        bool registered;
        const char* hint;
    } cases[] = {
        {"TQRLabel", true, "Text label"},
        {"TQRBand", true, "Band"},
        {"TQRSubDetail", true, "Subdetailband"},
        {"TQRDBText", true, "Db Text"},
        {"TQRStringsBand", true, "String list band"},
        {"TQRMemo", true, "Memo"},
        {"TQRShape", true, "Shape"},
        {"TQRDBRichText", true, "DB RTF Richtext"},
        {"TQRDBImage", true, "DB Image"},
        {"TQRBarcode", true, "Barcode"},
        {"TQrRLabel", true, "Rotated label"},
        {"TSomething", false, "Something"},
    };
    for (const Case& c : cases) {
        // Registered classes take their hint from the built-in texts. The unregistered
        // "TSomething" drops its first character to give "Something".
        const TLumComponentInfo info = GetLumComponentInfo(QLatin1String(c.name));
        EXPECT_EQ(info.registered, c.registered) << c.name;
        EXPECT_EQ(info.hint, QLatin1String(c.hint)) << c.name;
    }
    // A registered class whose hint was emptied shows its name without the T.
    ASSERT_TRUE(SetLumComponentHint(QStringLiteral("tqrexpr"), QString()));
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRExpr")).hint, "QRExpr");
    // TTable is on no page, so setting its hint fails and returns false.
    EXPECT_FALSE(SetLumComponentHint(QStringLiteral("TTable"), QStringLiteral("x"))) << "on no page";
}

// Page names are the language's at registration; hints follow every change.
TEST_F(Palette, PageNamesAndHintsComeFromTheLanguageInForce)
{
    // Points the executable path into the test's directory, where the language files below are
    // written.
    SetExecutablePath(Path(QStringLiteral("qrlumeno")));
    // Writes the lines joined with newlines, plus a final newline, replacing any earlier file.
    auto write = [&](const QString& name, const QStringList& lines) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
    };
    // 510 texts, all empty except the four set here.
    QStringList texts(510);
    texts[34] = QStringLiteral("Steuerelemente");
    texts[35] = QStringLiteral("Baender");
    texts[491] = QStringLiteral("Bereich");
    texts[497] = QStringLiteral("Ausdruck");  // 33496 (Text label) stays empty
    // The list file names the code DEU and its display name; the second file holds that code's
    // texts, one per line.
    write(QStringLiteral("Layout.LNG"), {QStringLiteral("DEU"), QStringLiteral("Deutsch")});
    write(QStringLiteral("Layout.DEU"), texts);
    BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    // The notify is added before the switch so that UpdatePaletteHints runs when the language
    // changes. Its id is kept so it can be removed at the end.
    const int notify = AddLanguageNotify(&UpdatePaletteHints);
    ASSERT_TRUE(SelectLanguage(QStringLiteral("DEU"), kLanguageBaseId));

    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRBand")).hint, "Bereich");
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRExpr")).hint, "Ausdruck");
    // An empty text gives the full class name, "TQRLabel". This differs from an emptied hint,
    // which drops the T.
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRLabel")).hint, "TQRLabel") << "an empty text keeps the name";
    EXPECT_EQ(LumComponentPageName(0), "Bands") << "pages keep the names they were made with";
    ResetLumPalette();
    // Registering again under the selected language gives the translated page names.
    RegisterDesignerPalette();
    EXPECT_EQ(LumComponentPageName(0), "Baender");
    EXPECT_EQ(LumComponentPageName(1), "Steuerelemente");

    // Going back to the built-in texts fires the notify again, so the hints return to their
    // built-in wording.
    UseBuiltInTexts();
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRBand")).hint, "Band");
    EXPECT_EQ(GetLumComponentInfo(QStringLiteral("TQRLabel")).hint, "Text label");
    // Removing the notify and clearing the path keeps later tests free of this language setup.
    RemoveLanguageNotify(notify);
    SetExecutablePath(QString());
}

}  // namespace
}  // namespace lum::test
