// What the engine asks of its host: where errors go, when script code is
// entered and left, and the two dialogs a script may show (MsgBox and
// InputBox), which the host routes to the program's user-interaction
// services.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace lum {

// A script error as the host receives it once: the code (a language error
// travels as 0x800A0000 + its number), the number Err would show, the
// source ("VBScript compilation error", "VBScript runtime error" or what a
// host object said), the description, and the place: line as the engine
// counts it (the text's first line is the start line given to
// ParseScriptText, counted from 0) and character within that line.
struct TVbsScriptError {
    int32_t code = 0;
    int number = 0;
    QString source;
    QString description;
    int line = 0;
    int character = 0;
};

class IVbsSite {
public:
    virtual ~IVbsSite() = default;

    virtual void OnScriptError(const TVbsScriptError& error) = 0;
    virtual void OnEnterScript() {}
    virtual void OnLeaveScript() {}

    // MsgBox: the button and icon flags as the script passes them (vbYesNo +
    // vbQuestion ...); returns the button pressed (vbOK 1 .. vbNo 7). A host
    // without dialogs answers as if the box was closed without a choice.
    virtual int MsgBox(const QString& prompt, int buttons, const QString& title);
    // InputBox: the text entered, nothing when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText);
};

// The answer of a message box closed without a button: Cancel when it has
// one, OK for a lone OK, else its last button.
int VbsMsgBoxEscapeResult(int buttons);

}  // namespace lum
