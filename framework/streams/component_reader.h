// Reads a component stream into live components: into an existing root (its
// stored class name is not checked, imported forms carry other names), or as
// components with a given owner and parent (the clipboard). References are
// resolved after the whole read, through the root and then the program-wide
// lookup; Loaded runs once per component after that.
//
// Recoverable errors (an unknown property or class, a bad value, a name
// clash) go to Error(); a reader that answers true skips what failed and goes
// on. Broken structure (a bad tag, data past the end) always raises.
#pragma once

#include "framework/core/component.h"
#include "framework/core/filer.h"
#include "framework/streams/object_tree.h"
#include "framework/streams/stream.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace lum {

// The program-wide component lookup used for references that the root does
// not resolve. Installing one returns the one it replaces, so a new lookup can
// consult the previous one when it finds nothing, and put it back later.
using TFindGlobalComponent = std::function<TComponent*(const QString& name)>;
TFindGlobalComponent SetFindGlobalComponent(TFindGlobalComponent lookup);
TComponent* FindGlobalComponent(const QString& name);  // nullptr when none is installed or found

class TComponentReader : public TReader {
public:
    TComponentReader();
    ~TComponentReader() override;

    // Signature and one record from the stream's position into root; with no
    // root, one is created from the stored class. Returns the root.
    TComponent* ReadRootComponent(TStream& stream, TComponent* root);
    TComponent* ReadRootTree(const TStreamObject& tree, TComponent* root);

    // Blocks of signature and record up to the list end: each a component
    // owned by owner and placed in parent. Returns the top-level components read.
    std::vector<TComponent*> ReadComponents(TStream& stream, TComponent* owner, TComponent* parent);
    std::vector<TComponent*> ReadComponentTrees(const std::vector<TStreamObject>& trees, TComponent* owner,
                                                TComponent* parent);

    TComponent* Root() const { return root_; }

    // TFiler: defined properties are read while a stored one of that name is applied.
    void DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                        const std::function<void(TWriter&)>& writeData, bool hasData) override;
    void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool hasData) override;
    // TReader: the values of the defined property being read.
    TValueType NextValue() override;
    void ReadListBegin() override;
    void ReadListEnd() override;
    bool EndOfList() override;
    QString ReadString() override;
    int64_t ReadInt64() override;
    double ReadFloat() override;
    bool ReadBoolean() override;
    QString ReadIdent() override;
    Variant ReadVariant() override;
    void SkipValue() override;
    // The next value as stored, for defined properties with other value kinds.
    const TStreamValue& ReadValue();
    void NoteKeptUnread(const QString& reason) override;
    // What was kept as stored without being usable, one line each
    // ("QRImage1.Picture.Data: reason"), in the order met.
    const QStringList& KeptUnread() const { return keptUnread_; }

protected:
    // The error decision: true skips what failed and reading goes on; the
    // default answers false and the error is raised as EReadError.
    virtual bool Error(const QString& message);
    // Whether an event handler of this name exists for root; a stored handler
    // name is accepted only then, and the event still stays unbound.
    virtual bool FindMethod(TComponent* root, const QString& methodName);
    // The name a component read from the stream gets; may change it.
    virtual void SetName(TComponent* component, QString& name);

private:
    struct Fixup {
        TWeak<TObject> target;
        const TPropInfo* prop;
        QString reference;
        QString where;
    };
    struct Frame {
        const TStreamValue* cur;
        const TStreamValue* end;
    };

    void BeginRead(TComponent* root);
    void EndRead();
    void AbortRead();
    void Recover(const QString& message);
    void ReadRootInto(const TStreamObject& tree, TComponent* root);
    TComponent* ReadChild(const TStreamObject& node, TComponent* owner, TComponent* parent, int depth);
    void ReadChildren(const TStreamObject& node, TComponent* component, int depth);
    void NameComponent(TComponent* component, const QString& storedName);
    void ApplyProperties(TObject* instance, const std::vector<TStreamProperty>& props, const QString& where);
    void ApplyProperty(TObject* instance, const TStreamProperty& prop, const QString& where);
    void SetValue(TObject* target, const TPropInfo& prop, const TStreamValue& value, const QString& where);
    bool ReadDefined(TPersistent* target, const QString& name, const TStreamValue& value);
    TComponent* ResolveReference(const QString& reference) const;
    TComponent* Renamed(const QString& storedName) const;
    const TStreamValue& Current();

    TComponent* root_ = nullptr;
    std::vector<TWeak<TComponent>> loaded_;
    std::vector<Fixup> fixups_;
    QHash<QString, TWeak<TComponent>> renamed_;  // stored name (lower case) -> component of this read
    // The defined property being looked for, and the cursor over its value.
    QString definedName_;
    QString definedWhere_;
    QStringList keptUnread_;
    const TStreamValue* definedValue_ = nullptr;
    bool definedFound_ = false;
    std::vector<Frame> frames_;
};

// Convenience: a root read from binary or text bytes with the plain reader.
TComponent* ComponentFromBinary(const QByteArray& bytes, TComponent* root);
TComponent* ComponentFromText(const QByteArray& text, TComponent* root);

}  // namespace lum
