/*
 * Issues unique serials for function-based handlers; the first serial is 1.
 */
#include "framework/core/events.h"

namespace lum {

uint64_t NextEventSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

}  // namespace lum
