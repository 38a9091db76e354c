// Where the tool writes: never over what the run reads (the report, its data
// module, its database, also through links), through devices and FIFOs
// instead of replacing them, and after a failure nothing under the output
// name is touched, not even a link that leads nowhere.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <thread>

namespace lum::e2e {
namespace {

// A private copy of a sample report with its module and database, so a
// fault cannot reach the committed files.
class RenderOutputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"customer_list.LMT", "lumeno_demo.LMD"}) {
            ASSERT_TRUE(QFile::copy(SamplePath(QString::fromUtf8(name)), Path(name)));
        }
        // A hard link costs nothing, and a write that replaces a file takes
        // only the name, never the sample's own bytes.
        const bool linked = ::link(QFile::encodeName(SampleDatabase()).constData(),
                                   QFile::encodeName(Path("lumeno_demo.db")).constData()) == 0;
        if (!linked) {
            ASSERT_TRUE(QFile::copy(SampleDatabase(), Path("lumeno_demo.db")));
        }
        before_ = Fingerprint();
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    TToolRun Run(QStringList args) const
    {
        args.prepend(Path("customer_list.LMT"));
        args << QStringLiteral("--db") << QStringLiteral("LumenoDemo=") + Path("lumeno_demo.db");
        return RunTool(args, dir_.path());
    }

    // The inputs' contents, and every name in the folder with its kind.
    QString Fingerprint() const
    {
        QString out;
        for (const char* name : {"customer_list.LMT", "lumeno_demo.LMD", "lumeno_demo.db"})
            out += QString::fromLatin1(
                       QCryptographicHash::hash(test::ReadFileBytes(Path(name)), QCryptographicHash::Sha1).toHex()) +
                u' ';
        out += Entries().join(u' ');
        return out;
    }
    QStringList Entries() const
    {
        QStringList out;
        for (const QFileInfo& info :
             QDir(dir_.path())
                 .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            out << info.fileName() + (info.isSymLink() ? QStringLiteral("->") + info.symLinkTarget() : QString());
        return out;
    }

    QTemporaryDir dir_;
    QString before_;
};

// Outputs that are an input under another name: refused before anything is
// written, every input and every name in the folder as it was.
struct TInputCase {
    const char* name;
    const char* link;               // made beside the inputs first: "name>target", ":" for a hard link
    std::vector<const char*> args;  // "{dir}" is the private folder
    const char* message;
};

const TInputCase kInputCases[] = {
    {"ExportOverTheReport",
     "",
     {"--export", "{dir}/customer_list.LMT", "--filter", "Text file"},
     "customer_list.LMT is the report"},
    {"QrpOverTheDataModule", "", {"--qrp", "{dir}/lumeno_demo.LMD"}, "lumeno_demo.LMD is its data module"},
    {"ExportOverTheDatabase",
     "",
     {"--export", "{dir}/lumeno_demo.db", "--filter", "Comma Separated"},
     "lumeno_demo.db is its database"},
    {"SaveThroughALinkToTheModule",
     "module.LMT>lumeno_demo.LMD",
     {"--save", "{dir}/module.LMT"},
     "module.LMT is its data module"},
    {"ExportThroughAHardLinkToTheReport",
     "hard.TXT:customer_list.LMT",
     {"--export", "{dir}/hard.TXT"},
     "hard.TXT is the report"},
    {"SaveOverTheReportItself", "", {"--save", "{dir}/customer_list.LMT"}, "customer_list.LMT is the report"},
    // A form file's unit is an output too.
    {"FormFileUnitIsAHardLinkToTheReport",
     "Out.PAS:customer_list.LMT",
     {"--save", "{dir}/out.dfm"},
     "Out.PAS is the report"},
    // The pages of a multi-file export and --png are outputs too, from page 2 on.
    {"GifPageTwoIsALinkToTheDatabase",
     "o0002.gif>lumeno_demo.db",
     {"--export", "{dir}/o.gif"},
     "o0002.gif\". It is a symbolic link"},
    {"HtmlPageTwoIsAHardLinkToTheDatabase",
     "o0002.htm:lumeno_demo.db",
     {"--export", "{dir}/o.htm", "--filter", "HTML Document"},
     "o0002.htm is its database"},
    {"PngPageTwoIsAHardLinkToTheReport",
     "o0002.png:customer_list.LMT",
     {"--png", "{dir}/o.png"},
     "o0002.png is the report"},
};

class RenderOutputOverInput : public RenderOutputs, public ::testing::WithParamInterface<TInputCase> {};

TEST_P(RenderOutputOverInput, IsRefusedAndNothingChanges)
{
    const TInputCase& c = GetParam();
    const QString link = QString::fromUtf8(c.link);
    if (!link.isEmpty()) {
        const bool hard = link.contains(u':');
        const QStringList parts = link.split(hard ? u':' : u'>');
        if (hard) {
            ASSERT_EQ(::link(QFile::encodeName(dir_.filePath(parts[1])).constData(),
                             QFile::encodeName(dir_.filePath(parts[0])).constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::link(parts[1], dir_.filePath(parts[0])));
        }
        before_ = Fingerprint();
    }
    QStringList args;
    for (const char* a : c.args)
        args << QString::fromUtf8(a).replace(QLatin1String("{dir}"), dir_.path());
    const TToolRun run = Run(args);
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QString::fromUtf8(c.message))) << run.stdErr.toStdString();
    EXPECT_EQ(Fingerprint(), before_);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenderOutputOverInput, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<TInputCase>& row) { return std::string(row.param.name); });

// A form file is written under its corrected name with its unit beside it,
// and both are listed.
TEST_F(RenderOutputs, SavingAsAFormFileWritesTheFormFileAndItsUnit)
{
    const TToolRun run = Run({QStringLiteral("--save"), Path("sales report.DFM")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    for (const char* name : {"Sales_report.DFM", "Sales_report.PAS"}) {
        EXPECT_GT(QFileInfo(Path(name)).size(), 0) << name;
        EXPECT_TRUE(run.stdOut.contains(Path(name))) << run.stdOut.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("sales report.DFM")));
    EXPECT_TRUE(test::ReadFileBytes(Path("Sales_report.PAS")).contains("TfrmSales_report = class(TForm)"));
    EXPECT_TRUE(Fingerprint().startsWith(before_.section(u' ', 0, 2)));
}

// Outputs that are not regular files take the bytes and stay what they are;
// no backup is made of a device.
TEST_F(RenderOutputs, DevicesBehindLinksAreWrittenThroughNeverReplaced)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path("null.LMT")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path("null.QRP")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path("null.TXT")));
    before_ = Fingerprint();
    for (const QStringList& args : {QStringList{QStringLiteral("--save"), Path("null.LMT")},
                                    QStringList{QStringLiteral("--qrp"), Path("null.QRP")},
                                    QStringList{QStringLiteral("--export"), Path("null.TXT")}}) {
        const TToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(u' ').toStdString() << ": " << run.stdErr.toStdString();
    }
    EXPECT_EQ(Fingerprint(), before_);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(RenderOutputs, AFifoGetsTheExport)
{
    const QByteArray fifo = QFile::encodeName(Path("pipe.CSV"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    before_ = Fingerprint();
    QByteArray received;
    std::thread reader([&] {
        QFile in(Path("pipe.CSV"));
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    const TToolRun run = Run({QStringLiteral("--export"), Path("pipe.CSV")});
    // A run that never opened the FIFO must not leave the reader waiting.
    const int release = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    if (release >= 0)
        ::close(release);
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_TRUE(received.startsWith("\"")) << received.left(200).constData();
    EXPECT_TRUE(received.contains("Customers: 240")) << received.right(200).constData();
    EXPECT_EQ(Fingerprint(), before_);
}

// A failed run removes only its own temporary file: a link at the output
// name, leading nowhere, is not the run's to remove.
TEST_F(RenderOutputs, AFailedExportLeavesALinkThatLeadsNowhere)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("missing/elsewhere.TXT"), Path("out.TXT")));
    before_ = Fingerprint();
    const TToolRun run = Run({QStringLiteral("--export"), Path("out.TXT")});
    EXPECT_EQ(run.exitCode, 1) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("Cannot create file"))) << run.stdErr.toStdString();
    EXPECT_EQ(Fingerprint(), before_);
}

// A print folder that a killed --print left beside its output goes with
// the next print there; one that a live run may still use (brand new) stays.
TEST_F(RenderOutputs, APrintRemovesThePrintFolderOfAKilledOne)
{
    for (const char* name : {".qrlumeno-print-Kild01", ".qrlumeno-print-Young1"}) {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromUtf8(name)));
        QFile half(dir_.filePath(QString::fromUtf8(name) + QStringLiteral("/Customers.pdf")));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write("%PDF-1.4 cut short");
    }
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(Path(".qrlumeno-print-Kild01")).constData(), old), 0);
    const TToolRun run = Run({QStringLiteral("--print"), Path("out.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(".qrlumeno-print-Kild01")));
    EXPECT_TRUE(QFileInfo::exists(Path(".qrlumeno-print-Young1/Customers.pdf")));
    EXPECT_TRUE(QFileInfo(Path("out.pdf")).size() > 0);
}

}  // namespace
}  // namespace lum::e2e
