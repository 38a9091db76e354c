/*
 * Prints each message box as one line to the chosen stream and counts boxes with the error icon.
 * It then returns whatever answer the headless base class gives.
 */
#include "shell/console_ui.h"

namespace lum {

int TConsoleUiServices::MessageBox(const QString& text, const QString& caption, int flags)
{
    const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    std::fprintf(out_, "qrlumeno: %s\n", line.toLocal8Bit().constData());
    std::fflush(out_);
    if ((flags & kMbIconMask) == MB_ICONERROR)
        ++errors_;
    return THeadlessUiServices::MessageBox(text, caption, flags);
}

}  // namespace lum
