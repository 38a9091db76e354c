// Small helpers many windows of the program call: lenient number and
// Boolean texts of settings, character-set names, the session's databases,
// component names, font sizes and the modifier keys held now.
#pragma once

#include "framework/core/colors.h"

#include <QString>

namespace lum {

class TComponent;
class TCustomComboBox;
class TDatabase;

// The text as a number in the settings' notation; def when it is none.
double StrToFloatDef(const QString& text, double def);
// A character-set name ("ANSI_CHARSET", any case) to its value;
// DEFAULT_CHARSET for a name there is none of.
TFontCharset StrToCharset(const QString& text);
// The session's database of that name once it was opened; nullptr when not.
TDatabase* FindSessionDatabase(const QString& name);
// Names the component after its class without the leading "T" and the first
// number no other component of its owner carries ("QRLabel1").
void SetUniqueName(TComponent* component);
// The drop-down's items become the sizes 8 to 72 a font is usually set to.
void FillFontSizes(TCustomComboBox* dropDown);
// Settings of the text kind: "true" in any case is true, all else false.
bool StrIsTrue(const QString& text);
QString BoolToText(bool value);
// Whether the key is held now.
bool ShiftDown();
bool CtrlDown();

}  // namespace lum
