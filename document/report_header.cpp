/*
 * Writes and reads the header ahead of a report's component stream. Binary strings are a
 * little-endian 16-bit length and the bytes; text strings are lines ended by LF CR; an empty pair
 * closes the list. ReadReportHeader checks the signature, takes the version from the thirteenth
 * byte, and reads either the single binary pair of versions below 3 or the title and the pairs up
 * to the empty pair.
 */
#include "document/report_header.h"

#include "framework/core/cp1252.h"
#include "framework/core/exceptions.h"

#include <QtEndian>

#include <cstring>

namespace lum {

namespace {

// 8-bit text is code page 1252; a name outside it (a file name on a Linux
// disk) is kept as UTF-8, which the reader recognises.
QByteArray EncodeHeaderText(const QString& text)
{
    // The cap keeps every length within the 16-bit field the binary form writes.
    QByteArray bytes = FitsCp1252(text) ? EncodeCp1252(text) : text.toUtf8();
    if (bytes.size() > kMaxHeaderString)
        bytes.truncate(kMaxHeaderString);
    return bytes;
}

// Line breaks as an editor shows them: CR LF and LF CR are one, a lone CR
// or LF is one too.
int LineBreaks(const QByteArray& bytes)
{
    int count = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        ++count;
        // A second break character counts with the first only when it differs: CR LF is 1, LF LF
        // is 2, CR LF CR is 2.
        if (i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\r') && bytes[i + 1] != c)
            ++i;
    }
    return count;
}

[[noreturn]] void InvalidHeader()
{
    throw EReadError(QStringLiteral("Invalid report header"));
}

}  // namespace

void WriteHeaderString(TStream& stream, bool textForm, const QString& text)
{
    if (textForm) {
        // A line break inside would end the line early and shift every pair.
        QString line = text;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        stream.WriteBytes(EncodeHeaderText(line));
        stream.WriteBuffer(kHeaderLineEnd, 2);
        return;
    }
    const QByteArray bytes = EncodeHeaderText(text);
    uchar length[2];
    qToLittleEndian<quint16>(static_cast<quint16>(bytes.size()), length);
    stream.WriteBuffer(length, 2);
    stream.WriteBytes(bytes);
}

void WriteReportHeader(TStream& stream, bool textForm, const QString& title,
                       const std::vector<TDataModulePair>& pairs)
{
    stream.WriteBuffer(kReportHeader, kReportHeaderSize);
    if (textForm)
        stream.WriteBuffer(kHeaderLineEnd, 2);
    WriteHeaderString(stream, textForm, title);
    for (const TDataModulePair& p : pairs) {
        WriteHeaderString(stream, textForm, p.name);
        WriteHeaderString(stream, textForm, p.fileName);
    }
    // The empty pair ends the reader's loop, so a pair with both strings empty would end the list
    // early.
    WriteHeaderString(stream, textForm, QString());
    WriteHeaderString(stream, textForm, QString());
}

QString ReadHeaderLine(TStream& stream)
{
    QByteArray line;
    char held[2];
    int heldCount = 0;
    for (;;) {
        char c;
        if (stream.Read(&c, 1) != 1)
            InvalidHeader();
        // held keeps the last one or two break characters, and two unlike ones in a row end the
        // line: LF LF CR ends after the CR, and the lone LF in "ab LF cd" is dropped, giving abcd.
        if (c == 0x0A || c == 0x0D) {
            if (heldCount == 2) {
                held[0] = held[1];
                heldCount = 1;
            }
            held[heldCount++] = c;
            if (heldCount == 2 && held[0] != held[1])
                break;
            continue;
        }
        heldCount = 0;
        if (line.size() >= kMaxHeaderString)
            InvalidHeader();
        line.append(c);
    }
    return DecodeTextBytes(line);
}

QString ReadBinaryHeaderString(TStream& stream)
{
    uchar length[2];
    if (stream.Read(length, 2) != 2)
        return {};
    const int64_t count = qFromLittleEndian<quint16>(length);
    // A length beyond the stream's end moves to the end, so every later read is empty too and the
    // pair loop meets its empty pair.
    if (count > stream.Remaining()) {
        stream.Seek(0, TSeekOrigin::soEnd);
        return {};
    }
    return DecodeTextBytes(stream.ReadBytes(count));
}

TReportHeaderInfo ReadReportHeader(TStream& stream, bool textForm)
{
    TReportHeaderInfo info;
    const int64_t start = stream.Position();
    char header[kReportHeaderSize];
    const int64_t got = stream.Read(header, kReportHeaderSize);
    // Only the first 11 bytes must match; anything else is read as an older stream from where it
    // began.
    if (got < kReportSignatureSize || std::memcmp(header, kReportHeader, kReportSignatureSize) != 0) {
        stream.SetPosition(start);
        info.older = true;
        return info;
    }
    info.hasHeader = true;
    // A read of 11 or 12 bytes has no version byte and gives version 0.
    const char digit = got == kReportHeaderSize ? header[kReportHeaderSize - 1] : '\0';
    info.version = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    if (info.version < 3) {
        // The first versions stored exactly one pair, always in binary, and
        // no terminating pair.
        info.older = true;
        TDataModulePair pair;
        pair.name = ReadBinaryHeaderString(stream);
        pair.fileName = ReadBinaryHeaderString(stream);
        if (!pair.name.isEmpty() || !pair.fileName.isEmpty())
            info.pairs.push_back(pair);
        return info;
    }
    // Skips the LF CR the writer puts after the 13 signature bytes.
    if (textForm)
        ReadHeaderLine(stream);  // the rest of the header line
    if (info.version > 3)
        info.title = textForm ? ReadHeaderLine(stream) : ReadBinaryHeaderString(stream);
    for (;;) {
        TDataModulePair pair;
        pair.name = textForm ? ReadHeaderLine(stream) : ReadBinaryHeaderString(stream);
        pair.fileName = textForm ? ReadHeaderLine(stream) : ReadBinaryHeaderString(stream);
        if (pair.name.isEmpty() && pair.fileName.isEmpty())
            break;
        info.pairs.push_back(pair);
    }
    if (textForm) {
        const int64_t end = stream.Position();
        stream.SetPosition(start);
        info.bodyLine = 1 + LineBreaks(stream.ReadBytes(end - start));
    }
    return info;
}

}  // namespace lum
