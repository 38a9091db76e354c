#include "engine/printables/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lum {

namespace {

bool EndsWord(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\r'); }

// The longest prefix of word whose width passes fits(); widths grow with the
// prefix, so a binary search keeps very long words cheap. A surrogate pair
// is never split.
int LongestPrefix(const QString& word, const std::function<bool(const QString&)>& fits)
{
    int lo = 0;
    // A longer prefix is wider than any control anyway.
    int hi = static_cast<int>(std::min<qsizetype>(word.size(), kQRMaxMeasuredLength));
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(word.left(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < word.size() && word.at(lo - 1).isHighSurrogate())
        --lo;
    return lo;
}

void FormatPiece(const QString& piece, const TQRWrapRules& rules, const TQRTextWidth& measure, QStringList& out)
{
    const auto width = [&measure](const QString& text) { return QRBoundedWidth(text, measure); };
    if (rules.autoSize) {
        out << piece;
        return;
    }
    QString line;
    const qsizetype emittedBefore = out.size();
    const int n = static_cast<int>(piece.size());
    int pos = 0;
    while (pos < n) {
        int end = pos;
        while (end < n && !EndsWord(piece.at(end)))
            ++end;
        if (end < n)
            ++end;  // the blank or hyphen stays with its word
        QString word = piece.mid(pos, end - pos);
        pos = end;
        if (width(line + word) <= rules.width) {
            line += word;
            continue;
        }
        if (line.isEmpty()) {
            // What fits of a word too wide for an empty line; the rest is lost.
            const int keep =
                rules.width <= 0 ? 0 : LongestPrefix(word, [&](const QString& s) { return width(s) < rules.width; });
            out << word.left(keep);
            if (!rules.wordWrap)
                return;
            continue;
        }
        out << line;
        line.clear();
        if (!rules.wordWrap)
            return;
        if (width(word) > rules.width) {
            const int keep =
                rules.width <= 0 ? 0 : LongestPrefix(word, [&](const QString& s) { return width(s) <= rules.width; });
            out << word.left(keep);
        } else {
            line = word;
        }
    }
    // An empty piece is an empty line; after a cut word nothing is left over.
    if (!line.isEmpty() || out.size() == emittedBefore)
        out << line;
}

}  // namespace

int QRBoundedWidth(const QString& text, const TQRTextWidth& width)
{
    return text.size() > kQRMaxMeasuredLength ? kQRUnmeasuredWidth : width(text);
}

bool QRIsOnePiece(const QString& text)
{
    // A short text (a field's) is looked at once for both breaks; a long one
    // is searched for each, which is quicker per character.
    if (text.size() > 64)
        return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
    // Both breaks are below 14, and four characters are tested at once. In
    // a lane below 14 the subtraction borrows into a top bit that was clear;
    // a lane of 14 or more borrows only when a lower one was below 14, so
    // the test says exactly whether any of the four is below 14.
    constexpr uint64_t kLanes = 0x0001000100010001;
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = c + text.size();
    for (; end - c >= 4; c += 4) {
        uint64_t four;
        std::memcpy(&four, c, sizeof four);
        if (((four - kLanes * 14) & ~four & (kLanes * 0x8000)) != 0)
            break;
    }
    for (; c != end; ++c)
        if (*c < 14 && (*c == u'\r' || *c == u'\n'))
            return false;
    return true;
}

void QRFormatText(const QString& text, const TQRWrapRules& rules, const TQRTextWidth& width, QStringList& out)
{
    // Most texts are one piece; they go as they are, without copies.
    if (QRIsOnePiece(text)) {
        FormatPiece(text, rules, width, out);
        return;
    }
    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    for (const QString& piece : clean.split(QLatin1Char('\r')))
        FormatPiece(piece, rules, width, out);
}

}  // namespace lum
