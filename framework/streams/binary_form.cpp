/*
 * Reads and writes the binary component stream: tagged values, property lists and component
 * records. TBinaryDecoder pulls each piece straight off a TStream. It checks every length against
 * the bytes that remain and raises EReadError, with the byte offset, on any bad input.
 * TBinaryEncoder builds the whole record in an in-memory byte array, and the public functions pass
 * that array to the stream in one write, so an EWriteError raised while encoding leaves the stream
 * untouched. Lists, property lists, sets, collections and child lists all end with a zero byte,
 * which the decoder finds by peeking, and all multibyte numbers are little-endian.
 */
#include "framework/streams/binary_form.h"

#include "framework/core/cp1252.h"
#include "framework/core/exceptions.h"
#include "framework/core/filer.h"
#include "framework/streams/extended.h"

#include <bit>
#include <cstring>

namespace lum {

namespace {

// Every decode failure goes through here, so each message shares the "Invalid stream format"
// prefix and names the byte offset where the problem was found.
[[noreturn]] void Corrupt(const QString& what, int64_t offset)
{
    throw EReadError(QStringLiteral("Invalid stream format: %1 at offset %2").arg(what).arg(offset));
}

// Holds nothing but a reference to the stream, so the public functions can build a fresh decoder
// for each call without losing state.
class TBinaryDecoder {
public:
    explicit TBinaryDecoder(TStream& stream) : s_(stream) {}

    uint8_t Byte()
    {
        uint8_t b = 0;
        // A short read means the stream ended; the error reports the position reached after the
        // partial read.
        if (s_.Read(&b, 1) != 1)
            Corrupt(QStringLiteral("data past the end"), s_.Position());
        return b;
    }

    // Reads one byte, then seeks back one, so the stream must support relative seeking; at the end
    // of the stream this throws rather than returning a sentinel.
    uint8_t PeekByte()
    {
        const uint8_t b = Byte();
        s_.Seek(-1, TSeekOrigin::soCurrent);
        return b;
    }

    template <class T>
    T Fixed()
    {
        uint8_t raw[sizeof(T)];
        if (s_.Read(raw, sizeof raw) != static_cast<int64_t>(sizeof raw))
            Corrupt(QStringLiteral("data past the end"), s_.Position());
        // Assembles the value little-endian, with byte i shifted left by 8*i; for int16, the bytes
        // 0xFE 0xFF give 0xFFFE, which the final cast turns into -2.
        std::make_unsigned_t<T> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(raw[i]) << (8 * i));
        return static_cast<T>(u);
    }

    QByteArray Bytes(int64_t count)
    {
        // The length is checked against the bytes that remain before anything is read, so a
        // corrupt length cannot force a huge allocation; a negative count comes from an int32
        // length with its sign bit set.
        if (count < 0 || count > s_.Remaining())
            Corrupt(QStringLiteral("length %1 past the end").arg(count), s_.Position());
        return s_.ReadBytes(count);
    }

    // One length byte (0 to 255) followed by that many CP1252 bytes.
    QString ShortString() { return DecodeCp1252(Bytes(Byte())); }

    // The tag has already been consumed; each width is sign-extended to int64, and the error
    // offset points back at the tag byte.
    int64_t IntegerOfTag(TValueType tag)
    {
        switch (tag) {
        case TValueType::vaInt8: return static_cast<int8_t>(Byte());
        case TValueType::vaInt16: return Fixed<int16_t>();
        case TValueType::vaInt32: return Fixed<int32_t>();
        case TValueType::vaInt64: return Fixed<int64_t>();
        default: Corrupt(QStringLiteral("integer expected"), s_.Position() - 1);
        }
    }

    // The valid tags run from 0 through the value of vaDouble; for a larger byte, the reported
    // offset is that of the tag byte itself.
    TValueType Tag()
    {
        const int64_t at = s_.Position();
        const uint8_t b = Byte();
        if (b > static_cast<uint8_t>(TValueType::vaDouble))
            Corrupt(QStringLiteral("unknown value tag %1").arg(b), at);
        return static_cast<TValueType>(b);
    }

    TStreamValue Value(int depth)
    {
        // Bounds the recursion through nested lists and collections, so deeply nested input fails
        // with an error instead of exhausting the stack.
        if (depth > kMaxStreamNesting)
            Corrupt(QStringLiteral("values nested too deeply"), s_.Position());
        const TValueType tag = Tag();
        switch (tag) {
        case TValueType::vaNull: return TStreamValue::MakeNull();
        case TValueType::vaNil: return TStreamValue::MakeNil();
        case TValueType::vaFalse: return TStreamValue::MakeBoolean(false);
        case TValueType::vaTrue: return TStreamValue::MakeBoolean(true);
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64: return TStreamValue::MakeInteger(IntegerOfTag(tag));
        case TValueType::vaExtended: {
            // Extended values are 10 raw bytes, copied into TExtendedBytes and converted by
            // DecodeExtended.
            TExtendedBytes raw{};
            const QByteArray b = Bytes(10);
            std::memcpy(raw.data(), b.constData(), 10);
            return TStreamValue::MakeExtended(DecodeExtended(raw));
        }
        // The bits are read as a little-endian integer and reinterpreted bit for bit as the float
        // type; date values use the same 8-byte layout as doubles.
        case TValueType::vaSingle: return TStreamValue::MakeSingle(std::bit_cast<float>(Fixed<uint32_t>()));
        case TValueType::vaDouble: return TStreamValue::MakeDouble(std::bit_cast<double>(Fixed<uint64_t>()));
        case TValueType::vaDate: return TStreamValue::MakeDate(std::bit_cast<double>(Fixed<uint64_t>()));
        // Currency is stored as its scaled int64 and rebuilt through Currency::FromScaled.
        case TValueType::vaCurrency: return TStreamValue::MakeCurrency(Currency::FromScaled(Fixed<int64_t>()));
        case TValueType::vaString: return TStreamValue::MakeString(ShortString());
        case TValueType::vaIdent: return TStreamValue::MakeIdent(ShortString());
        // The long string and UTF-8 forms both carry an int32 byte length; only the decoding of
        // the bytes differs.
        case TValueType::vaLString: return TStreamValue::MakeString(DecodeCp1252(Bytes(Fixed<int32_t>())));
        case TValueType::vaUTF8String: return TStreamValue::MakeString(QString::fromUtf8(Bytes(Fixed<int32_t>())));
        case TValueType::vaWString: {
            // The count is in UTF-16 code units of 2 bytes each; comparing it against
            // Remaining()/2 first keeps count*2 within the remaining bytes, e.g. 3 units need 6
            // bytes.
            const int64_t count = Fixed<int32_t>();
            if (count < 0 || count > s_.Remaining() / 2)
                Corrupt(QStringLiteral("length %1 past the end").arg(count), s_.Position());
            const QByteArray raw = Bytes(count * 2);
            QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
            const auto* src = reinterpret_cast<const uint8_t*>(raw.constData());
            QChar* dst = text.data();
            for (qsizetype i = 0; i < static_cast<qsizetype>(count); ++i)
                dst[i] = QChar(static_cast<char16_t>(src[2 * i] | (src[2 * i + 1] << 8)));
            return TStreamValue::MakeString(text);
        }
        case TValueType::vaBinary: return TStreamValue::MakeBinary(Bytes(Fixed<int32_t>()));
        // Set elements are short strings up to an empty one (a zero length byte), so an empty name
        // always ends the set.
        case TValueType::vaSet: {
            QStringList names;
            for (;;) {
                const QString name = ShortString();
                if (name.isEmpty())
                    break;
                names << name;
            }
            return TStreamValue::MakeSet(names);
        }
        case TValueType::vaList: {
            std::vector<TStreamValue> items;
            // A zero byte in a tag position ends the list, so no item whose tag byte is zero can
            // be stored inside one.
            while (PeekByte() != 0)
                items.push_back(Value(depth + 1));
            // Consumes the terminator that the peek left in place.
            Byte();
            return TStreamValue::MakeList(std::move(items));
        }
        case TValueType::vaCollection: {
            std::vector<TStreamCollectionItem> elements;
            while (PeekByte() != 0) {
                TStreamCollectionItem item;
                // Each collection item is an optional order (int8, int16 or int32 only), then a
                // vaList tag, then a property list ending in a zero byte.
                TValueType t = Tag();
                if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
                    item.hasOrder = true;
                    item.order = IntegerOfTag(t);
                    t = Tag();
                }
                if (t != TValueType::vaList)
                    Corrupt(QStringLiteral("collection item expected"), s_.Position() - 1);
                Properties(item.properties, depth + 1);
                elements.push_back(std::move(item));
            }
            Byte();
            return TStreamValue::MakeCollection(std::move(elements));
        }
        }
        Corrupt(QStringLiteral("unknown value tag"), s_.Position() - 1);
    }

    // Reads name/value pairs until a zero byte; the depth passes unchanged to Value, so only
    // nested lists and collections count toward the limit.
    void Properties(std::vector<TStreamProperty>& out, int depth)
    {
        while (PeekByte() != 0) {
            TStreamProperty p;
            p.name = ShortString();
            if (p.name.isEmpty())
                Corrupt(QStringLiteral("empty property name"), s_.Position() - 1);
            p.value = Value(depth);
            out.push_back(std::move(p));
        }
        Byte();
    }

    // A first byte with high nibble 0xF is a flag prefix whose low nibble holds the flags, e.g.
    // 0xF3 gives flags 0x03. With ffChildPos, an int8, int16 or int32 position follows. The class
    // name must be non-empty; the component name may be empty.
    TStreamHeader Header()
    {
        TStreamHeader h;
        const uint8_t first = PeekByte();
        // This test only works because a class name's length byte stays below 0xF0, which the
        // encoder enforces.
        if ((first & 0xF0) == 0xF0) {
            Byte();
            h.flags = first & 0x0F;
            if (h.flags & ~(ffInherited | ffChildPos | ffInline))
                Corrupt(QStringLiteral("unknown component flags"), s_.Position() - 1);
            if (h.flags & ffChildPos) {
                const TValueType t = Tag();
                if (t == TValueType::vaInt64)
                    Corrupt(QStringLiteral("child position out of range"), s_.Position() - 1);
                h.position = IntegerOfTag(t);
            }
        }
        h.className = ShortString();
        if (h.className.isEmpty())
            Corrupt(QStringLiteral("empty class name"), s_.Position() - 1);
        h.name = ShortString();
        return h;
    }

    // Reads a header, the properties, then child records until a zero byte; each level of children
    // adds one to the depth.
    TStreamObject Object(int depth)
    {
        if (depth > kMaxStreamNesting)
            Corrupt(QStringLiteral("components nested too deeply"), s_.Position());
        TStreamHeader h = Header();
        TStreamObject o;
        o.flags = h.flags;
        o.position = h.position;
        o.className = std::move(h.className);
        o.name = std::move(h.name);
        Properties(o.properties, depth);
        while (PeekByte() != 0)
            o.children.push_back(Object(depth + 1));
        Byte();
        return o;
    }

private:
    TStream& s_;
};

// Appends to the public `out` array in the same layout the decoder reads; callers take `out` once
// encoding has finished.
class TBinaryEncoder {
public:
    QByteArray out;

    void Byte(uint8_t b) { out.append(static_cast<char>(b)); }
    void Tag(TValueType t) { Byte(static_cast<uint8_t>(t)); }

    template <class T>
    void Fixed(T value)
    {
        // Writes little-endian by shifting; 0x1234 as int16 is written as 0x34 0x12.
        const auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            Byte(static_cast<uint8_t>(u >> (8 * i)));
    }

    // Rejects text that CP1252 cannot hold exactly or that encodes to more than 255 bytes; `what`
    // names the field in the message, and only the first 40 characters of the text are quoted.
    void ShortString(const QString& s, const char* what)
    {
        bool lossless = true;
        const QByteArray b = EncodeCp1252(s, &lossless);
        if (!lossless || b.size() > 255)
            throw EWriteError(QStringLiteral("Cannot write %1 '%2': longer than 255 or not 8-bit text").arg(
                QLatin1String(what), s.left(40)));
        Byte(static_cast<uint8_t>(b.size()));
        out.append(b);
    }

    // The format stores lengths as int32, so larger sizes are refused here rather than truncated.
    void Length(qsizetype n)
    {
        if (n > INT32_MAX)
            throw EWriteError(QStringLiteral("Value too large for a component stream"));
        Fixed<int32_t>(static_cast<int32_t>(n));
    }

    // Picks the smallest tag that holds the value: 100 goes out as vaInt8, 200 as vaInt16, 70000
    // as vaInt32 and 5000000000 as vaInt64.
    void Integer(int64_t v)
    {
        if (v >= INT8_MIN && v <= INT8_MAX) {
            Tag(TValueType::vaInt8);
            Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            Tag(TValueType::vaInt16);
            Fixed<int16_t>(static_cast<int16_t>(v));
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
            Tag(TValueType::vaInt32);
            Fixed<int32_t>(static_cast<int32_t>(v));
        } else {
            Tag(TValueType::vaInt64);
            Fixed<int64_t>(v);
        }
    }

    // Text that CP1252 can hold is written as vaString when it encodes to 255 bytes or fewer, else
    // as vaLString (300 ASCII characters give vaLString with length 300). All other text is
    // written as vaWString. The encoder never emits vaUTF8String, though the decoder accepts it.
    void String(const QString& s)
    {
        if (FitsCp1252(s)) {
            const QByteArray b = EncodeCp1252(s);
            if (b.size() <= 255) {
                Tag(TValueType::vaString);
                Byte(static_cast<uint8_t>(b.size()));
            } else {
                Tag(TValueType::vaLString);
                Length(b.size());
            }
            out.append(b);
            return;
        }
        Tag(TValueType::vaWString);
        // The length counts UTF-16 code units, the same count the decoder reads back.
        Length(s.size());
        for (QChar c : s)
            Fixed<uint16_t>(c.unicode());
    }

    void Value(const TStreamValue& v)
    {
        switch (v.kind) {
        case TStreamValueKind::Null: Tag(TValueType::vaNull); break;
        case TStreamValueKind::Nil: Tag(TValueType::vaNil); break;
        // Booleans live in v.integer; any nonzero value writes vaTrue.
        case TStreamValueKind::Boolean: Tag(v.integer ? TValueType::vaTrue : TValueType::vaFalse); break;
        case TStreamValueKind::Integer: Integer(v.integer); break;
        case TStreamValueKind::Extended: {
            Tag(TValueType::vaExtended);
            const TExtendedBytes raw = EncodeExtended(v.real);
            out.append(reinterpret_cast<const char*>(raw.data()), 10);
            break;
        }
        case TStreamValueKind::Single:
            Tag(TValueType::vaSingle);
            // v.real is narrowed to float before its 4 bytes are written, so precision beyond
            // float is lost.
            Fixed<uint32_t>(std::bit_cast<uint32_t>(static_cast<float>(v.real)));
            break;
        case TStreamValueKind::Double:
            Tag(TValueType::vaDouble);
            Fixed<uint64_t>(std::bit_cast<uint64_t>(v.real));
            break;
        case TStreamValueKind::Date:
            Tag(TValueType::vaDate);
            Fixed<uint64_t>(std::bit_cast<uint64_t>(v.real));
            break;
        case TStreamValueKind::Currency:
            Tag(TValueType::vaCurrency);
            Fixed<int64_t>(v.currency.scaled);
            break;
        case TStreamValueKind::String: String(v.text); break;
        case TStreamValueKind::Ident:
            Tag(TValueType::vaIdent);
            ShortString(v.text, "identifier");
            break;
        case TStreamValueKind::Binary:
            Tag(TValueType::vaBinary);
            Length(v.bytes.size());
            out.append(v.bytes);
            break;
        case TStreamValueKind::Set:
            Tag(TValueType::vaSet);
            for (const QString& n : v.names) {
                if (n.isEmpty())
                    throw EWriteError(QStringLiteral("Cannot write an empty set element"));
                ShortString(n, "set element");
            }
            Byte(0);
            break;
        case TStreamValueKind::List:
            Tag(TValueType::vaList);
            for (const TStreamValue& item : v.items) {
                // A null item is refused because the decoder ends a list at the first zero byte.
                if (item.kind == TStreamValueKind::Null)
                    throw EWriteError(QStringLiteral("Cannot write a null value inside a list"));
                Value(item);
            }
            Byte(0);
            break;
        case TStreamValueKind::Collection:
            Tag(TValueType::vaCollection);
            for (const TStreamCollectionItem& item : v.elements) {
                if (item.hasOrder) {
                    // The decoder accepts only int8, int16 or int32 tags for an item order, so an
                    // order that needs vaInt64 could not be read back.
                    if (item.order < INT32_MIN || item.order > INT32_MAX)
                        throw EWriteError(QStringLiteral("Collection item order out of range"));
                    Integer(item.order);
                }
                Tag(TValueType::vaList);
                Properties(item.properties);
            }
            Byte(0);
            break;
        }
    }

    void Properties(const std::vector<TStreamProperty>& props)
    {
        for (const TStreamProperty& p : props) {
            if (p.name.isEmpty())
                throw EWriteError(QStringLiteral("Cannot write a property without a name"));
            ShortString(p.name, "property name");
            Value(p.value);
        }
        Byte(0);
    }

    void Object(const TStreamObject& o, int depth)
    {
        if (depth > kMaxStreamNesting)
            throw EWriteError(QStringLiteral("Components nested too deeply"));
        // Only the same three flag bits that the decoder accepts may be written.
        if (o.flags & ~(ffInherited | ffChildPos | ffInline))
            throw EWriteError(QStringLiteral("Unknown component flags %1").arg(o.flags));
        if (o.flags) {
            // The prefix byte is 0xF0 with the flags in its low nibble; with flags 0 no prefix is
            // written, and the class name's length byte comes first.
            Byte(0xF0 | o.flags);
            if (o.flags & ffChildPos) {
                // The decoder rejects a vaInt64 position, so the position must fit in int32.
                if (o.position < INT32_MIN || o.position > INT32_MAX)
                    throw EWriteError(QStringLiteral("Child position out of range"));
                Integer(o.position);
            }
        }
        // A first byte of 0xF0 or more would read as flags.
        if (o.className.isEmpty() || o.className.size() >= 0xF0)
            throw EWriteError(QStringLiteral("Cannot write a component with class name '%1'").arg(o.className.left(40)));
        ShortString(o.className, "class name");
        ShortString(o.name, "component name");
        Properties(o.properties);
        for (const TStreamObject& child : o.children)
            Object(child, depth + 1);
        // Ends the list of children.
        Byte(0);
    }
};

}  // namespace

// The error offset is the position before the four signature bytes, even when fewer than four
// could be read.
void ReadFormSignature(TStream& stream)
{
    char sig[4] = {};
    const int64_t at = stream.Position();
    if (stream.Read(sig, 4) != 4 || std::memcmp(sig, kFormSignature, 4) != 0)
        Corrupt(QStringLiteral("signature \"TPF0\" expected"), at);
}

void WriteFormSignature(TStream& stream)
{
    stream.WriteBuffer(kFormSignature, 4);
}

// Peeks without moving; at the end of the stream it throws instead of returning true.
bool AtBinaryListEnd(TStream& stream)
{
    return TBinaryDecoder(stream).PeekByte() == 0;
}

void WriteBinaryListEnd(TStream& stream)
{
    const char zero = 0;
    stream.WriteBuffer(&zero, 1);
}

TStreamObject ReadBinaryObject(TStream& stream)
{
    return TBinaryDecoder(stream).Object(0);
}

// The record is fully encoded before anything is written, so a failed encode writes nothing.
void WriteBinaryObject(TStream& stream, const TStreamObject& object)
{
    TBinaryEncoder e;
    e.Object(object, 0);
    stream.WriteBytes(e.out);
}

TStreamObject ReadBinaryForm(TStream& stream)
{
    ReadFormSignature(stream);
    return ReadBinaryObject(stream);
}

// The signature goes into the same buffer, so the whole form reaches the stream in one write.
void WriteBinaryForm(TStream& stream, const TStreamObject& object)
{
    TBinaryEncoder e;
    e.out.append(kFormSignature, 4);
    e.Object(object, 0);
    stream.WriteBytes(e.out);
}

// Reads only as far as the root header and puts the position back on success and on failure alike.
TStreamHeader PeekRootHeader(TStream& stream)
{
    const int64_t start = stream.Position();
    try {
        ReadFormSignature(stream);
        TStreamHeader h = TBinaryDecoder(stream).Header();
        stream.SetPosition(start);
        return h;
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
}

// Starts a fresh decoder at depth 0.
TStreamValue ReadBinaryValue(TStream& stream)
{
    return TBinaryDecoder(stream).Value(0);
}

void WriteBinaryValue(TStream& stream, const TStreamValue& value)
{
    TBinaryEncoder e;
    e.Value(value);
    stream.WriteBytes(e.out);
}

}  // namespace lum
