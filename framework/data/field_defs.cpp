/*
 * Gives a table's column and index definitions a streamable form and turns a column definition
 * into a live field. TFieldDefs and TIndexDefs are collections of TFieldDef and TIndexDef items.
 * They are filled through AddFieldDef and AddIndexDef and searched by name without regard to case,
 * and Update on either hands the refresh back to the owning data set. CreateField picks the field
 * class from the column's type and copies the column's details onto the new field.
 */
#include "framework/data/field_defs.h"

#include "framework/data/data_error.h"
#include "framework/data/data_set.h"

namespace lum {

LUM_REGISTER(TFieldDef,
    Prop("Name",     &Self::Name, &Self::SetName),
    Prop("DataType", &Self::DataType, &Self::SetDataType).Default(ftUnknown),
    Prop("Size",     &Self::Size, &Self::SetSize).Default(0),
    Prop("Required", &Self::Required, &Self::SetRequired).Default(false))
LUM_REGISTER(TFieldDefs)
LUM_REGISTER(TIndexDef,
    Prop("Name",    &Self::Name, &Self::SetName),
    Prop("Fields",  &Self::Fields, &Self::SetFields),
    Prop("Options", &Self::Options, &Self::SetOptions))
LUM_REGISTER(TIndexDefs)

QStringList SplitFieldNames(const QString& names)
{
    QStringList out;
    // Empty pieces are dropped twice over: by SkipEmptyParts for ";;" and by the trimmed check for
    // pieces of only blanks. So "A; ;B;" gives ["A", "B"], and order and duplicates are kept.
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

TField* TFieldDef::CreateField(TComponent* owner, TDataSet* dataSet) const
{
    // Types without a field class, ftUnknown among them, get no field, and the error names the
    // type by its enum name.
    const TMetaClass* meta = FieldClassOf(dataType_);
    if (!meta)
        throw EDatabaseError(QStringLiteral("Field '%1' is of an unsupported type (%2)")
                                 .arg(name_, GetEnumName(LumTypeInfo(static_cast<TFieldType*>(nullptr)), dataType_)));
    auto* field = static_cast<TField*>(meta->Create(owner));
    // If any setup step throws, the new field is freed before the exception goes on, so the caller
    // never receives a half-set field.
    try {
        // The class serves a family; the field keeps the column's own type.
        if (auto* s = dynamic_cast<TStringField*>(field); s && dataType_ == ftFixedChar)
            s->SetFixedChar(true);
        if (auto* b = dynamic_cast<TBlobField*>(field))
            b->SetBlobType(dataType_);
        if (dataType_ == ftGuid)
            field->SetDataType(ftGuid);
        // Size is copied only where it carries meaning: the length for string and byte types, and
        // the scale for ftBCD as FieldTypeFromDeclared fills it. Other fields keep their class's
        // own size.
        if (IsStringType(dataType_) || dataType_ == ftBytes || dataType_ == ftVarBytes || dataType_ == ftBCD)
            field->SetSize(size_);
        field->SetFieldName(name_);
        field->SetDataSet(dataSet);
    } catch (...) {
        field->Free();
        throw;
    }
    return field;
}

TFieldDefs::TFieldDefs(TDataSet* dataSet) : TCollection(TFieldDef::StaticClass(), dataSet), dataSet_(dataSet) {}

TFieldDef* TFieldDefs::AddFieldDef(const QString& name, TFieldType type, int size, bool required)
{
    auto* def = static_cast<TFieldDef*>(Add());
    def->SetName(name);
    def->SetDataType(type);
    def->SetSize(size);
    def->SetRequired(required);
    return def;
}

int TFieldDefs::IndexOf(const QString& name) const
{
    // The search is linear and the first match wins, so of two names differing only in case the
    // earlier definition is found.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    if (i < 0)
        FieldNotFound(name);
    return Items(i);
}

QStringList TFieldDefs::Names() const
{
    QStringList out;
    for (int i = 0; i < Count(); ++i)
        out << Items(i)->Name();
    return out;
}

void TFieldDefs::Update()
{
    // With no owning data set there is nothing to reread from, so the call does nothing.
    if (dataSet_)
        dataSet_->InitFieldDefs();
}

QStringList TIndexDef::FieldList() const { return SplitFieldNames(fields_); }

TIndexDefs::TIndexDefs(TDataSet* dataSet) : TCollection(TIndexDef::StaticClass(), dataSet), dataSet_(dataSet) {}

TIndexDef* TIndexDefs::AddIndexDef(const QString& name, const QString& fields, TIndexOptions options)
{
    auto* def = static_cast<TIndexDef*>(Add());
    def->SetName(name);
    def->SetFields(fields);
    def->SetOptions(options);
    return def;
}

int TIndexDefs::IndexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TIndexDef* TIndexDefs::Find(const QString& name) const
{
    const int i = IndexOf(name);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    return Items(i);
}

TIndexDef* TIndexDefs::Primary() const
{
    // The first index whose options include ixPrimary is taken.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Options().Contains(ixPrimary))
            return Items(i);
    return nullptr;
}

void TIndexDefs::Update()
{
    // Index definitions are refreshed through the same InitFieldDefs call as the field
    // definitions.
    if (dataSet_)
        dataSet_->InitFieldDefs();
}

}  // namespace lum
