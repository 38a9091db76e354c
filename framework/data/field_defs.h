// Field and index definitions: what the catalogue says about a table's or a
// query's columns and indexes, known also while the data set is closed.
#pragma once

#include "framework/core/collection.h"
#include "framework/data/field_types.h"

#include <QStringList>

namespace lum {

class TComponent;
class TDataSet;
class TField;

class TFieldDef : public TCollectionItem {
    LUM_OBJECT(TFieldDef, TCollectionItem)
public:
    explicit TFieldDef(TCollection* collection) : TCollectionItem(collection) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    // The column's declared type as the engine states it ("VARCHAR(40)").
    const QString& DeclaredType() const { return declaredType_; }
    void SetDeclaredType(const QString& type) { declaredType_ = type; }
    int FieldNo() const { return Index() + 1; }
    QString DisplayName() const override { return name_; }

    // A field of the matching class, owned by owner and attached to dataSet.
    TField* CreateField(TComponent* owner, TDataSet* dataSet) const;

private:
    QString name_;
    TFieldType dataType_ = ftUnknown;
    int size_ = 0;
    bool required_ = false;
    QString declaredType_;
};

class TFieldDefs : public TCollection {
    LUM_OBJECT(TFieldDefs, TCollection)
public:
    explicit TFieldDefs(TDataSet* dataSet = nullptr);

    TFieldDef* Items(int index) const { return ItemAs<TFieldDef>(index); }
    TFieldDef* AddFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false);
    int IndexOf(const QString& name) const;        // without regard to case; -1 when absent
    TFieldDef* Find(const QString& name) const;    // EDatabaseError when absent
    QStringList Names() const;
    // Reads the definitions again from the data set's catalogue.
    void Update();
    using TCollection::Update;

private:
    TDataSet* dataSet_;
};

LUM_ENUM(TIndexOption, ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression)
using TIndexOptions = TSet<TIndexOption>;

class TIndexDef : public TCollectionItem {
    LUM_OBJECT(TIndexDef, TCollectionItem)
public:
    explicit TIndexDef(TCollection* collection) : TCollectionItem(collection) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // Column names joined with ";", in index order.
    const QString& Fields() const { return fields_; }
    void SetFields(const QString& fields) { fields_ = fields; }
    QStringList FieldList() const;
    TIndexOptions Options() const { return options_; }
    void SetOptions(TIndexOptions options) { options_ = options; }
    QString DisplayName() const override { return name_; }

private:
    QString name_;
    QString fields_;
    TIndexOptions options_;
};

class TIndexDefs : public TCollection {
    LUM_OBJECT(TIndexDefs, TCollection)
public:
    explicit TIndexDefs(TDataSet* dataSet = nullptr);

    TIndexDef* Items(int index) const { return ItemAs<TIndexDef>(index); }
    TIndexDef* AddIndexDef(const QString& name, const QString& fields, TIndexOptions options);
    int IndexOf(const QString& name) const;      // without regard to case; -1 when absent
    TIndexDef* Find(const QString& name) const;  // EDatabaseError "Index '%s' not found"
    TIndexDef* Primary() const;                  // nullptr when the table has no primary key
    void Update();
    using TCollection::Update;

private:
    TDataSet* dataSet_;
};

// "A; B;C" as ["A", "B", "C"]: the separator of every field list.
QStringList SplitFieldNames(const QString& names);

}  // namespace lum
