// The standard controls that streams and scripts reach, and their
// registration for streaming.
#pragma once

#include "framework/controls/bevel.h"
#include "framework/controls/button.h"
#include "framework/controls/check_box.h"
#include "framework/controls/combo_box.h"
#include "framework/controls/date_time_picker.h"
#include "framework/controls/edit.h"
#include "framework/controls/form.h"
#include "framework/controls/group_box.h"
#include "framework/controls/label.h"
#include "framework/controls/list_box.h"
#include "framework/controls/memo.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/status_bar.h"
#include "framework/controls/up_down.h"

namespace lum {

// Puts every standard control class (and the form, panel and scroll box
// they sit on) into the class registry. Start-up calls it; calling it again
// does no harm.
void RegisterStandardControls();

}  // namespace lum
