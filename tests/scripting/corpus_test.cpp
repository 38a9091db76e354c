// The engine's fuzz seeds and a few hostile scripts run against the real
// dispatch layer: whatever they do to the report form, errors end as boxes
// and nothing is touched after it was freed (the sanitizer build checks).
#include "tests/scripting/script_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace lum::test {

namespace {

// Answers every box and dialog, and counts the boxes.
class TLenientUi : public THeadlessUiServices {
public:
    int MessageBox(const QString&, const QString&, int) override
    {
        ++boxes;
        return IDOK;
    }
    int boxes = 0;
};

class CorpusTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        auto ui = std::make_unique<TLenientUi>();
        lenient_ = ui.get();
        lenientScope_ = std::make_unique<TUiScope>(std::move(ui));
    }
    void TearDown() override
    {
        lenientScope_.reset();
        ScriptTest::TearDown();
    }

    // Runs a text's script-level code and its usual routines with a step
    // budget; the boxes it shows are answered.
    void Run(const QString& text)
    {
        Host(text);
        host_->Limits().maxStringLength = 1 << 16;
        host_->Limits().maxArrayElements = 1 << 14;
        host_->Limits().maxCallDepth = 200;
        int steps = 0;
        host_->SetInterruptCallback([&steps] { return ++steps > 20000; });
        for (const char* routine : {"F", "Main", "Run", "InitializeReport", "Detail1_BeforePrint"}) {
            Call(QString::fromLatin1(routine));
            Call(QString::fromLatin1(routine), Array({TVbsValue::Integer(3), S("x")}));
        }
        host_->SetInterruptCallback({});
        host_->RestoreJournal();
    }

    TLenientUi* lenient_ = nullptr;
    std::unique_ptr<TUiScope> lenientScope_;
};

}  // namespace

TEST_F(CorpusTest, TheEngineSeedsRunAgainstTheReportForm)
{
    const QDir seeds(QStringLiteral(LUM_SOURCE_DIR "/tests/fuzz/corpus/vbscript_run"));
    const QStringList files = seeds.entryList({QStringLiteral("*.vbs")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Run(QString::fromUtf8(file.readAll()));
    }
    EXPECT_NE(form_->FindComponent(QStringLiteral("QRLabel1")), nullptr);
    EXPECT_GT(lenient_->boxes, 0);  // the seeds' errors.vbs fails on purpose
}

TEST_F(CorpusTest, HostileScriptsEndAsBoxesAndLeaveTheFormWhole)
{
    struct Case {
        const char* script;
        bool fails;
    };
    const Case cases[] = {
        // Puts a label of the form on a dialog the script then drops (it is
        // freed after the current message), and uses it meanwhile.
        {"Set a = Owner.QRLabel1\nSet f = getinstance(\"frmLumOkCancel\")\nSet Owner.QRLabel1.Parent = f\n"
         "Set f = Nothing\nx = a.Caption",
         false},
        // Objects in every property kind and back.
        {"Set q = Query1\nq.SQL.text = q\nQReport1.DataSet = 5\nSet QReport1.DataSet = QRLabel1\n"
         "Owner.Name = \"\"\nQRLabel1.Font.Name = Null",
         true},
        // Recursion through the host's own item.
        {"Function F()\nF = Script.Name & F()\nEnd Function", true},
        // A control event that calls itself, and nonsense bounds.
        {"Sub Main()\nSet f = getinstance(\"frmLumOkCancel\")\nSet b = f.comp_OKBtn\nb.OnClickEvent = \"Main\"\n"
         "b.script = Script\nb.setbounds \"a\", Null, 1E300, -1E300\nb.Parent = Nothing\nEnd Sub",
         true},
        // Walking a closed data set and missing fields.
        {"Sub Run()\nQuery1.next\nx = Query1.field(99)\nx = Query1.field(Empty)\nEnd Sub", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const int before = lenient_->boxes;
        Run(QString::fromUtf8(c.script));
        EXPECT_EQ(lenient_->boxes > before, c.fails);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The journal put the label back before its dialog went.
    EXPECT_EQ(label_->Parent(), detail_);
    EXPECT_EQ(report_->DataSet(), query_);
    EXPECT_EQ(form_->Name(), QStringLiteral("frmReport"));
}

}  // namespace lum::test
