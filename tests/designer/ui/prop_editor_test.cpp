// The property-editor registry and the borrowing of editors onto a panel:
// which entry names a component's property, where the editors stand, what
// goes home on a class change, and that filling never writes back.
#include "designer/ui/prop_editor.h"

#include "engine/printables/images.h"
#include "framework/core/properties.h"
#include "tests/designer/designer_fixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <stdexcept>

namespace lum::test {
namespace {

class PropEditorTest : public DesignerTest {
protected:
    // Each test gets a fresh home_ that owns the editors and a 300 by 40 panel they are lent to.
    void SetUp() override
    {
        DesignerTest::SetUp();
        BuildReport();
        home_ = std::make_unique<QWidget>();
        panel_ = std::make_unique<QWidget>();
        panel_->resize(300, 40);
    }
    // The order matters: showing nothing first takes any borrowed editors off the panel, because
    // Qt deletes a widget's children with it, and resetting panel_ first would delete editors the
    // registry still lists.
    void TearDown() override
    {
        ShowPropEditors(nullptr, panel_.get(), {});
        // Runs while home_ still exists, so the editors it owns are still alive when their
        // registry entries go.
        UnregisterPropEditors(home_.get());
        panel_.reset();
        home_.reset();
        DesignerTest::TearDown();
    }

    // An editor at home, width wide, that copies Caption into its edit.
    TLumPropEditor* Editor(const QString& name, int width, const QString& defProperty = QStringLiteral("Caption"))
    {
        auto* editor = new TLumPropEditor(home_.get());
        editor->setObjectName(name);
        editor->SetDefProperty(defProperty);
        editor->resize(width, TLumPropEditor::kDefaultHeight);
        auto* edit = new QLineEdit(editor);
        // Every keystroke reaches Change through PropEditorOf, which walks up from the edit to the
        // editor; whether anyone hears it depends on Filling.
        QObject::connect(edit, &QLineEdit::textChanged, [edit] { PropEditorOf(edit)->Change(); });
        // Fills the edit with "property=name", so showing first_ with Caption gives
        // "Caption=First".
        editor->OnCompToEd = [edit](TLumPropEditor*, TComponent* c, const QString& p) {
            edit->setText(p + u'=' + c->Name());
        };
        // Records each write as "editor:component.property", for example "caption:First.Caption".
        editor->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
            written << e->objectName() + u':' + c->Name() + u'.' + p;
        };
        return editor;
    }
    // Only direct children of the panel count, so an editor nested deeper would not show up.
    std::vector<TLumPropEditor*> OnPanel() const
    {
        std::vector<TLumPropEditor*> editors;
        for (QObject* child : panel_->children())
            if (auto* e = qobject_cast<TLumPropEditor*>(child))
                editors.push_back(e);
        return editors;
    }
    // Assumes an editor made by Editor, which has exactly one line edit.
    static QString Text(TLumPropEditor* editor) { return editor->findChild<QLineEdit*>()->text(); }

    std::unique_ptr<QWidget> home_;
    std::unique_ptr<QWidget> panel_;
    // written collects writes back to components; changes collects the names of editors whose
    // change listener fired; listen is the listener handed to ShowPropEditors.
    QStringList written;
    QStringList changes;
    TPropChangeProc listen = [this](TLumPropEditor* e) { changes << e->objectName(); };
};

TEST_F(PropEditorTest, FindEditorPropertyTakesTheFirstEntryOfTheComponentsClass)
{
    TLumPropEditor* a = Editor(QStringLiteral("a"), 50);
    TLumPropEditor* b = Editor(QStringLiteral("b"), 50);
    // The lower-case class name still matches TQRLabel, and this entry comes before "Second", so
    // it is the one found for a label.
    RegisterPropEditor(QStringLiteral("tqrlabel"), QStringLiteral("Caption"), a);
    RegisterPropEditor(TQRLabel::StaticClass(), QStringLiteral("Second"), a);
    RegisterPropEditor(QStringLiteral("TQRBand"), QStringLiteral("Color.Inner"), a);
    // An empty property name; the key it produces is checked below.
    RegisterPropEditor(QStringLiteral("TQRImage"), QString(), b);
    auto* image = new TQRImage(form_);

    struct Case {
        const char* why;
        TComponent* component;
        TLumPropEditor* editor;
        bool found;
        const char* property;
    } cases[] = {
        {"class names meet without regard to case; the first entry wins", first_, a, true, "Caption"},
        {"the property is what follows the first dot", band_, a, true, "Color.Inner"},
        {"an editor registered for other classes only", first_, b, false, "untouched"},
        {"a class without entries", report_, a, false, "untouched"},
    };
    // property starts as "untouched" so a miss can be seen to leave it unchanged.
    for (const Case& c : cases) {
        QString property = QStringLiteral("untouched");
        EXPECT_EQ(FindEditorProperty(c.component, c.editor, property), c.found) << c.why;
        EXPECT_EQ(property, QLatin1String(c.property)) << c.why;
    }
    // An empty property name is kept as "Class." and names no property.
    const auto bare = std::find_if(PropEditorRegistry().begin(), PropEditorRegistry().end(),
                                   [b](const TPropEditorEntry& e) { return e.editor == b; });
    ASSERT_NE(bare, PropEditorRegistry().end());
    EXPECT_EQ(bare->key, QStringLiteral("TQRImage."));
    QString property = QStringLiteral("x");
    // The bare entry still counts as a match, and the empty text after the dot overwrites "x".
    EXPECT_TRUE(FindEditorProperty(image, b, property));
    EXPECT_EQ(property, QString());
}

TEST_F(PropEditorTest, LaysOutInRowsAndFitsThePanel)
{
    TLumPropEditor* a = Editor(QStringLiteral("a"), 120);
    TLumPropEditor* b = Editor(QStringLiteral("b"), 120);
    TLumPropEditor* c = Editor(QStringLiteral("c"), 120);
    TLumPropEditor* d = Editor(QStringLiteral("d"), 27);
    // The list order is the layout order, left to right and then down.
    RegisterPropEditors(TQRLabel::StaticClass(), {a, b, c, d});

    ShowPropEditors(first_, panel_.get(), listen);
    // x 2 -> 122 -> 242; the third passes 300 and starts row two at y 2+23+1.
    EXPECT_EQ(a->pos(), QPoint(2, 2));
    EXPECT_EQ(b->pos(), QPoint(122, 2));
    EXPECT_EQ(c->pos(), QPoint(2, 26));
    EXPECT_EQ(d->pos(), QPoint(122, 26));
    // The panel height is the last row's top plus its height plus a bottom margin of 2: 26 + 23 +
    // 2 = 51.
    EXPECT_EQ(panel_->height(), 26 + 23 + 2);
    EXPECT_EQ(a->HomeParent(), home_.get());
    // Being shown with a listener sets AssignedChanged; it is cleared again when the editor goes
    // home.
    EXPECT_TRUE(a->AssignedChanged());
    EXPECT_EQ(Text(a), QStringLiteral("Caption=First"));

    // A taller editor that starts a row goes right under the row it left,
    // and the panel grows to hold it.
    d->resize(200, 47);
    // With d now 200 wide, c ends at 122 and d would end at 322, past 300, so d opens a third row
    // at 26 + 23 + 1 = 50, and the panel becomes 50 + 47 + 2 = 99.
    ShowPropEditors(second_, panel_.get(), listen);
    EXPECT_EQ(d->pos(), QPoint(2, 50));
    EXPECT_EQ(panel_->height(), 50 + 47 + 2);
}

TEST_F(PropEditorTest, SameClassRefillsInPlaceAndAnotherClassSendsEditorsHome)
{
    TLumPropEditor* caption = Editor(QStringLiteral("caption"), 100);
    TLumPropEditor* bandEditor = Editor(QStringLiteral("band"), 100, QStringLiteral("Color"));
    RegisterPropEditors(TQRLabel::StaticClass(), {caption});
    RegisterPropEditors(TQRBand::StaticClass(), {bandEditor});

    ShowPropEditors(first_, panel_.get(), listen);
    ASSERT_EQ(caption->parentWidget(), panel_.get());
    // A second label keeps the same editors on the panel and only refills them.
    ShowPropEditors(second_, panel_.get(), listen);
    EXPECT_EQ(caption->parentWidget(), panel_.get());
    EXPECT_EQ(Text(caption), QStringLiteral("Caption=Second"));
    EXPECT_EQ(LastShownComponent(), second_);

    // A band is of another class, so the label's editor goes back to home_ and only the band's
    // editor is left.
    ShowPropEditors(band_, panel_.get(), listen);
    EXPECT_EQ(caption->parentWidget(), home_.get());
    EXPECT_FALSE(caption->AssignedChanged());
    EXPECT_EQ(OnPanel(), std::vector<TLumPropEditor*>{bandEditor});

    ShowPropEditors(nullptr, panel_.get(), {});
    EXPECT_TRUE(OnPanel().empty());
    EXPECT_EQ(bandEditor->parentWidget(), home_.get());
    EXPECT_EQ(LastShownComponent(), nullptr);
    // Each fill sets the edit's text and so fires textChanged, yet no change is reported, because
    // Change stays silent while filling.
    EXPECT_TRUE(changes.isEmpty()) << "filling told nobody";
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(Ui().BeepCount(), 0);
}

TEST_F(PropEditorTest, AClassWithoutEditorsLeavesAPanelTwoPixelsHigh)
{
    RegisterPropEditors(TQRLabel::StaticClass(), {Editor(QStringLiteral("a"), 100)});
    ShowPropEditors(first_, panel_.get(), listen);
    ShowPropEditors(report_, panel_.get(), listen);
    EXPECT_TRUE(OnPanel().empty());
    // With no editors, only the 2-pixel margin is left.
    EXPECT_EQ(panel_->height(), 2);
}

TEST_F(PropEditorTest, AFreedComponentIsNeverTheSameObjectAgain)
{
    TLumPropEditor* caption = Editor(QStringLiteral("caption"), 100);
    RegisterPropEditors(TQRLabel::StaticClass(), {caption});
    ShowPropEditors(first_, panel_.get(), listen);
    first_->Free();
    // After Free, LastShownComponent reports null rather than the freed label.
    EXPECT_EQ(LastShownComponent(), nullptr);
    ShowPropEditors(second_, panel_.get(), listen);
    EXPECT_EQ(Text(caption), QStringLiteral("Caption=Second"));
    // Taking the editors off with the freed component gone still sends them home.
    ShowPropEditors(nullptr, panel_.get(), {});
    EXPECT_EQ(caption->parentWidget(), home_.get());
}

TEST_F(PropEditorTest, ChangesAreToldOnlyWhenNotFillingAndWritesBeepWithoutAHandler)
{
    TLumPropEditor* caption = Editor(QStringLiteral("caption"), 100);
    RegisterPropEditors(TQRLabel::StaticClass(), {caption});
    ShowPropEditors(first_, panel_.get(), listen);
    caption->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
    // Typing outside a fill reaches the listener once, for this editor.
    EXPECT_EQ(changes, QStringList{QStringLiteral("caption")});

    caption->EdToComp(first_, QStringLiteral("Caption"));
    EXPECT_EQ(written, QStringList{QStringLiteral("caption:First.Caption")});
    EXPECT_EQ(Ui().BeepCount(), 0);

    // With no write handler, the write is refused with a beep.
    caption->OnEdToComp = nullptr;
    caption->EdToComp(first_, QStringLiteral("Caption"));
    EXPECT_EQ(Ui().BeepCount(), 1);

    // While filling, a write is refused with a beep.
    caption->OnCompToEd = [](TLumPropEditor* e, TComponent* c, const QString& p) { e->EdToComp(c, p); };
    ShowPropEditors(second_, panel_.get(), listen);
    EXPECT_EQ(Ui().BeepCount(), 2);
    EXPECT_FALSE(caption->Filling());
}

TEST_F(PropEditorTest, AnExceptionWhileFillingClearsFillingAndPassesOn)
{
    TLumPropEditor* caption = Editor(QStringLiteral("caption"), 100);
    RegisterPropEditors(TQRLabel::StaticClass(), {caption});
    // The throw escapes ShowPropEditors, but Filling must still be reset so later changes are
    // reported.
    caption->OnCompToEd = [](TLumPropEditor*, TComponent*, const QString&) { throw std::runtime_error("bug"); };
    EXPECT_THROW(ShowPropEditors(first_, panel_.get(), listen), std::runtime_error);
    EXPECT_FALSE(caption->Filling());
}

TEST_F(PropEditorTest, TryPropertySwallowsOnlyPropertyFailures)
{
    // An unknown property and an object of the wrong class both give false with nothing thrown; a
    // valid write gives true and takes effect; any other exception passes through.
    EXPECT_FALSE(TryProperty([this] { SetStrProp(first_, QStringLiteral("NoSuchProperty"), QStringLiteral("x")); }));
    EXPECT_FALSE(TryProperty([this] { SetObjectProp(first_, QStringLiteral("Font"), band_); }));
    EXPECT_TRUE(TryProperty([this] { SetStrProp(first_, QStringLiteral("Caption"), QStringLiteral("x")); }));
    EXPECT_EQ(first_->Caption(), QStringLiteral("x"));
    EXPECT_THROW(TryProperty([] { throw std::runtime_error("bug"); }), std::runtime_error);
}

TEST_F(PropEditorTest, TheChangeHandlerWalksUpToTheEditor)
{
    TLumPropEditor* caption = Editor(QStringLiteral("caption"), 100);
    auto* inner = new QWidget(caption);
    auto* deeper = new QWidget(inner);
    // The walk goes up through parents of any depth, returns the editor itself when given one, and
    // gives null when no editor is above.
    EXPECT_EQ(PropEditorOf(deeper), caption);
    EXPECT_EQ(PropEditorOf(caption), caption);
    EXPECT_EQ(PropEditorOf(home_.get()), nullptr);
}

}  // namespace
}  // namespace lum::test
