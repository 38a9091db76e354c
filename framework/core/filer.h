// The filer interface that objects see while they are streamed: custom
// ("defined") properties and the value primitives to read and write them.
// The binary and text streams implement it.
#pragma once

#include "framework/core/variant.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lum {

class TPersistent;
class TReader;
class TWriter;

// The value tags of the binary form stream, in their stored numbering.
enum class TValueType : uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

class TFiler {
public:
    virtual ~TFiler() = default;
    // readData runs when the stream holds the property; writeData when hasData.
    virtual void DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                                const std::function<void(TWriter&)>& writeData, bool hasData) = 0;
    virtual void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                                      const std::function<QByteArray()>& writeData, bool hasData) = 0;
    // While writing a form that inherits another: the ancestor's counterpart.
    TPersistent* Ancestor() const { return ancestor_; }
    // A defined property read whole but not usable (a picture that cannot be
    // decoded): the object keeps the stored value, so writing gives it back.
    // Readers that tell the user what they met note the reason.
    virtual void NoteKeptUnread(const QString&) {}
    void SetAncestor(TPersistent* ancestor) { ancestor_ = ancestor; }

private:
    TPersistent* ancestor_ = nullptr;
};

class TReader : public TFiler {
public:
    virtual TValueType NextValue() = 0;
    virtual void ReadListBegin() = 0;
    virtual void ReadListEnd() = 0;
    virtual bool EndOfList() = 0;
    virtual QString ReadString() = 0;
    virtual int64_t ReadInt64() = 0;
    int32_t ReadInteger();  // EReadError outside 32 bits
    virtual double ReadFloat() = 0;   // any float or integer value
    virtual bool ReadBoolean() = 0;
    virtual QString ReadIdent() = 0;
    virtual Variant ReadVariant() = 0;
    virtual void SkipValue() = 0;
};

class TWriter : public TFiler {
public:
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
    virtual void WriteString(const QString& value) = 0;
    virtual void WriteInteger(int64_t value) = 0;  // the smallest integer type that holds it
    virtual void WriteFloat(double value) = 0;     // extended
    virtual void WriteSingle(float value) = 0;
    virtual void WriteBoolean(bool value) = 0;
    virtual void WriteIdent(const QString& ident) = 0;
    virtual void WriteVariant(const Variant& value) = 0;
};

}  // namespace lum
