/*
 * Registers the standard control classes, together with the form, panel and scroll box they sit
 * on, through one RegisterClasses call, so that streams which name these classes can find them.
 */
#include "framework/controls/standard_controls.h"

namespace lum {

void RegisterStandardControls()
{
    RegisterClasses({
        TForm::StaticClass(),
        TPanel::StaticClass(),
        TScrollBox::StaticClass(),
        TLabel::StaticClass(),
        TEdit::StaticClass(),
        TMemo::StaticClass(),
        TButton::StaticClass(),
        TCheckBox::StaticClass(),
        TRadioButton::StaticClass(),
        TGroupBox::StaticClass(),
        TRadioGroup::StaticClass(),
        TComboBox::StaticClass(),
        TListBox::StaticClass(),
        TDateTimePicker::StaticClass(),
        TUpDown::StaticClass(),
        TStatusBar::StaticClass(),
        TSpeedButton::StaticClass(),
        TBevel::StaticClass(),
    });
}

}  // namespace lum
