// The script layer's part of the program's start-up.
#pragma once

namespace lum {

// Registers the adapters (every class before its listed ancestors), the
// classes scripts may create, and the global object "QRGLOBAL" with its
// members global; puts the report script's start and stop hooks on the run
// road; then scripting is available. Runs once; later calls do
// nothing.
void RegisterScripting();

}  // namespace lum
