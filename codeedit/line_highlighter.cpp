/*
 * Drives line scanning for the language highlighters: Start keeps its own copy of the line and
 * points text_ at that copy's UTF-16 data, and Next records where the token starts before calling
 * the language's ScanToken.
 */
#include "codeedit/line_highlighter.h"

#include "codeedit/keyword_table.h"

namespace lum {

LUM_REGISTER(TceLineHighLighter)

void TceLineHighLighter::GetIdentChars(TceIdentChars& chars) const
{
    chars.reset();
    // Only character codes 0 to 255 are examined, matching the fixed size of the set.
    for (int c = 0; c < 256; ++c)
        if (TceKeywordTable::IsIdentChar(static_cast<char16_t>(c)))
            chars.set(static_cast<size_t>(c));
}

void TceLineHighLighter::Start(const QString& line)
{
    // The copy is stored as a member so that text_ stays valid for as long as this line is being
    // scanned.
    line_ = line;
    text_ = reinterpret_cast<const char16_t*>(line_.constData());
    length_ = static_cast<int>(line_.size());
    run_ = 0;
}

void TceLineHighLighter::SetLine(const QString& line, int)
{
    // Scans the first token without reporting it; ScanLine below also reports it.
    Start(line);
    Next();
}

void TceLineHighLighter::ScanLine(const QString& line, int)
{
    Start(line);
    NextAndReport();
}

void TceLineHighLighter::Next()
{
    tokenPos_ = run_;
    ScanToken();
}

void TceLineHighLighter::NextAndReport()
{
    Next();
    ReportToken();
}

// The token is the text between its recorded start and the current scan position.
QString TceLineHighLighter::GetToken() const { return line_.mid(tokenPos_, run_ - tokenPos_); }

TceHighLightAttributes* TceLineHighLighter::AddStyle(const char* name, TFontStyles style)
{
    auto attr = std::make_unique<TceHighLightAttributes>(QLatin1String(name));
    attr->SetStyle(style);
    return AddAttribute(std::move(attr));
}

}  // namespace lum
