#include "vbscript/site.h"

namespace lum {

int VbsMsgBoxEscapeResult(int buttons)
{
    constexpr int kOk = 1, kCancel = 2, kIgnore = 5, kNo = 7;
    switch (buttons & 0x0F) {
    case 1:  // OK, Cancel
    case 3:  // Yes, No, Cancel
    case 5:  // Retry, Cancel
        return kCancel;
    case 2: return kIgnore;  // Abort, Retry, Ignore: the last button
    case 4: return kNo;      // Yes, No: the last button
    default: return kOk;
    }
}

int IVbsSite::MsgBox(const QString&, int buttons, const QString&) { return VbsMsgBoxEscapeResult(buttons); }

std::optional<QString> IVbsSite::InputBox(const QString&, const QString&, const QString&) { return std::nullopt; }

}  // namespace lum
