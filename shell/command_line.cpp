#include "shell/command_line.h"

#include <QFileInfo>

namespace lum {

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("/PREVIEW"), Qt::CaseInsensitive) == 0)
            line.preview = true;
        else if (argument.compare(QLatin1String("/PRINT"), Qt::CaseInsensitive) == 0)
            line.print = true;
        else if (QFileInfo(argument).isFile())
            line.files << argument;
        else
            line.missing << argument;
    }
    return line;
}

}  // namespace lum
