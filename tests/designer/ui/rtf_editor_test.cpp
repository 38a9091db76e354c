// The rich-text editor: the ruler's markers and the indents they set, the
// formatting controls (silent while they show the selection), the status
// panels, and its files: the save question before Open, the overwrite
// question of Save As, a save that fails, and broken, binary and huge files.
// What it writes is read back by the rich-text reader and, where it is
// installed, by a word processor.
#include "designer/ui/rtf_editor.h"
#include "tests/designer/designer_fixture.h"

#include "framework/core/application.h"
#include "framework/core/atomic_file.h"
#include "framework/richedit/rtf_reader.h"
#include "framework/streams/stream.h"
#include "framework/system/paths.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <cerrno>

namespace lum::test {
namespace {

// Marker lefts for indents on a ruler of a given width: 4/3 pixel per point,
// rounded to the nearest pixel (halves to even).
TEST(RtfRuler, MarkersStandWhereTheIndentsSay)
{
    struct Case {
        const char* sentence;
        TRulerIndents indents;
        int width;
        TRulerMarkers expected;
    };
    // Each marker's left is 2 plus its indent in pixels (points times 4/3). The left marker adds
    // first and left indent, and the right marker sits 14 pixels plus the right indent from the
    // ruler's end. For example, 18 points is 24 pixels, so the markers stand at 26; a right indent
    // of 9 points is 12 pixels, so 600 - 14 - 12 = 574. In the half-pixel rows, 0.375 points is
    // 0.5 pixel, which rounds down to 0, and 1.125 points is 1.5 pixels, which rounds up to 2.
    const Case cases[] = {
        {"no indents: both left markers at 2, the right one 14 pixels in", {0, 0, 0}, 600, {2, 2, 586}},
        {"a first line 18 points in moves the first and the left marker", {18, 0, 0}, 600, {26, 26, 586}},
        {"a hanging indent puts the left marker back at the margin", {18, -18, 9}, 600, {26, 2, 574}},
        {"the right marker counts from a narrower ruler's end", {0, 0, 36}, 300, {2, 2, 238}},
        {"half a pixel goes to the even one below", {0.375, 0, 0}, 600, {2, 2, 586}},
        {"half a pixel goes to the even one above", {1.125, 0, 0}, 600, {4, 4, 586}},
    };
    // The sentence goes out with a failure, so a broken row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(RulerMarkersOf(c.indents, c.width), c.expected) << c.sentence;
}

// Indents from where a marker was let go (half a marker is 4 pixels).
TEST(RtfRuler, IndentsComeFromTheMarkersLetGo)
{
    struct Case {
        const char* sentence;
        double got;
        double expected;
    };
    // The readings trace back through the marker's centre, where no indent puts it at 6 pixels.
    // For FirstIndentAt(26, 4) that is (26 + 4 - 6) * 3/4 = 18 points, and with a half of 6 it is
    // (26 + 6 - 6) * 3/4 = 19.5. The left indent then subtracts the first one: (50 + 4 - 6) * 3/4
    // = 36, less 18, gives 18. The right one counts back from the end: 600 - 574 - 4 = 22 pixels,
    // less the 10 that mean none, is 12 pixels or 9 points.
    const Case cases[] = {
        {"a first marker at 2 means no first indent", FirstIndentAt(2, 4), 0},
        {"a first marker at 26 means 18 points", FirstIndentAt(26, 4), 18},
        {"a left marker counts from the first line's indent", LeftIndentAt(50, 4, 18), 18},
        {"a left marker left of the first one hangs", LeftIndentAt(2, 4, 18), -18},
        {"a right marker 14 pixels from the end means none", RightIndentAt(586, 4, 600), 0},
        {"a right marker 26 pixels from the end means 9 points", RightIndentAt(574, 4, 600), 9},
        {"a wider marker shifts the reading by its half", FirstIndentAt(26, 6), 19.5},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 19.5 reached through
    // floating-point steps still matches.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.expected) << c.sentence;
}

// Markers put where indents say and read back give the same indents.
TEST(RtfRuler, IndentsShownReadBackTheSame)
{
    // Every indent here is a multiple of 3 points, which is a whole number of pixels (3 points are
    // 4 pixels). Showing it loses nothing to rounding, so reading it back must give exactly the
    // same numbers.
    const TRulerIndents cases[] = {{0, 0, 0}, {18, 0, 0}, {36, -18, 0}, {0, 36, 72}, {9, 9, 9}};
    TRtfRuler ruler;
    // The width matters for the right marker, which counts from the ruler's end.
    ruler.resize(600, 26);
    for (const TRulerIndents& indents : cases) {
        ruler.ShowIndents(indents);
        EXPECT_EQ(ruler.IndentsShown(), indents) << indents.first << " " << indents.left << " " << indents.right;
    }
}

// Each test gets a fresh 640 by 480 editor, made after and destroyed before the designer fixture's
// own setup and teardown.
class RtfEditor : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        editor_ = std::make_unique<TfrmRTFEdit>();
        editor_->resize(640, 480);
    }
    void TearDown() override
    {
        // The editor goes first, so it is destroyed before DesignerTest tears down what it set up.
        editor_.reset();
        DesignerTest::TearDown();
    }

    QTextEdit& Text() { return *editor_->Editor(); }
    // Selects count characters from position from.
    void Select(int from, int count)
    {
        // The anchor stays at from and the position moves to from + count. A count of 0 only
        // places the caret, which is how tests pick a paragraph without selecting.
        QTextCursor cursor(Text().document());
        cursor.setPosition(from);
        cursor.setPosition(from + count, QTextCursor::KeepAnchor);
        Text().setTextCursor(cursor);
    }
    // The text is sent as key presses to the widget, so it passes through the editor's undo and
    // modified tracking like real typing.
    void Type(const QString& text) { QTest::keyClicks(&Text(), text); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        // The QFile closes when the function returns, so the bytes are on disk before the caller
        // opens the path. A failed open is reported but does not stop the test.
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    static TFileDialogResult Chosen(const QString& name, bool readOnly = false)
    {
        // A dialog answer as though the user had picked this name and pressed OK.
        TFileDialogResult result;
        result.accepted = true;
        result.fileName = name;
        result.readOnly = readOnly;
        return result;
    }
    // The saved text read back by the rich-text reader.
    TRichDocument Saved() const { return ReadRtf(editor_->SaveRtf()); }
    // The format of the run holding text in the saved document.
    TRichCharFormat FormatOf(const QString& text) const
    {
        // Each call saves and parses the whole text again, so it always sees the editor's current
        // state.
        const TRichDocument saved = Saved();
        for (const TRichParagraph& p : saved.Paragraphs())
            for (const TRichRun& run : p.runs)
                if (run.text.contains(text))
                    return run.format;
        // No matching run fails the test but returns a default format, so the caller's checks
        // still run.
        ADD_FAILURE() << "no run holds " << text.toStdString();
        return {};
    }

    std::unique_ptr<TfrmRTFEdit> editor_;
};

TEST_F(RtfEditor, ANewEditorIsUntitledAndUnmodified)
{
    EXPECT_EQ(editor_->windowTitle(), QStringLiteral("Untitled - QReport Lumeno"));
    EXPECT_EQ(editor_->FileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(editor_->ModifiedPanel()->text(), QString());
    EXPECT_FALSE(editor_->UndoAction()->isEnabled());
    EXPECT_FALSE(editor_->CopyAction()->isEnabled());
    EXPECT_FALSE(editor_->CutAction()->isEnabled());
    EXPECT_EQ(editor_->PositionPanel()->text(), QStringLiteral("Line:   1   Col:   1"));
    // The names in the font box, in the order the box lists them.
    const QStringList fonts = [&] {
        QStringList names;
        for (int i = 0; i < editor_->FontName()->count(); ++i)
            names << editor_->FontName()->itemText(i);
        return names;
    }();
    // A copy sorted without regard to case must equal the original, so the box has to be in that
    // order already and not, say, sorted by code point.
    QStringList sorted = fonts;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_FALSE(fonts.isEmpty());
    EXPECT_EQ(fonts, sorted);
}

// Each control sets its part of the selection's format, which the saved
// RTF carries.
TEST_F(RtfEditor, FormattingTheSelectionReachesTheSavedText)
{
    struct Case {
        const char* sentence;
        std::function<void(TfrmRTFEdit&)> press;
        std::function<bool(const TRichCharFormat&)> holds;
    };
    const Case cases[] = {
        {"bold", [](TfrmRTFEdit& e) { e.BoldButton()->click(); }, [](const TRichCharFormat& f) { return f.bold; }},
        {"italic", [](TfrmRTFEdit& e) { e.ItalicButton()->click(); },
         [](const TRichCharFormat& f) { return f.italic; }},
        {"underline", [](TfrmRTFEdit& e) { e.UnderlineButton()->click(); },
         [](const TRichCharFormat& f) { return f.underline; }},
        {"a whole font size",
         [](TfrmRTFEdit& e) {
             // Typing into the size box and then Enter: 14 points is 28 half-points in the saved
             // format.
             e.FontSize()->setEditText(QStringLiteral("14"));
             emit e.FontSize()->lineEdit()->returnPressed();
         },
         [](const TRichCharFormat& f) { return f.halfPoints == 28; }},
        {"a font name",
         [](TfrmRTFEdit& e) {
             // The signal carries index 0, yet the check expects the name typed in the edit box,
             // Courier New, to be the one applied.
             e.FontName()->setEditText(QStringLiteral("Courier New"));
             emit e.FontName()->activated(0);
         },
         [](const TRichCharFormat& f) { return f.face == QStringLiteral("Courier New"); }},
    };
    // Each case reloads the text, so nothing from an earlier case carries over. Select(6, 5) takes
    // "world", leaving "Hello" as the control that must stay unformatted.
    for (const Case& c : cases) {
        editor_->LoadRtf("Hello world");
        Select(6, 5);
        c.press(*editor_);
        EXPECT_TRUE(c.holds(FormatOf(QStringLiteral("world")))) << c.sentence;
        EXPECT_FALSE(c.holds(FormatOf(QStringLiteral("Hello")))) << c.sentence;
        EXPECT_TRUE(editor_->Modified()) << c.sentence;
        // Formatting is done silently: no message box may appear.
        EXPECT_EQ(Ui().Messages().size(), 0) << c.sentence;
    }
}

TEST_F(RtfEditor, FontSizesThatAreNoWholeNumberAreToldAndTheSizeStays)
{
    // "0" and "99999" are whole numbers, yet they are refused like the rest.
    const char* sizes[] = {"12.5", "abc", "0", "99999"};
    for (const char* size : sizes) {
        editor_->LoadRtf("Hello world");
        Select(6, 5);
        editor_->FontSize()->setEditText(QLatin1String(size));
        // The answer for the coming message is queued before Enter, since the message is shown
        // during that call.
        Ui().QueueMessageResult(IDOK);
        emit editor_->FontSize()->lineEdit()->returnPressed();
        ASSERT_FALSE(Ui().Messages().isEmpty()) << size;
        EXPECT_TRUE(Ui().Messages().last().text.contains(QLatin1String(size))) << size;
        // The size stays at 20 half-points, the 10 points the box goes back to showing.
        EXPECT_EQ(FormatOf(QStringLiteral("world")).halfPoints, 20) << size;
        EXPECT_EQ(editor_->FontSize()->currentText(), QStringLiteral("10")) << size;
        EXPECT_FALSE(editor_->Modified()) << size;
    }
}

// The alignment buttons act by their Tag.
TEST_F(RtfEditor, AlignmentButtonsByTag)
{
    // Left comes last, so it is checked after the paragraph has been set to something else.
    const std::pair<int, TRichAlign> cases[] = {{1, TRichAlign::Right}, {2, TRichAlign::Center}, {0, TRichAlign::Left}};
    // "one\n" fills positions 0 to 3, so position 5 lies inside "two", the second paragraph.
    editor_->LoadRtf("one\ntwo");
    for (const auto& [tag, align] : cases) {
        Select(5, 0);
        // The button's Tag property must match the index the editor uses to find it.
        ASSERT_EQ(editor_->AlignButton(tag)->property("Tag").toInt(), tag);
        editor_->AlignButton(tag)->click();
        const TRichDocument saved = Saved();
        ASSERT_EQ(saved.Paragraphs().size(), 2u);
        EXPECT_EQ(saved.Paragraphs()[1].format.align, align) << tag;
        // Alignment is per paragraph: the first one, away from the caret, stays left.
        EXPECT_EQ(saved.Paragraphs()[0].format.align, TRichAlign::Left) << tag;
    }
}

// The font dialog starts from the selection's font; what is chosen there
// formats the selection, and a cancelled dialog changes nothing.
TEST_F(RtfEditor, TheFontDialogFormatsTheSelection)
{
    // \fs24 is 24 half-points, that is 12 points of Arial.
    editor_->LoadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 Hello world})");
    Select(6, 5);
    TFontChoice chosen;
    chosen.font = QFont(QStringLiteral("Courier New"));
    chosen.font.setPointSize(16);
    chosen.font.setBold(true);
    chosen.color = TColor(0x0000C0);
    // An empty answer is a cancelled dialog, and it must leave the text unmodified.
    Ui().QueueFont(std::nullopt);
    editor_->ChooseFont();
    EXPECT_FALSE(editor_->Modified());
    Ui().QueueFont(chosen);
    editor_->ChooseFont();
    const TRichCharFormat world = FormatOf(QStringLiteral("world"));
    EXPECT_EQ(world.face, QStringLiteral("Courier New"));
    // 16 points give 32 half-points.
    EXPECT_EQ(world.halfPoints, 32);
    EXPECT_TRUE(world.bold);
    EXPECT_EQ(world.color, TColor(0x0000C0));
    const TRichCharFormat hello = FormatOf(QStringLiteral("Hello"));
    EXPECT_EQ(hello.face, QStringLiteral("Arial"));
    EXPECT_EQ(hello.halfPoints, 24);
}

// The bullet button puts the selected paragraphs in a bulleted list and
// takes them out again; the bullets reach the saved text.
TEST_F(RtfEditor, BulletsComeAndGoWithTheButton)
{
    editor_->LoadRtf("one\ntwo\nthree");
    // Positions 0 to 4 take "one\nt", which reaches into the second paragraph, so both of the
    // first two get bullets and "three" does not.
    Select(0, 5);
    editor_->BulletButton()->click();
    TRichDocument saved = Saved();
    ASSERT_EQ(saved.Paragraphs().size(), 3u);
    EXPECT_TRUE(saved.Paragraphs()[0].format.bullet);
    EXPECT_TRUE(saved.Paragraphs()[1].format.bullet);
    EXPECT_FALSE(saved.Paragraphs()[2].format.bullet);
    // The bullets are paragraph formatting, not characters, so the plain text is unchanged.
    EXPECT_EQ(saved.PlainText(), QStringLiteral("one\ntwo\nthree"));
    // Position 9 is inside "three" ("one\n" is 0 to 3, "two\n" is 4 to 7). The button shows the
    // state of the caret's paragraph.
    Select(9, 0);
    EXPECT_FALSE(editor_->BulletButton()->isChecked());
    Select(5, 0);
    EXPECT_TRUE(editor_->BulletButton()->isChecked());
    // With only the caret in "two", the click takes out only that paragraph; "one" keeps its
    // bullet.
    editor_->BulletButton()->click();
    saved = Saved();
    EXPECT_TRUE(saved.Paragraphs()[0].format.bullet);
    EXPECT_FALSE(saved.Paragraphs()[1].format.bullet);
}

// Showing a formatted selection in the controls changes nothing.
TEST_F(RtfEditor, ShowingTheSelectionIsSilent)
{
    // The first paragraph is centred, 14-point (\fs28), bold, italic and underlined. \pard\plain
    // resets everything for a 10-point (\fs20) "plain".
    editor_->LoadRtf(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\qc\f0\fs28\b\i\ul Big words\par\pard\plain\f0\fs20 plain})");
    const QByteArray before = editor_->SaveRtf();
    // Positions 2 to 4 are inside "Big words"; AlignButton(2) is the centre button, as the tag
    // test shows.
    Select(2, 3);
    EXPECT_TRUE(editor_->BoldButton()->isChecked());
    EXPECT_TRUE(editor_->ItalicButton()->isChecked());
    EXPECT_TRUE(editor_->UnderlineButton()->isChecked());
    EXPECT_TRUE(editor_->AlignButton(2)->isChecked());
    EXPECT_EQ(editor_->FontSize()->currentText(), QStringLiteral("14"));
    // "Big words" is 9 characters and its break is position 9, so 12 and 13 lie in "plain".
    Select(12, 2);
    EXPECT_FALSE(editor_->BoldButton()->isChecked());
    EXPECT_TRUE(editor_->AlignButton(0)->isChecked());
    EXPECT_EQ(editor_->FontSize()->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(editor_->Modified());
    // Identical bytes prove that setting the controls to match the selection did not apply any
    // format back.
    EXPECT_EQ(editor_->SaveRtf(), before);
}

TEST_F(RtfEditor, PanelsAndCommandsFollowTheText)
{
    editor_->show();
    editor_->LoadRtf("first\nsecond line");
    Select(9, 0);
    EXPECT_EQ(editor_->PositionPanel()->text(), QStringLiteral("Line:   2   Col:   4"));
    // Loading a text leaves nothing to undo.
    EXPECT_FALSE(editor_->UndoAction()->isEnabled());
    Type(QStringLiteral("x"));
    EXPECT_EQ(editor_->ModifiedPanel()->text(), QStringLiteral("Modified"));
    EXPECT_TRUE(editor_->UndoAction()->isEnabled());
    // Copy and Cut follow the selection, not the modified state; the caret alone enables neither.
    EXPECT_FALSE(editor_->CopyAction()->isEnabled());
    Select(0, 5);
    EXPECT_TRUE(editor_->CopyAction()->isEnabled());
    EXPECT_TRUE(editor_->CutAction()->isEnabled());
    // Undoing the one typed character brings the text back to what was loaded and clears the
    // modified panel.
    editor_->UndoAction()->trigger();
    EXPECT_EQ(Text().toPlainText(), QStringLiteral("first\nsecond line"));
    EXPECT_EQ(editor_->ModifiedPanel()->text(), QString());
}

// Dragging a marker and letting it go indents the paragraph of the caret.
TEST_F(RtfEditor, DraggingAMarkerIndentsTheParagraph)
{
    // dx is the drag in pixels; the expected indents are in twips, 20 to the point. So 24 pixels
    // is 18 points, or 360 twips, and 48 pixels is 36 points, or 720 twips.
    struct Case {
        const char* sentence;
        TRtfRuler::TMarker marker;
        int dx;
        int leftTwips, firstTwips, rightTwips;
    };
    // Moving the left marker alone shifts the left indent while the first line stays put, so the
    // first indent becomes the negative of it.
    const Case cases[] = {
        {"the first-line marker 24 pixels right indents the first line 18 points", TRtfRuler::TMarker::First, 24, 0,
         360, 0},
        {"the left marker 24 pixels right makes a hanging paragraph", TRtfRuler::TMarker::Left, 24, 360, -360, 0},
        {"the right marker 48 pixels left indents the right side 36 points", TRtfRuler::TMarker::Right, -48, 0, 0, 720},
    };
    editor_->show();
    for (const Case& c : cases) {
        editor_->LoadRtf("one\ntwo");
        Select(5, 0);
        QLabel* marker = editor_->Ruler()->Marker(c.marker);
        // The mouse is pressed at the marker's middle, so the release point is the new middle
        // shifted by dx.
        const QPoint grip(kRulerMarkerWidth / 2, 4);
        QTest::mousePress(marker, Qt::LeftButton, {}, grip);
        // There are no move events between press and release: the release point alone sets the
        // indent.
        QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(c.dx, 0));
        const TRichDocument saved = Saved();
        ASSERT_EQ(saved.Paragraphs().size(), 2u) << c.sentence;
        const TRichParaFormat& f = saved.Paragraphs()[1].format;
        EXPECT_EQ(f.leftIndent, c.leftTwips) << c.sentence;
        EXPECT_EQ(f.firstIndent, c.firstTwips) << c.sentence;
        EXPECT_EQ(f.rightIndent, c.rightTwips) << c.sentence;
        // Only the caret's paragraph changes; the first one keeps the default format.
        EXPECT_EQ(saved.Paragraphs()[0].format, TRichParaFormat()) << c.sentence;
    }
}

// Open on a modified text asks first: Yes saves (an untitled text through
// Save As), No drops the changes, Cancel keeps everything.
TEST_F(RtfEditor, OpenOnAModifiedTextAsksFirst)
{
    const QString other = Write(QStringLiteral("other.rtf"), R"({\rtf1\ansi other words})");
    struct Case {
        const char* sentence;
        int answer;
        bool opened;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel keeps the text and opens nothing", IDCANCEL, false, false},
        {"No opens the file and drops the changes", IDNO, true, false},
        {"Yes saves the untitled text first, then opens", IDYES, true, true},
    };
    for (const Case& c : cases) {
        // A fresh editor per case starts untitled and unmodified, before "typed" makes it
        // modified.
        editor_ = std::make_unique<TfrmRTFEdit>();
        editor_->show();
        Type(QStringLiteral("typed"));
        const QString mine = Path(QStringLiteral("mine.rtf"));
        // Removing the file makes the existence check below show whether this case saved.
        QFile::remove(mine);
        // The answers are queued in the order the editor asks: the save question, then the Save As
        // dialog (Yes only), then the Open dialog.
        Ui().QueueMessageResult(c.answer);
        if (c.saved)
            Ui().QueueSaveFile(Chosen(mine));
        if (c.opened)
            Ui().QueueOpenFile(Chosen(other));
        EXPECT_EQ(editor_->FileOpen(), c.opened) << c.sentence;
        EXPECT_EQ(Ui().Messages().last().text, QStringLiteral("Save changes to Untitled?")) << c.sentence;
        // Every queued answer must be used, so no expected dialog was skipped.
        EXPECT_TRUE(Ui().AllAnswersUsed()) << c.sentence;
        EXPECT_EQ(Text().toPlainText(), c.opened ? QStringLiteral("other words") : QStringLiteral("typed"))
            << c.sentence;
        EXPECT_EQ(editor_->Modified(), !c.opened) << c.sentence;
        EXPECT_EQ(editor_->windowTitle(),
                  c.opened ? QStringLiteral("other.rtf - QReport Lumeno") : QStringLiteral("Untitled - QReport Lumeno"))
            << c.sentence;
        // No and Cancel must not write anything; Yes must write the typed text through Save As.
        EXPECT_EQ(QFile::exists(mine), c.saved) << c.sentence;
        if (c.saved) {
            EXPECT_EQ(ReadRtf(ReadFileBytes(mine)).PlainText(), QStringLiteral("typed")) << c.sentence;
        }
    }
    // The Open dialog starts in the executable's folder.
    EXPECT_EQ(Ui().OpenDialogs().last().initialDir, ExecutableDir());
}

TEST_F(RtfEditor, AFileTickedReadOnlyOpensReadOnly)
{
    const QString file = Write(QStringLiteral("r.rtf"), R"({\rtf1\ansi words})");
    // The same file opens twice in one editor. The editor is unmodified, so no save question comes
    // first and none is queued.
    for (bool readOnly : {true, false}) {
        Ui().QueueOpenFile(Chosen(file, readOnly));
        ASSERT_TRUE(editor_->FileOpen());
        EXPECT_EQ(Text().isReadOnly(), readOnly);
        EXPECT_FALSE(editor_->Modified());
    }
}

// Save As over an existing file asks; anything but Yes leaves the file.
TEST_F(RtfEditor, SaveAsOverAnExistingFileAsks)
{
    // Only Yes overwrites; the No and Cancel rows expect the same result.
    const std::pair<int, bool> cases[] = {{IDNO, false}, {IDCANCEL, false}, {IDYES, true}};
    for (const auto& [answer, written] : cases) {
        // The old file is written again each pass, so every answer starts from "old bytes".
        const QString file = Write(QStringLiteral("old.rtf"), "old bytes");
        editor_->LoadRtf("new words");
        Type(QStringLiteral("!"));
        // The Save As answer comes first, then the answer to the overwrite question.
        Ui().QueueSaveFile(Chosen(file));
        Ui().QueueMessageResult(answer);
        EXPECT_EQ(editor_->FileSaveAs(), written) << answer;
        // The question ends with the full path as chosen.
        EXPECT_EQ(Ui().Messages().last().text, QStringLiteral("OK to overwrite ") + file) << answer;
        EXPECT_EQ(ReadFileBytes(file) == "old bytes", !written) << answer;
        EXPECT_EQ(editor_->Modified(), !written) << answer;
        // A refused Save As leaves the name as it was; LoadRtf alone never gave the text one.
        EXPECT_EQ(editor_->FileName(), written ? file : QStringLiteral("Untitled")) << answer;
    }
}

TEST_F(RtfEditor, SaveWritesTheCurrentFileWithoutAsking)
{
    const QString file = Write(QStringLiteral("doc.rtf"), R"({\rtf1\ansi first})");
    Ui().QueueOpenFile(Chosen(file));
    ASSERT_TRUE(editor_->FileOpen());
    // The caret goes to the end, so " second" is appended after "first".
    Text().moveCursor(QTextCursor::End);
    Type(QStringLiteral(" second"));
    EXPECT_TRUE(editor_->FileSave());
    EXPECT_EQ(ReadRtf(ReadFileBytes(file)).PlainText(), QStringLiteral("first second"));
    EXPECT_FALSE(editor_->Modified());
    EXPECT_EQ(Ui().Messages().size(), 0);
}

// A folder that takes no file: the old file stays, the text stays modified
// and the user hears why.
TEST_F(RtfEditor, ASaveThatFailsKeepsTheOldFileAndTheTextModified)
{
    const QString file = Write(QStringLiteral("doc.rtf"), R"({\rtf1\ansi first})");
    Ui().QueueOpenFile(Chosen(file));
    ASSERT_TRUE(editor_->FileOpen());
    Type(QStringLiteral("more "));
    // While faults lives, file steps go through this callback: creating a file fails with EACCES
    // and every other step succeeds.
    TFileFaultScope faults(
        [](TFileStep step, const QString&, qint64) { return step == TFileStep::Create ? EACCES : 0; });
    // One OK for the message that reports the failure.
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(editor_->FileSave());
    EXPECT_EQ(Ui().Messages().size(), 1);
    // The failed save must leave the old file's bytes as they were.
    EXPECT_EQ(ReadFileBytes(file), QByteArray(R"({\rtf1\ansi first})"));
    EXPECT_TRUE(editor_->Modified());
    EXPECT_EQ(editor_->ModifiedPanel()->text(), QStringLiteral("Modified"));
}

// Broken files load what is readable; a huge one is refused with a message
// and the text in the editor stays.
TEST_F(RtfEditor, BrokenBinaryAndHugeFiles)
{
    QByteArray binary;
    // 37 is odd, so i * 37 % 256 runs through all 256 byte values in every 256 bytes; 4096 bytes
    // hold sixteen such runs.
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>(i * 37 % 256));
    struct Case {
        const char* sentence;
        QString file;
        bool opened;
        const char* words;  // found in the editor afterwards
    };
    const QString huge = Path(QStringLiteral("huge.rtf"));
    {
        // An RTF header, then the file grown to 100 MB; QFile::resize fills the new part with zero
        // bytes.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 ");
        ASSERT_TRUE(f.resize(100LL * 1024 * 1024));
    }
    // An empty words string is found in any text, so the binary case checks only that it opens and
    // saves.
    const Case cases[] = {
        {"a file cut inside a group keeps its words", FixturePath(QStringLiteral("rtf_truncated_in_a_group.rtf")), true,
         "Kept words before the cut bold and then the file en"},
        {"unbalanced braces keep the words before them", FixturePath(QStringLiteral("rtf_unbalanced_braces.rtf")), true,
         "Opened"},
        {"a binary file opens as text without harm", Write(QStringLiteral("bin.rtf"), binary), true, ""},
        {"a 100 MB file is refused", huge, false, "kept text"},
    };
    for (const Case& c : cases) {
        // Each case starts from "kept text". A refused file must leave that text and the name read
        // here.
        editor_->LoadRtf("kept text");
        const QString before = editor_->FileName();
        // Only the refusal shows a message, so only it gets an answer queued.
        if (!c.opened)
            Ui().QueueMessageResult(IDOK);
        EXPECT_EQ(editor_->OpenDropped(c.file), c.opened) << c.sentence;
        EXPECT_TRUE(Text().toPlainText().contains(QLatin1String(c.words))) << c.sentence;
        EXPECT_EQ(editor_->FileName(), c.opened ? c.file : before) << c.sentence;
        if (!c.opened) {
            // The message gives the 64 MB limit that the 100 MB file exceeds.
            EXPECT_TRUE(Ui().Messages().last().text.contains(QLatin1String("64 MB"))) << c.sentence;
        }
        // Whatever was read saves as RTF that reads back.
        EXPECT_TRUE(IsRtf(editor_->SaveRtf())) << c.sentence;
    }
}

// A file dropped on the window opens as Open does, after the save question.
TEST_F(RtfEditor, ADroppedFileOpensLikeOpen)
{
    const QString file = Write(QStringLiteral("dropped.txt"), "dropped words");
    editor_->show();
    Type(QStringLiteral("typed"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    // The drop is only sent after the window accepts the drag on entering.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // No answers the save question for "typed", so the dropped file replaces it.
    Ui().QueueMessageResult(IDNO);
    QApplication::sendEvent(editor_.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Work the drop may have queued runs before the checks.
    QCoreApplication::processEvents();
    // The one message is the save question.
    EXPECT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Text().toPlainText(), QStringLiteral("dropped words"));
    EXPECT_EQ(editor_->FileName(), file);
}

TEST_F(RtfEditor, EditRtfGivesTheEditedTextOnOkOnly)
{
    for (const bool ok : {true, false}) {
        QByteArray rtf = R"({\rtf1\ansi Hello})";
        // The queued dialog plays the user: it appends " again" to the text and presses OK.
        Ui().QueueQtDialog([](QDialog& dialog) {
            auto& editor = dynamic_cast<TfrmRTFEdit&>(dialog);
            editor.Editor()->moveCursor(QTextCursor::End);
            editor.Editor()->insertPlainText(QStringLiteral(" again"));
            return QDialog::Accepted;
        });
        // For the Cancel pass, the accepting answer is used up by a first call. The rtf is then
        // reset, so the second call meets the rejecting answer and must leave the bytes alone.
        if (!ok) {
            Ui().QueueQtDialog([](QDialog&) { return QDialog::Rejected; });
            ASSERT_TRUE(TfrmRTFEdit::EditRtf(rtf));  // the first answer
            rtf = R"({\rtf1\ansi Hello})";
        }
        EXPECT_EQ(TfrmRTFEdit::EditRtf(rtf), ok);
        EXPECT_EQ(ReadRtf(rtf).PlainText(), ok ? QStringLiteral("Hello again") : QStringLiteral("Hello"));
    }
}

// The inspector's road: the rich text from the stream's position, the
// stream refilled on OK only, and the open editor named while it stands.
TEST_F(RtfEditor, EditStreamRefillsTheStreamOnOkOnly)
{
    for (const bool ok : {true, false}) {
        TMemoryStream stream;
        // The stream is rewound, since the text is read from its position.
        stream.WriteBytes(R"({\rtf1\ansi Hello})");
        stream.SetPosition(0);
        // open must point at the editor while the dialog stands (seen) and be null again once it
        // has closed.
        QPointer<QObject> open;
        QObject* seen = nullptr;
        Ui().QueueQtDialog([&](QDialog& dialog) {
            // This runs inside the dialog, so it captures what open holds at that moment.
            seen = open.data();
            auto& editor = dynamic_cast<TfrmRTFEdit&>(dialog);
            editor.Editor()->moveCursor(QTextCursor::End);
            editor.Editor()->insertPlainText(QStringLiteral(" again"));
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
        EXPECT_EQ(TfrmRTFEdit::EditStream(stream, open), ok);
        EXPECT_NE(seen, nullptr);
        EXPECT_EQ(open.data(), nullptr);
        EXPECT_EQ(ReadRtf(stream.Bytes()).PlainText(), ok ? QStringLiteral("Hello again") : QStringLiteral("Hello"));
    }
}

// A word processor's file, edited and saved, reads back in the word
// processor with its words and the new ones.
TEST_F(RtfEditor, AWordProcessorsFileEditedAndSavedReadsBackThere)
{
    // Without a word processor on the path there is nothing to read the file back, and the test is
    // skipped.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    const QString source = FixturePath(QStringLiteral("../../framework/richedit/fixtures/lo_formatting.rtf"));
    // The file opens ticked read-only. The test then makes the text editable and saves to another
    // file, so the fixture stays unchanged.
    Ui().QueueOpenFile(Chosen(source, true));
    ASSERT_TRUE(editor_->FileOpen());
    Text().setReadOnly(false);
    editor_->show();
    Select(0, 5);
    editor_->BoldButton()->click();
    Text().moveCursor(QTextCursor::End);
    Type(QStringLiteral(" Appended here."));
    // A press at 4 and a release at 28 move the first-line marker 24 pixels, an 18-point first
    // indent.
    QLabel* first = editor_->Ruler()->Marker(TRtfRuler::TMarker::First);
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(28, 4));
    const QString saved = Path(QStringLiteral("edited.rtf"));
    Ui().QueueSaveFile(Chosen(saved));
    ASSERT_TRUE(editor_->FileSaveAs());

    QProcess convert;
    // The conversion runs headless with its own profile under the test's folder, and writes a text
    // file named after the saved one into "txt".
    convert.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + Path(QStringLiteral("lo-profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt"),
                   QStringLiteral("--outdir"), Path(QStringLiteral("txt")), saved});
    // -1 waits without a time limit.
    ASSERT_TRUE(convert.waitForFinished(-1));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(ReadFileBytes(Path(QStringLiteral("txt/edited.txt"))));
    // The original fixture's words and the appended ones must all survive the edit and save.
    for (const char* words : {"Plain bold italic", "Centred in Times", "Right aligned mono", "Appended here."})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words << "\n" << text.toStdString();
    // FormatOf reads the editor's own save: the first five characters, starting with "Plain", are
    // bold.
    EXPECT_TRUE(FormatOf(QStringLiteral("Plain")).bold);
}

}  // namespace
}  // namespace lum::test
