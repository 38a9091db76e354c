/*
 * Builds test forms from text or binary form streams and turns published property values into
 * strings that tests can compare. Both readers create a fresh TForm with no owner, so the caller
 * must free it. Each hands the stream to a TRecordingReader and then copies out the errors it
 * collected. Shown converts simple values directly and descends through object properties, calling
 * itself for each nested value.
 */
#include "standard_controls_support.h"

#include "framework/core/collection.h"
#include "framework/core/properties.h"
#include "framework/graphics/graphic.h"
#include "framework/streams/stream.h"
#include "framework/streams/text_form.h"

namespace lum::test {

// The form is returned even when the reader reported errors, so a test can check both the partly
// read form and the messages.
TForm* ReadForm(const QByteArray& text, QStringList* errors)
{
    auto* form = new TForm(nullptr);
    TRecordingReader reader;
    reader.ReadRootTree(ReadTextForm(text), form);
    // A null errors pointer means the caller does not want the messages, and they are dropped.
    if (errors)
        *errors = reader.errors;
    return form;
}

TForm* ReadBinaryForm(const QByteArray& bytes, QStringList* errors)
{
    auto* form = new TForm(nullptr);
    TRecordingReader reader;
    // The bytes are wrapped in a memory stream because ReadRootComponent reads from a stream,
    // while the text path first converts the text with ReadTextForm.
    TMemoryStream stream(bytes);
    reader.ReadRootComponent(stream, form);
    if (errors)
        *errors = reader.errors;
    return form;
}

// A property that is not of class kind is shown as its variant string. An object is shown by the
// first test it passes, in this order: a string list by its text, a component by its name, a
// graphic by a summary, a collection by its items, and anything else by its own properties.
QString Shown(const TObject* object, const TPropInfo& prop)
{
    const Variant v = GetPropValue(object, prop);
    if (prop.Kind() != TTypeKind::Class)
        return v.AsString();
    const TObject* value = v.AsObject();
    if (!value)
        return QStringLiteral("nil");
    if (const auto* strings = dynamic_cast<const TStrings*>(value))
        return strings->Text();
    if (const auto* component = dynamic_cast<const TComponent*>(value))
        return component->Name();
    // A graphic becomes "empty", or its width, height and a hash of its saved bytes, for example
    // "16x16 " followed by the hash. Equal images then compare equal without printing the bytes.
    if (const auto* graphic = dynamic_cast<const TGraphic*>(value))
        return graphic->Empty() ? QStringLiteral("empty")
                                : QStringLiteral("%1x%2 %3")
                                      .arg(graphic->Width())
                                      .arg(graphic->Height())
                                      .arg(qHash(graphic->SaveToBytes()));
    QStringList parts;
    if (const auto* collection = dynamic_cast<const TCollection*>(value)) {
        // All items' name=value pairs go into one list joined by ';', so nothing but the order
        // marks where one item ends and the next begins.
        for (int i = 0; i < collection->Count(); ++i)
            for (const TPropInfo* p : collection->Items(i)->ClassType()->Properties())
                parts << p->name + QLatin1Char('=') + Shown(collection->Items(i), *p);
        return parts.join(QLatin1Char(';'));
    }
    for (const TPropInfo* p : value->ClassType()->Properties())
        if (p->Kind() != TTypeKind::Method && p->getter)
            parts << p->name + QLatin1Char('=') + Shown(value, *p);
    return parts.join(QLatin1Char(';'));
}

}  // namespace lum::test
