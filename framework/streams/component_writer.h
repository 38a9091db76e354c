// Writes live components into a component stream: published properties that
// are stored and differ from their default, sub-objects as "Font.Name",
// references by name, defined properties, collections and the children each
// component lists through GetChildren. Event properties are never written.
#pragma once

#include "framework/core/component.h"
#include "framework/core/filer.h"
#include "framework/streams/object_tree.h"
#include "framework/streams/stream.h"

#include <set>

namespace lum {

class TComponentWriter : public TWriter {
public:
    TComponentWriter() = default;

    // The tree of root and everything below it, references named relative to root.
    TStreamObject WriteRootTree(TComponent* root);
    // One component (with its children) as a block of its own, references
    // named relative to root (the clipboard writes selected controls so).
    TStreamObject WriteComponentTree(TComponent* component, TComponent* root);

    // Signature and record into a binary stream.
    void WriteRootComponent(TStream& stream, TComponent* root);
    void WriteComponent(TStream& stream, TComponent* component, TComponent* root);

    TComponent* Root() const { return root_; }

    // How a reference to component is stored: "Name" when root owns it, else
    // "Owner.Name"; empty when it cannot be named (then nothing is written).
    QString ReferenceName(const TComponent* component) const;

    // TFiler
    void DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                        const std::function<void(TWriter&)>& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool hasData) override;
    // TWriter: values of a defined property while its writeData runs.
    void WriteListBegin() override;
    void WriteListEnd() override;
    void WriteString(const QString& value) override;
    void WriteInteger(int64_t value) override;
    void WriteFloat(double value) override;
    void WriteSingle(float value) override;
    void WriteBoolean(bool value) override;
    void WriteIdent(const QString& ident) override;
    void WriteVariant(const Variant& value) override;
    // The other tagged values, for defined properties that need them.
    void WriteValue(const TStreamValue& value);

private:
    TStreamObject Component(TComponent* component, int depth);
    void Properties(TPersistent* instance, const QString& prefix, std::vector<TStreamProperty>& out, int depth);
    void Property(TPersistent* instance, const TPropInfo& prop, const QString& prefix,
                  std::vector<TStreamProperty>& out, int depth);
    TStreamValue Collection(TCollection* collection, int depth);
    TStreamValue VariantValue(const Variant& value, int depth);

    TComponent* root_ = nullptr;
    // Defined properties: where their values go, and the list being filled.
    std::vector<TStreamProperty>* defineOut_ = nullptr;
    QString definePrefix_;
    std::vector<std::vector<TStreamValue>> sinks_;
    std::set<const TObject*> path_;  // sub-objects being written, against cycles
};

// Convenience: a component as binary or text stream bytes.
QByteArray ComponentToBinary(TComponent* root);
QByteArray ComponentToText(TComponent* root);

}  // namespace lum
