#include "shell/command_line.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace lum {

namespace {

bool IsHelp(const QString& argument)
{
    for (const char* help : {"--help", "-h", "-?", "/?"})
        if (argument.compare(QLatin1String(help), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LooksLikeSwitch(const QString& argument)
{
    static const QRegularExpression slashWord(QStringLiteral("^/[A-Za-z]+$"));
    return argument.startsWith(QLatin1Char('-')) || slashWord.match(argument).hasMatch();
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("/PREVIEW"), Qt::CaseInsensitive) == 0)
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
    if (argument.isEmpty() || !info.exists())
        return QStringLiteral("%1: no such file").arg(argument);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a report file").arg(argument);
    return QStringLiteral("%1 is not a regular file").arg(argument);
}

QString CommandLineUsage()
{
    return QStringLiteral("usage: qrlumeno [FILE...] [/PREVIEW | /PRINT]\n"
                          "Opens report files (LMT, LMR, QR, DFM) and saved reports (QRP).\n"
                          "  /PREVIEW  previews each file (also when no switch is given)\n"
                          "  /PRINT    prints each file; without a printer the pages go to a PDF file\n"
                          "            under $XDG_DATA_HOME/qrlumeno/printed, whose name is printed\n"
                          "  --help    shows this text\n"
                          "Without a display the program runs headless: /PRINT works, a preview cannot.\n");
}

}  // namespace lum
