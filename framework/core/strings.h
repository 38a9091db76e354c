// TStrings and TStringList: lines of text, each with an optional object;
// name=value access, sorting with a duplicates policy, text and file I/O.
#pragma once

#include "framework/core/events.h"
#include "framework/core/persistent.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace lum {

LUM_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
    LUM_OBJECT(TStrings, TPersistent)
public:
    // Storage, provided by the concrete class.
    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s) = 0;
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* object) = 0;
    virtual void Insert(int index, const QString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    QString Strings(int index) const { return Get(index); }
    QString operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }

    virtual int Add(const QString& s);
    int AddObject(const QString& s, TObject* object);
    void InsertObject(int index, const QString& s, TObject* object);
    virtual void AddStrings(const TStrings& other);
    void Append(const QString& s) { Add(s); }
    virtual void Exchange(int a, int b);
    virtual void Move(int from, int to);
    virtual int IndexOf(const QString& s) const;  // without regard to case unless CaseSensitive
    int IndexOfObject(const TObject* object) const;
    int IndexOfName(const QString& name) const;
    bool Equals(const TStrings& other) const;

    // "Name=Value" lines.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    QString Values(const QString& name) const;
    void SetValue(const QString& name, const QString& value);  // an empty value deletes the line

    // Lines joined with LineBreak after each; setting splits at CR LF, LF or CR.
    QString Text() const;
    virtual void SetText(const QString& text);
    // Comma-separated, quoting items with blanks, commas or quotes.
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QStringList ToStringList() const;
    void SetStringList(const QStringList& lines);

    bool CaseSensitive() const { return caseSensitive_; }
    virtual void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    const QString& LineBreak() const { return lineBreak_; }
    void SetLineBreak(const QString& lb) { lineBreak_ = lb; }

    // Text files: read as UTF-8 or else code page 1252; written as UTF-8.
    void LoadFromFile(const QString& path);  // EFOpenError when unreadable
    void SaveToFile(const QString& path) const;  // replaced whole; EFCreateError / EWriteError

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    int CompareStrings(const QString& a, const QString& b) const;
    [[noreturn]] void IndexError(int index) const;

private:
    int updateCount_ = 0;
    bool caseSensitive_ = false;
    QString lineBreak_ = QStringLiteral("\n");
};

// One line of a TStringList. Lines move by copying their bytes, so inserting
// into a long list (an editor's text) shifts memory instead of every line.
struct TStringListItem {
    QString text;
    TObject* object = nullptr;
};

}  // namespace lum

Q_DECLARE_TYPEINFO(lum::TStringListItem, Q_RELOCATABLE_TYPE);

namespace lum {

class TStringList : public TStrings {
    LUM_OBJECT(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const QString& s) override;
    void Exchange(int a, int b) override;
    void Move(int from, int to) override;  // the line keeps its object, owned or not
    int IndexOf(const QString& s) const override;
    // Several lines at once: the lines after them move only once.
    virtual void InsertStrings(int index, const QStringList& lines);
    virtual void DeleteRange(int index, int count);

    // Binary search of a sorted list: true with the index when found, else the
    // insertion point.
    bool Find(const QString& s, int& index) const;
    void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }
    void SetCaseSensitive(bool value) override;
    // The list frees the objects of its lines when they go.
    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool value) { ownsObjects_ = value; }

private:
    using Item = TStringListItem;
    void CheckIndex(int index) const;
    void InsertItem(int index, const QString& s, TObject* object);

    QList<Item> items_;
    bool sorted_ = false;
    bool ownsObjects_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

}  // namespace lum
