// The code editor as a person uses it: two highlighting editors on a form
// window of a real X server, typed into and clicked with xdotool (real X
// events through the whole road: X server, Qt, the form host, the editor).
// Each state is saved as a screenshot to look at.
#include "codeedit/lum_code_edit.h"
#include "codeedit/ui/code_edit_windows.h"
#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/ui/painted_peer.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace lum {

void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace {

// How long a wait for the program's state lasts before the test fails, as
// for the xvfb scripts: a loaded machine is slow, never stuck.
int PatienceMs()
{
    bool given = false;
    const int seconds = qEnvironmentVariableIntValue("LUM_XVFB_PATIENCE", &given);
    return (given && seconds > 0 ? seconds : 120) * 1000;
}

// Pumps events until the condition holds; false when it never did.
bool WaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(PatienceMs());
    QTimer look;  // wakes the loop to look again when no event comes
    look.start(20);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// A program run to its end while Qt keeps pumping (xdotool's events reach
// this process's windows); its exit code, -1 when it did not end.
int Run(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess p;
    p.start(program, args);
    WaitFor([&p] { return p.state() == QProcess::NotRunning; });
    if (output)
        *output = p.readAllStandardOutput();
    return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// xdotool runs in the background so that Qt keeps pumping while it works;
// what its events do is waited for by the caller.
void Xdo(const QStringList& args) { Run(QStringLiteral("xdotool"), args); }

// The screen once every paint asked for has reached the X server.
void Shot(const QString& name)
{
    const QString dir = qEnvironmentVariable("LUM_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(dir);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    QProcess::execute(
        QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name + QStringLiteral(".png")});
}

QString Num(int v) { return QString::number(v); }

// A window manager, as on a desktop: it gives the focus to the window.
class TWindowManager : public ::testing::Environment {
public:
    void SetUp() override
    {
        wm_.start(QStringLiteral("openbox"), {});
        wm_.waitForStarted(30000);
        // Once it has taken the screen it names itself on the root window.
        WaitFor([] {
            QByteArray root;
            Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &root);
            return root.contains("window id");
        });
    }
    void TearDown() override
    {
        wm_.terminate();
        wm_.waitForFinished(30000);
    }

private:
    QProcess wm_;
};

const auto* const kWindowManager = ::testing::AddGlobalTestEnvironment(new TWindowManager);

class CodeEditXvfb : public ::testing::Test {
protected:
    CodeEditXvfb()
    {
        InstallFormHosts();
        InstallCodeEditWindows();
        form_ = new TForm(nullptr);
        form_->SetCaption(QStringLiteral("Code editor"));
        form_->SetBounds(40, 40, 1000, 560);
        left_ = new TLumCodeEdit(form_);
        left_->SetParent(form_);
        left_->SetBounds(8, 8, 480, 500);
        left_->SetHighlighter(QStringLiteral("VBScript"));
        left_->Gutter()->SetShowLineNumbers(true);
        right_ = new TLumCodeEdit(form_);
        right_->SetParent(form_);
        right_->SetBounds(500, 8, 480, 500);
        right_->SetHighlighter(QStringLiteral("SQL"));
        form_->Show();
        host_ = TFormHost::For(form_);
        EXPECT_TRUE(WaitFor([this] { return host_->isVisible(); }));
        host_->activateWindow();
        Xdo({QStringLiteral("windowactivate"), Num(static_cast<int>(host_->winId()))});
        EXPECT_TRUE(WaitFor([this] { return host_->isActiveWindow(); }));
        Focus(left_);
    }
    ~CodeEditXvfb() override { delete form_; }

    TPaintedWindow* WindowOf(TceCustomEdit* edit) const
    {
        TControlPeer* peer = host_->PeerOf(edit);
        return peer ? static_cast<TPaintedWindow*>(peer->Widget()) : nullptr;
    }
    // Clicks at a client point of an editor with a real mouse.
    void Click(TceCustomEdit* edit, int x, int y, int button = 1)
    {
        MoveTo(edit, x, y);
        Xdo({QStringLiteral("click"), Num(button)});
    }
    void MoveTo(TceCustomEdit* edit, int x, int y)
    {
        const QPoint g = WindowOf(edit)->mapToGlobal(QPoint(x, y));
        Xdo({QStringLiteral("mousemove"), Num(g.x()), Num(g.y())});
    }
    void Focus(TceCustomEdit* edit)
    {
        // On the first cell: a click further right would put the caret past
        // the end of the line.
        const TPoint p = edit->RowColumnToPixels({1, 1});
        Click(edit, p.X + 1, p.Y + 2);
        WaitFor([edit] { return edit->Focused(); });
    }
    void Type(const QString& text)
    {
        Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    }
    void Key(const QString& keys) { Xdo({QStringLiteral("key"), keys}); }

    TForm* form_ = nullptr;
    TFormHost* host_ = nullptr;
    TLumCodeEdit* left_ = nullptr;
    TLumCodeEdit* right_ = nullptr;
};

TEST_F(CodeEditXvfb, TypesHighlightedTextWithTheCaretInTheFocusedEditor)
{
    ASSERT_TRUE(left_->Focused());
    Type(QStringLiteral("Sub Main"));
    Key(QStringLiteral("Return"));
    Type(QStringLiteral("  Dim x ' a comment"));
    ASSERT_TRUE(WaitFor([this] { return left_->GetText().contains(QStringLiteral("a comment")); }));
    EXPECT_EQ(left_->GetText(), QStringLiteral("Sub Main\r\n  Dim x ' a comment\r\n"));
    EXPECT_EQ(left_->CaretXY(), (TPoint{20, 2}));
    TPaintedWindow* w = WindowOf(left_);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->hasFocus());
    EXPECT_TRUE(w->CaretShown());
    const QPoint caret = w->CaretRect().topLeft();
    const TPoint expected = left_->RowColumnToPixels(left_->CaretXY());
    EXPECT_EQ(caret, QPoint(expected.X - 1, expected.Y)) << "the insert caret is a bar one pixel left of the cell";
    Shot(QStringLiteral("1-typed-vbscript"));

    // Overwrite mode shows the block caret.
    Key(QStringLiteral("Insert"));
    EXPECT_TRUE(WaitFor([this] { return !left_->InsertMode(); }));
    EXPECT_TRUE(WaitFor([this, w] { return w->CaretRect().width() == left_->CharWidth(); }))
        << w->CaretRect().width() << " wide";
    Shot(QStringLiteral("2-overwrite-caret"));
}

TEST_F(CodeEditXvfb, TabMovesOnUnlessTheEditorWantsTabs)
{
    Key(QStringLiteral("Tab"));
    EXPECT_TRUE(WaitFor([this] { return right_->Focused(); })) << "Tab without WantTabs goes to the next control";
    EXPECT_EQ(left_->GetText(), QStringLiteral("\r\n"));
    EXPECT_FALSE(WindowOf(left_)->CaretShown()) << "the caret goes with the focus";
    left_->SetWantTabs(true);
    Focus(left_);
    Type(QStringLiteral("a"));
    Key(QStringLiteral("Tab"));
    Type(QStringLiteral("b"));
    ASSERT_TRUE(WaitFor([this] { return left_->GetText().contains(QLatin1Char('b')); }));
    EXPECT_TRUE(left_->Focused());
    EXPECT_EQ(left_->GetText(), QStringLiteral("a       b\r\n")) << "a Tab typed as blanks to the next stop";
    Shot(QStringLiteral("3-want-tabs"));
}

TEST_F(CodeEditXvfb, WheelAndThumbScrollWithTheTopLineHint)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("' line %1").arg(i);
    left_->SetText(lines.join(QLatin1Char('\n')));
    MoveTo(left_, 200, 200);
    Xdo({QStringLiteral("click"), QStringLiteral("5")});
    Xdo({QStringLiteral("click"), QStringLiteral("5")});
    const int lines_per_notch = QApplication::wheelScrollLines();
    EXPECT_TRUE(WaitFor([&] { return left_->TopLine() == 1 + 2 * lines_per_notch; })) << left_->TopLine();
    Shot(QStringLiteral("4-wheel"));

    // Dragging the thumb of the vertical bar.
    QScrollBar* bar = WindowOf(left_)->Bar(sbVertical);
    ASSERT_TRUE(bar->isVisible());
    const int page = left_->LinesInWindow();
    const double fraction = double(left_->TopLine() - 1) / (bar->maximum() - bar->minimum() + page);
    const int thumbY = 16 + int(fraction * (bar->height() - 32)) + 4;
    const QPoint thumb = bar->mapToGlobal(QPoint(bar->width() / 2, thumbY));
    Xdo({QStringLiteral("mousemove"), Num(thumb.x()), Num(thumb.y())});
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    Xdo({QStringLiteral("mousemove"), Num(thumb.x()), Num(thumb.y() + 120)});
    EXPECT_TRUE(WaitFor([&] { return left_->TopLine() > 1 + 2 * lines_per_notch; })) << "the view follows the thumb";
    const int tracked = left_->TopLine();
    QWidget* hint = TPaintedWindow::HintWindow();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(WaitFor([hint] { return hint->isVisible(); }));
    EXPECT_EQ(static_cast<QLabel*>(hint)->text(), QStringLiteral("Top Line: %1").arg(tracked));
    const QRect editor(WindowOf(left_)->mapToGlobal(QPoint(0, 0)), QSize(left_->ClientWidth(), left_->ClientHeight()));
    EXPECT_EQ(hint->geometry().right() + 1, editor.right() + 1 - 4) << "right edge 4 pixels inside";
    EXPECT_EQ(hint->geometry().top(), editor.top() + 10);
    EXPECT_LE(hint->width(), 200);
    Shot(QStringLiteral("5-thumb-drag-hint"));
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(WaitFor([hint] { return !hint->isVisible(); })) << "the hint goes at the end of the scroll";
    EXPECT_EQ(left_->TopLine(), tracked);
    Shot(QStringLiteral("6-after-thumb"));
}

TEST_F(CodeEditXvfb, ColumnBlockGoesFromOneEditorToTheOther)
{
    left_->SetText(QStringLiteral("abcdef\nghijkl\nmnopqr"));
    left_->SetCaretXY({2, 1});
    left_->SetBlockBegin({2, 1});
    left_->SetSelectionMode(smColumn);
    // A block no column wide is no selection: widen it first.
    Key(QStringLiteral("shift+Right"));
    Key(QStringLiteral("shift+Right"));
    Key(QStringLiteral("shift+Down"));
    Key(QStringLiteral("shift+Down"));
    EXPECT_TRUE(WaitFor([this] { return left_->SelText() == QStringLiteral("bc\r\nhi\r\nno"); }))
        << left_->SelText().toStdString();
    Shot(QStringLiteral("7-column-block"));
    Key(QStringLiteral("ctrl+c"));
    Focus(right_);
    right_->SetText(QStringLiteral("12345\n12345\n12345"));
    right_->SetCaretXY({3, 1});
    Key(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(WaitFor([this] { return right_->GetText().contains(QLatin1String("bc")); }));
    EXPECT_EQ(right_->GetText(), QStringLiteral("12bc345\r\n12hi345\r\n12no345\r\n"));
    Shot(QStringLiteral("8-column-pasted"));
}

TEST_F(CodeEditXvfb, DraggingTheSelectionMovesItInsideTheEditor)
{
    left_->SetText(QStringLiteral("alpha beta gamma"));
    const auto cell = [this](int column) {
        const TPoint p = left_->RowColumnToPixels({column, 1});
        return QPoint(p.X + left_->CharWidth() / 2, p.Y + left_->LineHeight() / 2);
    };
    // Select "beta " with the keyboard, then drag it behind "gamma".
    left_->SetCaretXY({7, 1});
    Key(QStringLiteral("shift+ctrl+Right"));
    ASSERT_TRUE(WaitFor([this] { return left_->SelText() == QStringLiteral("beta "); }))
        << left_->SelText().toStdString();
    Shot(QStringLiteral("9-selected"));
    // One gesture in one xdotool run: the drag's own event loop runs while
    // the mouse moves, and takes the moves in the order they came.
    const QPoint from = WindowOf(left_)->mapToGlobal(cell(8));
    const QPoint to = WindowOf(left_)->mapToGlobal(cell(17));
    QStringList gesture{QStringLiteral("mousemove"), Num(from.x()), Num(from.y()), QStringLiteral("mousedown"),
                        QStringLiteral("1")};
    for (int step = 1; step <= 8; ++step)
        gesture << QStringLiteral("mousemove") << QStringLiteral("--sync")
                << Num(from.x() + (to.x() - from.x()) * step / 8) << Num(from.y());
    gesture << QStringLiteral("mouseup") << QStringLiteral("1");
    Xdo(gesture);
    ASSERT_TRUE(WaitFor([this] { return left_->GetText() != QStringLiteral("alpha beta gamma\r\n"); }));
    // Dropped in the middle of the cell past the end: the column after it,
    // so the line is padded with one blank there.
    EXPECT_EQ(left_->GetText(), QStringLiteral("alpha gamma beta \r\n"));
    Shot(QStringLiteral("11-dropped"));
}

}  // namespace
}  // namespace lum
