// The generic object tree that both renderings of a component stream (binary
// "TPF0" and the "object ... end" text) decode to and encode from. Applying a
// tree to live components is a separate step, so every property error there
// can be skipped without losing the stream's place.
#pragma once

#include "framework/core/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lum {

// What a stored value is. The binary tags are chosen when writing: an integer
// takes the smallest type that holds it, a string the 8-bit, long or wide form.
enum class TStreamValueKind : uint8_t {
    Null, List, Integer, Extended, Single, Double, Currency, Date, String, Ident, Boolean, Binary, Set, Nil, Collection
};

struct TStreamCollectionItem;

struct TStreamValue {
    // Out of line: a value holds collection items, which hold values again.
    TStreamValue();
    ~TStreamValue();
    TStreamValue(const TStreamValue&);
    TStreamValue(TStreamValue&&) noexcept;
    TStreamValue& operator=(const TStreamValue&);
    TStreamValue& operator=(TStreamValue&&) noexcept;

    TStreamValueKind kind = TStreamValueKind::Null;
    int64_t integer = 0;  // Integer, Boolean (0/1)
    double real = 0;      // Extended, Single, Double, Date
    Currency currency;    // Currency
    QString text;         // String, Ident
    QByteArray bytes;     // Binary
    QStringList names;    // Set elements
    std::vector<TStreamValue> items;              // List
    std::vector<TStreamCollectionItem> elements;  // Collection

    static TStreamValue MakeNull() { return {}; }
    static TStreamValue MakeNil();
    static TStreamValue MakeInteger(int64_t v);
    static TStreamValue MakeExtended(double v);
    static TStreamValue MakeSingle(float v);
    static TStreamValue MakeDouble(double v);
    static TStreamValue MakeCurrency(Currency v);
    static TStreamValue MakeDate(double v);
    static TStreamValue MakeString(const QString& v);
    static TStreamValue MakeIdent(const QString& v);
    static TStreamValue MakeBoolean(bool v);
    static TStreamValue MakeBinary(const QByteArray& v);
    static TStreamValue MakeSet(const QStringList& v);
    static TStreamValue MakeList(std::vector<TStreamValue> v);
    static TStreamValue MakeCollection(std::vector<TStreamCollectionItem> v);

    bool IsFloat() const;  // Extended, Single, Double, Currency or Date
    bool IsString() const { return kind == TStreamValueKind::String; }
};

struct TStreamProperty {
    QString name;  // a path through sub-objects: "Font.Name", "Lines.Strings"
    TStreamValue value;
};

struct TStreamCollectionItem {
    bool hasOrder = false;  // the item carries its own order value
    int64_t order = 0;
    std::vector<TStreamProperty> properties;
};

// The header flags of a stored component.
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

struct TStreamObject {
    uint8_t flags = 0;  // TFilerFlag bits
    int64_t position = 0;  // with ffChildPos: the child's place among its siblings
    QString className;
    QString name;
    std::vector<TStreamProperty> properties;
    std::vector<TStreamObject> children;

    const TStreamProperty* FindProperty(const QString& name) const;  // without regard to case
};

// Structural equality; floats compare by bits so a NaN equals itself.
bool operator==(const TStreamValue& a, const TStreamValue& b);
bool operator==(const TStreamCollectionItem& a, const TStreamCollectionItem& b);
bool operator==(const TStreamProperty& a, const TStreamProperty& b);
bool operator==(const TStreamObject& a, const TStreamObject& b);

// Nesting deeper than this (components, lists, collections) is refused as
// corrupt, so hostile input cannot exhaust the stack.
constexpr int kMaxStreamNesting = 200;

}  // namespace lum
