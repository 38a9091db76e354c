// Lines of published tables that the standard controls share. They are used
// inside LUM_REGISTER, where Self names the class, so each class's table
// still reads as its own property list.
#pragma once

#include "framework/core/colors.h"
#include "framework/core/properties.h"

// Colour with its default, and whether it follows the parent by default.
#define LUM_PROPS_COLOR(defaultColor, defaultParentColor)                                                              \
    Prop("Color", &Self::Color, &Self::SetColor)                                                                       \
        .Type(TColorTypeInfo())                                                                                        \
        .Stored(&Self::IsColorStored)                                                                                  \
        .Default(defaultColor),                                                                                        \
        Prop("ParentColor", &Self::ParentColor, &Self::SetParentColor).Default(defaultParentColor)

#define LUM_PROPS_FONT_HINT_VISIBLE                                                                                    \
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),                                                  \
        Prop("Font", &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),                                         \
        Prop("ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(true),                                     \
        Prop("ParentShowHint", &Self::ParentShowHint, &Self::SetParentShowHint).Default(true),                         \
        Prop("ShowHint", &Self::ShowHint, &Self::SetShowHint).Stored(&Self::IsShowHintStored),                         \
        Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true)

#define LUM_PROPS_ALIGN Prop("Align", &Self::Align, &Self::SetAlign).Default(alNone)

// Every windowed control: its place in the tab order (always written, as
// the order of reading decides nothing) and the focus and key events.
#define LUM_PROPS_TAB_ORDER Prop("TabOrder", &Self::TabOrder, &Self::SetTabOrder)
#define LUM_PROPS_TAB_STOP(defaultTabStop) Prop("TabStop", &Self::TabStop, &Self::SetTabStop).Default(defaultTabStop)

#define LUM_PROPS_MOUSE_EVENTS                                                                                         \
    Prop("OnDblClick", &Self::GetOnDblClick, &Self::SetOnDblClick),                                                    \
        Prop("OnDragDrop", &Self::GetOnDragDrop, &Self::SetOnDragDrop),                                                \
        Prop("OnDragOver", &Self::GetOnDragOver, &Self::SetOnDragOver),                                                \
        Prop("OnMouseDown", &Self::GetOnMouseDown, &Self::SetOnMouseDown),                                             \
        Prop("OnMouseMove", &Self::GetOnMouseMove, &Self::SetOnMouseMove),                                             \
        Prop("OnMouseUp", &Self::GetOnMouseUp, &Self::SetOnMouseUp)

#define LUM_PROPS_CLICK Prop("OnClick", &Self::GetOnClick, &Self::SetOnClick)

#define LUM_PROPS_FOCUS_EVENTS                                                                                         \
    Prop("OnEnter", &Self::GetOnEnter, &Self::SetOnEnter), Prop("OnExit", &Self::GetOnExit, &Self::SetOnExit),         \
        Prop("OnKeyDown", &Self::GetOnKeyDown, &Self::SetOnKeyDown),                                                   \
        Prop("OnKeyPress", &Self::GetOnKeyPress, &Self::SetOnKeyPress),                                                \
        Prop("OnKeyUp", &Self::GetOnKeyUp, &Self::SetOnKeyUp)
