// The peers of the standard controls, registered by class.
#pragma once

namespace lum {

// Every standard peer; registered once, by the first form host.
void RegisterStandardPeers();

// By family, for RegisterStandardPeers: edit, memo, combo box and
// date-time picker; button, check box, radio button, radio group and list box.
void RegisterTextPeers();
void RegisterChoicePeers();

}  // namespace lum
