// Helpers of the standard-control tests: a reader that records what it
// cannot take, forms read from text, and published values as text.
#pragma once

#include "framework/controls/standard_controls.h"
#include "framework/streams/component_reader.h"

#include <QStringList>

namespace lum::test {

class TRecordingReader : public TComponentReader {
public:
    QStringList errors;

protected:
    bool Error(const QString& message) override
    {
        errors << message;
        return true;
    }
    bool FindMethod(TComponent*, const QString&) override { return true; }
};

// A control named name, owned by parent's form (or parent) and shown in it.
template <class T>
T* Make(TWinControl* parent, const char* name)
{
    auto* c = new T(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent)) : parent);
    c->SetName(QLatin1String(name));
    c->SetParent(parent);
    return c;
}

// A form read from a text stream; the reader's complaints land in errors.
TForm* ReadForm(const QByteArray& text, QStringList* errors = nullptr);
TForm* ReadBinaryForm(const QByteArray& bytes, QStringList* errors = nullptr);

// A published value as comparable text (lists by their lines, collections
// by their items, components by name).
QString Shown(const TObject* object, const TPropInfo& prop);

}  // namespace lum::test
