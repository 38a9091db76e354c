/*
 * Narrows the reader's 64-bit integer to 32 bits and throws EReadError when it does not fit.
 */
#include "framework/core/filer.h"

#include "framework/core/exceptions.h"

namespace lum {

int32_t TReader::ReadInteger()
{
    const int64_t v = ReadInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        throw EReadError(QStringLiteral("Integer value %1 out of range").arg(v));
    return static_cast<int32_t>(v);
}

}  // namespace lum
