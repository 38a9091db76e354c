// The facts the about box shows: the operating system, the memory and its
// load, in the forms the box prints them.
#pragma once

#include "framework/system/ui_services.h"

#include <QString>

namespace lum {

// Platform names of the two families the operating-system line names by
// their builds; any other platform prints its product name and version.
inline constexpr const char* kPlatformWin95Family = "win95";
inline constexpr const char* kPlatformNtFamily = "nt";

QString OperatingSystemLine(const TSystemInfo& info);
// "16,318,024 KB": whole kilobytes with the thousands separator in force.
QString PhysicalMemoryText(uint64_t kilobytes);
// "37 %".
QString MemoryLoadText(int percent);

}  // namespace lum
