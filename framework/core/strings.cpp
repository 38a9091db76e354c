/*
 * TStrings builds its list operations on a few virtual primitives a subclass supplies (Get, Put,
 * GetObject, PutObject, Insert, Delete, Clear, Count). These operations include name=value lookup,
 * line and comma text, file load and save, and streaming. TStringList supplies those primitives
 * over a QList of text/object items and adds sorting, binary search and duplicate rules. Each
 * change runs Changing before and Changed after. BeginUpdate and EndUpdate nest a counter, so
 * Changed fires OnChange only when no update is open. When ownsObjects_ is set, a TStringList
 * deletes each object it drops or replaces.
 */
#include "framework/core/strings.h"

#include "framework/core/atomic_file.h"
#include "framework/core/cp1252.h"
#include "framework/core/filer.h"

#include <QFile>

#include <algorithm>

namespace lum {

// Both classes register an empty property list. The lines are streamed through DefineProperties
// instead.
LUM_REGISTER(TStrings)
LUM_REGISTER(TStringList)

// ---- TStrings

void TStrings::IndexError(int index) const
{
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TStrings::CompareStrings(const QString& a, const QString& b) const
{
    // This comparison drives IndexOf, IndexOfName, Find and Sort, so changing case sensitivity
    // changes all of their results.
    return QString::compare(a, b, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStrings::Add(const QString& s)
{
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const QString& s, TObject* object)
{
    // Add may return an existing index, for example in a sorted TStringList with dupIgnore. In
    // that case PutObject replaces the object already there.
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const QString& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& other)
{
    BeginUpdate();
    for (int i = 0; i < other.Count(); ++i)
        AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

// A generic swap built from Get and Put. TStringList replaces it with a direct item swap.
void TStrings::Exchange(int a, int b)
{
    BeginUpdate();
    const QString sa = Get(a);
    TObject* oa = GetObject(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, sa);
    PutObject(b, oa);
    EndUpdate();
}

void TStrings::Move(int from, int to)
{
    if (from == to)
        return;
    BeginUpdate();
    const QString s = Get(from);
    TObject* o = GetObject(from);
    // `to` counts positions after the removal. With A,B,C, Move(0,2) removes A to leave B,C, then
    // inserts at 2 to give B,C,A.
    Delete(from);
    InsertObject(to, s, o);
    EndUpdate();
}

int TStrings::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

int TStrings::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString line = Get(i);
        const int eq = line.indexOf(QLatin1Char('='));
        // A line without '=' never matches. The name part is compared with CompareStrings, and the
        // first match wins.
        if (eq >= 0 && CompareStrings(line.left(eq), name) == 0)
            return i;
    }
    return -1;
}

bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

QString TStrings::Names(int index) const
{
    const QString line = Get(index);
    // Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c".
    const int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 ? line.left(eq) : QString();
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString line = Get(index);
    const int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 ? line.mid(eq + 1) : QString();
}

QString TStrings::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    // An empty value deletes the line. For example, SetValue("Width", "") removes "Width=3".
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    if (i >= 0)
        Put(i, line);
    else
        Add(line);
}

QString TStrings::Text() const
{
    QString out;
    for (int i = 0; i < Count(); ++i) {
        // Every line, the last included, is followed by lineBreak_. An empty list gives "".
        out += Get(i);
        out += lineBreak_;
    }
    return out;
}

void TStrings::SetText(const QString& text)
{
    BeginUpdate();
    Clear();
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR, LF and CRLF each end a line, and a trailing break adds no empty line. For example,
        // "a\r\n\r\nb" gives "a", "", "b", and "a\n" gives just "a".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            Add(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        Add(text.mid(start));
    EndUpdate();
}

QString TStrings::CommaText() const
{
    QStringList parts;
    for (int i = 0; i < Count(); ++i) {
        QString s = Get(i);
        // An item is quoted when it is empty or holds a character at or below U+0020, a comma or a
        // quote. Quotes inside are doubled, so say "hi" becomes "say ""hi""".
        const bool quote = s.isEmpty() || std::any_of(s.begin(), s.end(), [](QChar c) {
            return c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        if (quote)
            s = QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

void TStrings::SetCommaText(const QString& text)
{
    BeginUpdate();
    Clear();
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A doubled quote inside quotes stands for one quote. An unclosed quote takes the rest of
        // the text.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // Outside quotes, a blank ends an item as well as a comma does, so "a b" gives two
            // items.
            while (i < n && text[i].unicode() > ' ' && text[i] != QLatin1Char(','))
                item += text[i++];
        }
        Add(item);
        skipBlanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            // A trailing comma adds a final empty item, so "a," gives "a" and "".
            if (i >= n)
                Add(QString());
        }
    }
    EndUpdate();
}

QStringList TStrings::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        out << Get(i);
    return out;
}

void TStrings::SetStringList(const QStringList& lines)
{
    BeginUpdate();
    Clear();
    for (const QString& s : lines)
        Add(s);
    EndUpdate();
}

void TStrings::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    // Bytes are turned into text by DecodeTextBytes. SaveToFile writes UTF-8 through
    // WriteFileAtomically.
    SetText(DecodeTextBytes(f.readAll()));
}

void TStrings::SaveToFile(const QString& path) const
{
    WriteFileAtomically(path, Text().toUtf8());
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate calls Changing.
    if (updateCount_++ == 0)
        Changing();
}

void TStrings::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate is ignored, so the counter never goes below zero.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TStrings::Changed()
{
    if (updateCount_ == 0 && OnChange)
        OnChange(this);
}

void TStrings::Changing()
{
    // The counter is already 1 when BeginUpdate calls this, so the first level still fires
    // OnChanging.
    if (updateCount_ <= 1 && OnChanging)
        OnChanging(this);
}

void TStrings::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TStrings*>(source);
    if (!other) {
        // Any source that is not a TStrings goes to TPersistent::Assign.
        TPersistent::Assign(source);
        return;
    }
    // Assigning a list to itself returns early, because Clear would empty the source before it is
    // copied.
    if (other == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(*other);
    EndUpdate();
}

void TStrings::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Strings"),
        [this](TReader& reader) {
            // Reading replaces the whole content inside one update.
            reader.ReadListBegin();
            BeginUpdate();
            Clear();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            EndUpdate();
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        Count() > 0);
}

// ---- TStringList

TStringList::~TStringList()
{
    // The handlers are dropped before any owned objects are deleted.
    OnChange.Clear();
    OnChanging.Clear();
    if (ownsObjects_)
        for (Item& item : items_)
            delete item.object;
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
}

QString TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[index].text;
}

void TStringList::Put(int index, const QString& s)
{
    // On a sorted list a new text could break the order, so Put refuses.
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index);
    Changing();
    items_[index].text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    // Putting back the same pointer does not delete it.
    if (ownsObjects_ && items_[index].object != object)
        delete items_[index].object;
    items_[index].object = object;
    Changed();
}

// Inserts raw, with no sorted or bounds check. Insert and Add do those checks first.
void TStringList::InsertItem(int index, const QString& s, TObject* object)
{
    Changing();
    items_.insert(index, Item{s, object});
    Changed();
}

void TStringList::Insert(int index, const QString& s)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (index < 0 || index > Count())
        IndexError(index);
    InsertItem(index, s, nullptr);
}

int TStringList::Add(const QString& s)
{
    if (!sorted_) {
        InsertItem(Count(), s, nullptr);
        return Count() - 1;
    }
    int index = 0;
    // Find gives the sorted insertion point. With dupAccept the new string goes before equal
    // entries that already exist.
    if (Find(s, index)) {
        switch (duplicates_) {
        case dupIgnore: return index;
        case dupError: throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept: break;
        }
    }
    InsertItem(index, s, nullptr);
    return index;
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    // The object is taken before removal and deleted after it, once the list no longer holds it.
    TObject* object = items_[index].object;
    items_.removeAt(index);
    if (ownsObjects_)
        delete object;
    Changed();
}

void TStringList::InsertStrings(int index, const QStringList& lines)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (index < 0 || index > Count())
        IndexError(index);
    if (lines.isEmpty())
        return;
    Changing();
    // The inserted items have null objects, and the whole insert runs one Changing/Changed pair.
    items_.insert(index, lines.size(), Item{});
    for (qsizetype i = 0; i < lines.size(); ++i)
        items_[index + i].text = lines[i];
    Changed();
}

void TStringList::DeleteRange(int index, int count)
{
    if (count <= 0)
        return;
    CheckIndex(index);
    // Both ends of the range must be valid indexes. A count of zero or less does nothing.
    CheckIndex(index + count - 1);
    Changing();
    if (ownsObjects_)
        for (int i = index; i < index + count; ++i)
            delete items_[i].object;
    items_.remove(index, count);
    Changed();
}

void TStringList::Clear()
{
    if (items_.isEmpty())
        return;
    Changing();
    QList<Item> old;
    // Items are swapped out first, so the list is already empty while the owned objects are
    // deleted.
    old.swap(items_);
    if (ownsObjects_)
        for (Item& item : old)
            delete item.object;
    Changed();
}

void TStringList::Exchange(int a, int b)
{
    CheckIndex(a);
    CheckIndex(b);
    Changing();
    items_.swapItemsAt(a, b);
    Changed();
}

void TStringList::Move(int from, int to)
{
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    Changing();
    items_.move(from, to);
    Changed();
}

int TStringList::IndexOf(const QString& s) const
{
    if (!sorted_)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const QString& s, int& index) const
{
    // Assumes the items are in CompareStrings order. Find itself does not check sorted_.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(items_[mid].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept the search stops at the first equal item it meets. With
                // dupAccept it keeps going left. For [a,b,b,c], looking up "b" gives index 1
                // either way.
                if (duplicates_ != dupAccept)
                    lo = mid;
            }
        }
    }
    // When nothing is found, lo is where s would be inserted. For [a,c], "b" gives 1.
    index = lo;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[a].text, list.items_[b].text);
    });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare)
{
    if (Count() < 2)
        return;
    Changing();
    // Sort a permutation so the comparer sees the list as it stands.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // stable_sort keeps equal items in their current order. The comparer indexes into items_,
    // which stays unchanged until the swap below.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    QList<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order)
        sorted.push_back(items_[i]);
    items_.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool value)
{
    if (sorted_ == value)
        return;
    // Sorts before the flag is set. Turning sorting off keeps the current order.
    if (value)
        Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == CaseSensitive())
        return;
    TStrings::SetCaseSensitive(value);
    // The sort order depends on case sensitivity, so a sorted list is sorted again when it
    // changes.
    if (sorted_)
        Sort();
}

}  // namespace lum
