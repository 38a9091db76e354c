/*
 * Turns the program's arguments into a TCommandLine by testing each argument in a fixed order. The
 * order is: the time-limit option, /PREVIEW, /PRINT, a help request, an existing file, an unknown
 * switch, and otherwise a missing name. It also words the message for an argument that is not an
 * openable file, and holds the usage text.
 */
#include "shell/command_line.h"

#include "scripting/report_script.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace lum {

namespace {

bool IsHelp(const QString& argument)
{
    // Matched without regard to case, so "--HELP" counts as well as "/?".
    for (const char* help : {"--help", "-h", "-?", "/?"})
        if (argument.compare(QLatin1String(help), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LooksLikeSwitch(const QString& argument)
{
    // A slash and letters only, such as "/PRINTER", counts as a switch, while "/tmp/a.lmr" does
    // not because its second slash breaks the pattern.
    static const QRegularExpression slashWord(QStringLiteral("^/[A-Za-z]+$"));
    return argument.startsWith(QLatin1Char('-')) || slashWord.match(argument).hasMatch();
}

}  // namespace

int TCommandLine::ScriptTimeLimitMs(bool interactive) const
{
    // Example: with no limit given and no display the result is kHeadlessScriptTimeLimitMs, and
    // with a display it is 0. A given value is used in both cases.
    return scriptTimeLimitMs.value_or(interactive ? 0 : kHeadlessScriptTimeLimitMs);
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    static const QString kTimeLimit = QStringLiteral("--script-time-limit");
    TCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Both "--script-time-limit 30" and "--script-time-limit=30" reach this branch. The
        // separate form consumes the next argument, so that argument is never taken as a file. At
        // the end of the list the value stays empty.
        if (argument == kTimeLimit || argument.startsWith(kTimeLimit + u'=')) {
            QString value;
            if (argument != kTimeLimit)
                value = argument.mid(kTimeLimit.size() + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            // When ParseScriptTimeLimit yields no value, the limit stays unset and a message
            // naming the bad value is added to invalid.
            line.scriptTimeLimitMs = ParseScriptTimeLimit(value);
            if (!line.scriptTimeLimitMs)
                line.invalid << QString::fromLatin1(kScriptTimeLimitError).arg(value);
        } else if (argument.compare(QLatin1String("/PREVIEW"), Qt::CaseInsensitive) == 0)
            line.preview = true;
        else if (argument.compare(QLatin1String("/PRINT"), Qt::CaseInsensitive) == 0)
            line.print = true;
        else if (IsHelp(argument))
            line.help = true;
        else if (QFileInfo(argument).isFile())
            line.files << argument;
        else if (LooksLikeSwitch(argument) && !QFileInfo::exists(argument))
            line.unknown << argument;
        else
            line.missing << argument;
    }
    return line;
}

QString NotAFileMessage(const QString& argument)
{
    const QFileInfo info(argument);
    // An empty argument is reported as "no such file" without asking the file system, because the
    // test short-circuits.
    if (argument.isEmpty() || !info.exists())
        return QStringLiteral("%1: no such file").arg(argument);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a report file").arg(argument);
    return QStringLiteral("%1 is not a regular file").arg(argument);
}

QString CommandLineUsage()
{
    return QStringLiteral("usage: qrlumeno [FILE...] [/PREVIEW | /PRINT] [--script-time-limit SECONDS]\n"
                          "Opens report files (LMT, LMR, QR, DFM) and saved reports (QRP).\n"
                          "  /PREVIEW  previews each file (also when no switch is given)\n"
                          "  /PRINT    prints each file; without a printer the pages go to a PDF file\n"
                          "            under $XDG_DATA_HOME/qrlumeno/printed, whose name is printed\n"
                          "  --script-time-limit SECONDS\n"
                          "            stops a routine of a report's script that runs longer; without\n"
                          "            a display the limit is 60 seconds unless given (0: none)\n"
                          "  --help    shows this text\n"
                          "Without a display the program runs headless: /PRINT works, a preview cannot.\n");
}

}  // namespace lum
