/*
 * Keeps one settings object for the process in a function-local static, made on the first call,
 * and derives the run settings and the numeric character set from it.
 */
#include "document/program_settings.h"

#include "framework/core/colors.h"

namespace lum {

TProgramSettings& ProgramSettings()
{
    static TProgramSettings settings;
    return settings;
}

TReportRunSettings& ReportRunSettings() { return ProgramSettings().run; }

int DefCharSetValue(const TProgramSettings& settings)
{
    int value = DEFAULT_CHARSET;
    if (IdentToInt(settings.defCharSet, value, CharsetIdents()))
        return value;
    return DEFAULT_CHARSET;
}

}  // namespace lum
