// Random lines through both highlighters from a random start state: the
// tokens must tile the line exactly, positions only grow, and the state at
// the end is one the highlighter knows (1 or 2 for SQL, 1 for VBScript).
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Check(lum::TceCustomHighLighter& hl, const QString& line, lum::TceRange start, bool sql)
{
    hl.SetRange(start);
    hl.SetLine(line, 0);
    int expected = 0;
    while (!hl.GetEol()) {
        const int pos = hl.GetTokenPos();
        const QString token = hl.GetToken();
        if (pos != expected || token.isEmpty() || line.mid(pos, token.size()) != token)
            __builtin_trap();
        if (!hl.GetTokenAttribute())
            __builtin_trap();
        expected = pos + static_cast<int>(token.size());
        hl.Next();
    }
    if (expected != line.size() || hl.GetTokenPos() != line.size())
        __builtin_trap();
    const lum::TceRange end = hl.GetRange();
    if (sql ? (end != 1 && end != 2) : end != 1)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 64 * 1024)
        return 0;
    int32_t start = 0;
    std::memcpy(&start, data, sizeof start);
    // Half the inputs as UTF-16 units (NUL, CR, LF and characters above 255
    // included), half as UTF-8 text.
    const auto* rest = reinterpret_cast<const char*>(data + 4);
    const size_t restSize = size - 4;
    QString line;
    if (start & 1)
        line = QString::fromUtf16(reinterpret_cast<const char16_t*>(rest), static_cast<qsizetype>(restSize / 2));
    else
        line = QString::fromUtf8(rest, static_cast<qsizetype>(restSize));
    static lum::TwmSQLSyn* sql = new lum::TwmSQLSyn(nullptr);
    static lum::TlbVbsSyn* vbs = new lum::TlbVbsSyn(nullptr);
    Check(*sql, line, start, true);
    Check(*vbs, line, start, false);
    return 0;
}
