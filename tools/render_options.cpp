/*
 * Turns the render tool's argument list into TRenderOptions and builds its usage text.
 * ParseRenderArguments reads the arguments once, splits "--name=value" into switch and value, and
 * hands each switch to a small helper that checks it; plain arguments become the report. After the
 * loop it checks how the switches combine: a report and exactly one output, switches that fit only
 * one output, and the extension for --print and --save. Every refusal is an ERenderUsage that
 * names the argument, and --help returns before the combination checks.
 */
#include "tools/render_options.h"

#include "framework/format/rounding.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lum {

namespace {

// The split is at the first '=', so the value may hold more of them: "CITY=a=b" gives name "CITY"
// and value "a=b". Only the name is trimmed. An empty value is allowed here; --db refuses one
// itself.
std::pair<QString, QString> SplitNameValue(const QString& option, const QString& text)
{
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        throw ERenderUsage(QStringLiteral("%1 expects NAME=VALUE, got \"%2\"").arg(option, text));
    const QString name = text.left(eq).trimmed();
    if (name.isEmpty())
        throw ERenderUsage(QStringLiteral("%1 expects NAME=VALUE, the name is empty in \"%2\"").arg(option, text));
    return {name, text.mid(eq + 1)};
}

void SetOutput(TRenderOptions& options, TRenderOutput kind, const QString& option, const QString& file)
{
    // A second output switch is refused because the first has already moved output off None; the
    // order of the switches does not matter.
    if (options.output != TRenderOutput::None)
        throw ERenderUsage(
            QStringLiteral("%1: only one of --qrp, --export, --print, --save and --png may be given").arg(option));
    // "--qrp=" and "--qrp ''" both arrive here as an empty file name.
    if (file.isEmpty())
        throw ERenderUsage(QStringLiteral("%1 expects a file name").arg(option));
    options.output = kind;
    options.outputFile = file;
}

int ParseTimeLimit(const QString& text)
{
    // An empty optional means the text is not a limit the script settings accept; the shared error
    // text is filled in with what was given.
    const std::optional<int> ms = ParseScriptTimeLimit(text);
    if (!ms)
        throw ERenderUsage(QString::fromLatin1(kScriptTimeLimitError).arg(text));
    return *ms;
}

}  // namespace

QString RenderUsage()
{
    // Each argument with what it does; the descriptions line up after the
    // longest argument.
    static const std::pair<const char*, const char*> kArguments[] = {
        {"REPORT", "a report file (LMT or LMR) with its data modules"},
        {"--param NAME=VALUE", "the value of every query parameter NAME, instead of asking"},
        {"--db NAME=PATH", "the database name NAME opens the SQLite file PATH"},
        {"--qrp OUT", "generate and keep the pages as a saved report"},
        {"--export OUT", "generate into the export filter whose extension OUT has"},
        {"--filter NAME", "with --export: the filter of that name instead"},
        {"--export-option PATH=VALUE", "with --export: an export setting first, e.g. PDF.Author=Finance"},
        {"--print OUT", "print the report on the PDF file printer, into OUT"},
        {"--save OUT",
         "save the loaded report again, as text (LMT), binary (LMR) or a form file with its unit (DFM and PAS)"},
        {"--png OUT", "generate and draw each page as a PNG image: OUT0001.png, OUT0002.png, ..."},
        {"--dpi N", "with --png: pixels per inch of the images (default 96)"},
        {"--stats", "pages, detail records, wall time and peak memory on standard error"},
        {"--no-script", "run the report without its script"},
        {"--script-time-limit SECONDS",
         "stop a routine of the report's script that runs longer (default 60, 0: never)"},
    };
    // The widest argument sets the column. "--script-time-limit SECONDS" has 27 characters, so
    // every argument is padded to 29 and each description starts two spaces after the widest one.
    qsizetype width = 0;
    for (const auto& [argument, text] : kArguments)
        width = std::max(width, QLatin1String(argument).size());
    QString usage = QStringLiteral(
        "usage: qrlumeno-render REPORT [--param NAME=VALUE]... [--db NAME=PATH]...\n"
        "                       (--qrp OUT.QRP | --export OUT.EXT [--filter NAME] [--export-option PATH=VALUE]...\n"
        "                        | --print OUT.PDF | --save OUT.LMT|OUT.LMR|OUT.DFM | --png OUT.PNG [--dpi N])\n"
        "                       [--stats] [--no-script] [--script-time-limit SECONDS]\n"
        "\n");
    for (const auto& [argument, text] : kArguments)
        usage += QStringLiteral("  ") + QString::fromLatin1(argument).leftJustified(width + 2) + QLatin1String(text) +
            QLatin1Char('\n');
    return usage;
}

TRenderOptions ParseRenderArguments(const QStringList& arguments)
{
    TRenderOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Switches take their value as the next argument or after "=".
        QString option = arg;
        QString inlineValue;
        bool hasInline = false;
        // Only "--" switches are split at '='. For these, eq is at least 2 when present, so "-h=x"
        // stays whole and is later reported as an unknown option.
        if (arg.startsWith(QLatin1String("--"))) {
            const int eq = arg.indexOf(QLatin1Char('='));
            if (eq > 0) {
                option = arg.left(eq);
                inlineValue = arg.mid(eq + 1);
                hasInline = true;
            }
        }
        // An inline value wins. Otherwise the next argument is consumed by advancing i, so the
        // loop does not read it again. It is taken even when it looks like a switch: "--qrp
        // --stats" makes "--stats" the output file.
        const auto value = [&]() -> QString {
            if (hasInline)
                return inlineValue;
            if (i + 1 >= arguments.size())
                throw ERenderUsage(QStringLiteral("%1 expects a value").arg(option));
            return arguments[++i];
        };
        // A switch without a value is refused when it carries "=", as in "--stats=1".
        const auto noValue = [&] {
            if (hasInline)
                throw ERenderUsage(QStringLiteral("%1 takes no value").arg(option));
        };

        if (option == QLatin1String("--param")) {
            options.params.push_back(SplitNameValue(option, value()));
        } else if (option == QLatin1String("--db")) {
            auto db = SplitNameValue(option, value());
            // "--db MAIN=" would register a name with no file, so an empty path is refused here
            // and not when the run opens it.
            if (db.second.isEmpty())
                throw ERenderUsage(QStringLiteral("--db %1= names no file").arg(db.first));
            options.databases.push_back(std::move(db));
        } else if (option == QLatin1String("--qrp")) {
            SetOutput(options, TRenderOutput::Qrp, option, value());
        } else if (option == QLatin1String("--export")) {
            SetOutput(options, TRenderOutput::Export, option, value());
        } else if (option == QLatin1String("--print")) {
            SetOutput(options, TRenderOutput::Print, option, value());
        } else if (option == QLatin1String("--save")) {
            SetOutput(options, TRenderOutput::Save, option, value());
        } else if (option == QLatin1String("--png")) {
            SetOutput(options, TRenderOutput::Png, option, value());
        } else if (option == QLatin1String("--dpi")) {
            const QString text = value();
            bool ok = false;
            const int dpi = text.toInt(&ok);
            // A failed conversion ("96.5", "") and values outside 1..kMaxPngDpi both give the same
            // message.
            if (!ok || dpi < 1 || dpi > kMaxPngDpi)
                throw ERenderUsage(
                    QStringLiteral("--dpi expects a whole number from 1 to %1, got \"%2\"").arg(kMaxPngDpi).arg(text));
            options.dpi = dpi;
            // dpiGiven is kept apart from dpi so that "--dpi 96" with another output is still
            // refused, even when 96 is the default.
            options.dpiGiven = true;
        } else if (option == QLatin1String("--filter")) {
            options.filterName = value();
            if (options.filterName.isEmpty())
                throw ERenderUsage(QStringLiteral("--filter expects a filter name"));
        } else if (option == QLatin1String("--export-option")) {
            options.exportOptions.push_back(SplitNameValue(option, value()));
        } else if (option == QLatin1String("--stats")) {
            noValue();
            options.stats = true;
        } else if (option == QLatin1String("--no-script")) {
            noValue();
            options.noScript = true;
        } else if (option == QLatin1String("--script-time-limit")) {
            options.scriptTimeLimitMs = ParseTimeLimit(value());
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            noValue();
            options.help = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            throw ERenderUsage(QStringLiteral("unknown option %1").arg(arg));
        } else if (options.report.isEmpty()) {
            options.report = arg;
        } else {
            throw ERenderUsage(QStringLiteral("only one report may be given (%1 and %2)").arg(options.report, arg));
        }
    }
    // With --help, missing report or output is not an error, so "--help" alone parses.
    if (options.help)
        return options;
    if (options.report.isEmpty())
        throw ERenderUsage(QStringLiteral("no report file given"));
    if (options.output == TRenderOutput::None)
        throw ERenderUsage(QStringLiteral("no output given: use --qrp, --export, --print, --save or --png"));
    // The output-bound switches are checked only after the loop, so "--filter X --export out.pdf"
    // and the reverse order both pass.
    if (!options.filterName.isEmpty() && options.output != TRenderOutput::Export)
        throw ERenderUsage(QStringLiteral("--filter goes with --export only"));
    if (!options.exportOptions.empty() && options.output != TRenderOutput::Export)
        throw ERenderUsage(QStringLiteral("--export-option goes with --export only"));
    if (options.dpiGiven && options.output != TRenderOutput::Png)
        throw ERenderUsage(QStringLiteral("--dpi goes with --png only"));
    // The suffix is compared without regard to case: "out.pdf" passes, while "out" with no suffix
    // is refused.
    if (options.output == TRenderOutput::Print &&
        QFileInfo(options.outputFile).suffix().compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
        throw ERenderUsage(QStringLiteral("--print writes PDF files, not \"%1\"").arg(options.outputFile));
    if (options.output == TRenderOutput::Save) {
        const QString ext = QFileInfo(options.outputFile).suffix();
        // DFM is accepted here; the run then writes the form file and its unit under corrected
        // names.
        if (ext.compare(QLatin1String("LMT"), Qt::CaseInsensitive) != 0 &&
            ext.compare(QLatin1String("LMR"), Qt::CaseInsensitive) != 0 &&
            ext.compare(QLatin1String("DFM"), Qt::CaseInsensitive) != 0)
            throw ERenderUsage(
                QStringLiteral("--save writes LMT, LMR or DFM files, not \"%1\"").arg(options.outputFile));
    }
    return options;
}

}  // namespace lum
