/*
 * Turns system facts into the about box's text lines: the operating system named by family and
 * build, physical memory in kilobytes grouped with the current thousands separator, and the memory
 * load as a percentage.
 */
#include "shell/about_facts.h"

#include "framework/format/format_settings.h"

namespace lum {

QString OperatingSystemLine(const TSystemInfo& info)
{
    QString name;
    int build = info.build;
    if (info.platform == QLatin1String(kPlatformWin95Family)) {
        // In the 95 family a minor version above 9 is named Windows 98, so minor 10 gives 98 and
        // minor 0 gives 95. Only the low 16 bits of that family's build number are printed.
        name = info.minorVersion > 9 ? QStringLiteral("Windows 98") : QStringLiteral("Windows 95");
        build &= 0xFFFF;
    } else if (info.platform == QLatin1String(kPlatformNtFamily)) {
        name = QStringLiteral("Windows NT");
    } else {
        return QStringLiteral("%1 %2.%3").arg(info.productName).arg(info.majorVersion).arg(info.minorVersion);
    }
    if (!info.servicePack.isEmpty())
        return QStringLiteral("%1 (Build %2.%3.%4 %5)")
            .arg(name)
            .arg(info.majorVersion)
            .arg(info.minorVersion)
            .arg(build)
            .arg(info.servicePack);
    return QStringLiteral("%1  (Build %2.%3.%4)").arg(name).arg(info.majorVersion).arg(info.minorVersion).arg(build);
}

QString PhysicalMemoryText(uint64_t kilobytes)
{
    QString digits = QString::number(kilobytes);
    const QChar separator = FormatSettings().thousandSeparator;
    // Separators go in from the right every three digits, and the loop stops above index 0 so none
    // lands in front. Example: "16318024" gets one at 5, then at 2, giving "16,318,024". A null
    // separator leaves the digits ungrouped.
    for (qsizetype at = digits.size() - 3; at > 0 && !separator.isNull(); at -= 3)
        digits.insert(at, separator);
    return digits + QStringLiteral(" KB");
}

QString MemoryLoadText(int percent) { return QStringLiteral("%1 %").arg(percent); }

}  // namespace lum
