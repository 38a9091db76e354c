/*
 * Keeps definitions of label sheets and applies them to reports. A definition is stored as one
 * semicolon-separated value. TLabelLibrary reads the definitions from a label file, grouped under
 * GUID sections. Every change goes through Write, which moves the file to the user's copy first
 * and reloads it when a change fails. ApplyLabelSheet sets a report's page and detail band in
 * millimetres, and LabelRows works out how many labels fit down a page. TLabelRunDriver takes over
 * the report's OnNeedData for one run so that blank labels come first and each record repeats, and
 * its destructor puts the report back.
 */
#include "shell/label_sheets.h"

#include "engine/model/band_kinds.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/data/data_set.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace lum {

namespace {

// Eight numbers and then the name, so a value with fewer than nine fields has an empty name.
constexpr int kFieldCount = 9;
constexpr int kMaxLength = 10000;  // tenths of a millimetre: one metre
constexpr int kMaxColumns = 100;
constexpr int kMaxRows = 500;
constexpr int kLastPaper = 27;
const QString kGroups = QStringLiteral("Groups");

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// A number field: a non-number (or one too large for an int) counts as 0.
int NumberField(const QString& text)
{
    bool ok = false;
    // For example, " 12 " gives 12, while "1.5" and "" give 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

TQRCustomBand* DetailBand(const TCustomQReport* report) { return report->BandOfKind(rbDetail); }

// In tenths of a millimetre: a band just made may not have its report's units yet.
void SetBandLength(TQRCustomBand* band, double length)
{
    band->Size()->SetNativeLength(length);
    band->Size()->ApplyToParent();
}

// The report's units are MM for the span of a change, also when it fails.
class TMillimetreScope {
public:
    // The units are saved before MM is set, and the destructor restores them even while an
    // exception unwinds.
    explicit TMillimetreScope(TCustomQReport* report) : report_(report), units_(report->Units())
    {
        report_->SetUnits(TQRUnit::MM);
    }
    ~TMillimetreScope() { report_->SetUnits(units_); }
    TMillimetreScope(const TMillimetreScope&) = delete;
    TMillimetreScope& operator=(const TMillimetreScope&) = delete;

private:
    TCustomQReport* report_;
    TQRUnit units_;
};

}  // namespace

bool TLumEtikInfo::Valid() const
{
    // The lowest hpitch is width, so the column space hpitch - width that ApplyLabelSheet uses is
    // never negative. For example, width 700 with hpitch 650 is invalid. Only top and left may be
    // 0.
    return InRange(paper, 1, kLastPaper) && InRange(columns, 1, kMaxColumns) && InRange(rows, 1, kMaxRows) &&
        InRange(width, 1, kMaxLength) && InRange(vpitch, 1, kMaxLength) && InRange(hpitch, width, kMaxLength) &&
        InRange(top, 0, kMaxLength) && InRange(left, 0, kMaxLength);
}

QString TLumEtikInfo::ListedName() const { return Valid() ? name : name + QStringLiteral(" (invalid)"); }

TLumEtikInfo ParseEtikInfo(const QString& guid, const QString& value)
{
    const QStringList fields = value.split(QLatin1Char(';'));
    // Missing fields read as 0, which Valid rejects for every field except top and left.
    const auto number = [&fields](int i) { return i < fields.size() ? NumberField(fields[i]) : 0; };
    TLumEtikInfo info;
    info.guid = guid;
    info.paper = number(0);
    info.top = number(1);
    info.left = number(2);
    info.width = number(3);
    info.hpitch = number(4);
    info.vpitch = number(5);
    info.columns = number(6);
    info.rows = number(7);
    // Only the ninth field is the name, so anything after a ninth ';' is dropped.
    info.name = fields.size() >= kFieldCount ? fields[kFieldCount - 1] : QString();
    return info;
}

QString EtikInfoValue(const TLumEtikInfo& info)
{
    QStringList fields;
    // Written in the order ParseEtikInfo reads, so a name without ';' comes back unchanged.
    for (const int v : {info.paper, info.top, info.left, info.width, info.hpitch, info.vpitch, info.columns, info.rows})
        fields << QString::number(v);
    fields << info.name;
    return fields.join(QLatin1Char(';'));
}

bool IsValidLabelName(const QString& name)
{
    // Rejects empty or padded names. It also rejects ';', the field separator, and '=', '[', ']'
    // and line breaks, which an INI key or value cannot hold.
    if (name.trimmed().isEmpty() || name.trimmed() != name)
        return false;
    for (const QChar c : name)
        if (c == u';' || c == u'=' || c == u'[' || c == u']' || c == u'\r' || c == u'\n')
            return false;
    return true;
}

// For example, 254 tenths give 25.4 mm or 1 inch, since an inch is 254 tenths of a millimetre.
double ShownLength(int tenths, bool millimetres) { return millimetres ? tenths / 10.0 : tenths / 254.0; }

int StoredLength(double shown, bool millimetres)
{
    if (!std::isfinite(shown))
        return 0;
    // Millimetres are truncated after adding 0.05, so 12.36 gives trunc(124.1) = 124. Inches are
    // rounded, so 1.5 gives 381. The clamp keeps the cast within int, and NaN or infinity gives 0.
    const double stored = millimetres ? std::trunc((shown + 0.05) * 10) : std::round(shown * 254);
    return static_cast<int>(std::clamp(stored, -1.0e9, 1.0e9));
}

// Returns a printf-style pattern, unlike LengthText, which returns finished text.
QString LengthFormat(bool millimetres) { return millimetres ? QStringLiteral("%.2F mm") : QStringLiteral("%.2F inch"); }

QString LengthText(double shown, bool millimetres)
{
    return QString::number(shown, 'f', 2) + (millimetres ? QStringLiteral(" mm") : QStringLiteral(" inch"));
}

// ---------------------------------------------------------------- library

TLabelLibrary::TLabelLibrary(QString readFile, QString writeFile)
    : file_(std::make_unique<TIniFile>(std::move(readFile))), writeFile_(std::move(writeFile))
{}

std::unique_ptr<TLabelLibrary> TLabelLibrary::Open()
{
    const QString name = ProgramFileName(QStringLiteral(".ETI"));
    const QString user = UserDataDir() + QLatin1Char('/') + name;
    // Searches the user data directory first, then each data search directory. When nothing is
    // found, it reads from the user path, which may not exist yet. Writes always go to the user
    // path.
    QString read = FindFileInDir(UserDataDir(), name);
    if (read.isEmpty())
        for (const QString& dir : DataSearchDirs())
            if (read = FindFileInDir(dir, name); !read.isEmpty())
                break;
    return std::make_unique<TLabelLibrary>(read.isEmpty() ? user : read, user);
}

QStringList TLabelLibrary::GroupNames() const
{
    QStringList names;
    // The file may list a name twice, differing only in case; the first spelling is kept.
    for (const QString& name : file_->Idents(kGroups))
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    return names;
}

QString TLabelLibrary::GroupGuid(const QString& name) const { return file_->ReadString(kGroups, name, QString()); }

std::vector<TLumEtikInfo> TLabelLibrary::Definitions(const QString& groupName) const
{
    std::vector<TLumEtikInfo> sheets;
    const QString guid = GroupGuid(groupName);
    if (guid.isEmpty())
        return sheets;
    QStringList seen;
    for (const QString& key : file_->Idents(guid)) {
        // A key the file holds twice is read once, as the file reads it.
        if (seen.contains(key, Qt::CaseInsensitive))
            continue;
        seen << key;
        sheets.push_back(ParseEtikInfo(key, file_->ReadString(guid, key, QString())));
    }
    // Stable, so sheets with equal names keep their order in the file.
    std::stable_sort(sheets.begin(), sheets.end(), [](const TLumEtikInfo& a, const TLumEtikInfo& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return sheets;
}

TIniFile& TLabelLibrary::ForWriting()
{
    // On the first write the shipped file is copied to the user path, unless a user file already
    // exists or there is nothing to copy. After file_ is reopened there, FileName equals
    // writeFile_, so no further copy is made.
    if (file_->FileName() != writeFile_) {
        // The user's copy starts as the shipped file, so nothing of it is lost.
        if (!QFile::exists(writeFile_) && QFile::exists(file_->FileName()) &&
            !QFile::copy(file_->FileName(), writeFile_))
            throw ELabelSheetError(QStringLiteral("The label file %1 cannot be written").arg(writeFile_));
        file_ = std::make_unique<TIniFile>(writeFile_);
    }
    return *file_;
}

template <class F>
void TLabelLibrary::Write(F change)
{
    // ELabelSheetError derives from Exception, so its handler must come first to pass through
    // unchanged. Any other Exception reloads file_ and is raised again as ELabelSheetError.
    try {
        change(ForWriting());
    } catch (const ELabelSheetError&) {
        throw;
    } catch (const Exception& e) {
        file_->Reload();
        throw ELabelSheetError(e.Message());
    }
}

QString TLabelLibrary::AddGroup(const QString& name)
{
    if (!IsValidLabelName(name))
        throw ELabelSheetError(QStringLiteral("\"%1\" cannot name a group").arg(name));
    if (!GroupGuid(name).isEmpty())
        throw ELabelSheetError(QStringLiteral("The group %1 exists already").arg(name));
    const QString guid = Ui().CreateGuid();
    Write([&](TIniFile& file) { file.WriteString(kGroups, name, guid); });
    return guid;
}

void TLabelLibrary::RenameGroup(const QString& oldName, const QString& newName)
{
    const QString guid = GroupGuid(oldName);
    // An unknown old name is ignored without an error.
    if (guid.isEmpty())
        return;
    if (!IsValidLabelName(newName))
        throw ELabelSheetError(QStringLiteral("\"%1\" cannot name a group").arg(newName));
    // A change of case alone is allowed: "Avery" to "AVERY" passes the check, because the
    // comparison ignores case.
    if (newName.compare(oldName, Qt::CaseInsensitive) != 0 && !GroupGuid(newName).isEmpty())
        throw ELabelSheetError(QStringLiteral("The group %1 exists already").arg(newName));
    Write([&](TIniFile& file) {
        // The same GUID is written under the new name, so the group's section of sheets stays as
        // it is.
        file.DeleteKey(kGroups, oldName);
        file.WriteString(kGroups, newName, guid);
    });
}

void TLabelLibrary::DeleteGroup(const QString& name)
{
    const QString guid = GroupGuid(name);
    // The group key is deleted even when the name has no GUID.
    Write([&](TIniFile& file) {
        if (!guid.isEmpty())
            file.EraseSection(guid);
        file.DeleteKey(kGroups, name);
    });
}

void TLabelLibrary::WriteDefinition(const QString& groupName, const TLumEtikInfo& info)
{
    const QString guid = GroupGuid(groupName);
    if (guid.isEmpty())
        throw ELabelSheetError(QStringLiteral("There is no group %1").arg(groupName));
    if (!IsValidLabelName(info.name))
        throw ELabelSheetError(QStringLiteral("\"%1\" cannot name a label sheet").arg(info.name));
    // The key is the sheet's GUID, so an existing GUID replaces that definition.
    Write([&](TIniFile& file) { file.WriteString(guid, info.guid, EtikInfoValue(info)); });
}

void TLabelLibrary::DeleteDefinition(const QString& groupName, const QString& guid)
{
    const QString group = GroupGuid(groupName);
    if (group.isEmpty())
        return;
    Write([&](TIniFile& file) { file.DeleteKey(group, guid); });
}

// ---------------------------------------------------------------- reports

void ApplyLabelSheet(TCustomQReport* report, const TLumEtikInfo& sheet)
{
    if (!report)
        return;
    // Checked before the scope, so an invalid sheet leaves the units untouched.
    if (!sheet.Valid())
        throw ELabelSheetError(QStringLiteral("The label sheet %1 has values that cannot be used").arg(sheet.name));
    TMillimetreScope millimetres(report);
    TQRCustomBand* detail = DetailBand(report);
    if (!detail)
        detail = report->CreateBand(rbDetail);
    // Dividing by 10 turns tenths into the millimetres the scope has set.
    detail->Size()->SetHeight(sheet.vpitch / 10.0);
    TQRPage* page = report->Page();
    page->SetTopMargin(sheet.top / 10.0);
    page->SetLeftMargin(sheet.left / 10.0);
    page->SetColumns(sheet.columns);
    page->SetPaperSize(static_cast<TQRPaperSize>(sheet.paper));
    // For example, width 700 and hpitch 750 give a column space of 5.0 mm.
    page->SetColumnSpace((sheet.hpitch - sheet.width) / 10.0);
}

int LabelRows(const TCustomQReport* report)
{
    const TQRCustomBand* detail = report ? DetailBand(report) : nullptr;
    if (!detail || detail->Size()->NativeLength() <= 0)
        return 1;
    const TQRPage* page = report->Page();
    double length =
        page->Native(TQRPage::kLength) - page->Native(TQRPage::kTopMargin) - page->Native(TQRPage::kBottomMargin);
    for (const TQRBandType kind : {rbPageHeader, rbPageFooter})
        if (const TQRCustomBand* band = report->BandOfKind(kind))
            length -= band->Size()->NativeLength();
    // For example, a length of 2970 with margins of 100 each leaves 2770. A detail band of 370
    // then gives trunc(7.48) = 7 rows. The result is at least 1 and at most 1e6.
    const double rows = std::trunc(length / detail->Size()->NativeLength());
    return rows >= 1 ? static_cast<int>(std::min(rows, 1.0e6)) : 1;
}

// ---------------------------------------------------------------- label runs

TLabelRunDriver::TLabelRunDriver(TCustomQReport* report, int start, int copies)
    : report_(report), copies_(std::max(copies, 1))
{
    detail_ = report ? DetailBand(report) : nullptr;
    // When it returns here, installed_ stays false and the destructor changes nothing.
    if (!detail_ || (start <= 1 && copies_ <= 1))
        return;
    dataSet_ = report_->DataSet();
    detailHeight_ = detail_->Size()->NativeLength();
    ownChild_ = detail_->ChildBand();
    // The blank band sits between the detail band and the report's own child band. The detail
    // band's length drops to 0, so each skipped label takes the blank band's height.
    blank_ = new TQRChildBand(report_->Owner() ? report_->Owner() : report_);
    try {
        blank_->SetParent(report_);
        blank_->SetParentBand(detail_);
        // The report's own child band follows the blank label's.
        if (ownChild_)
            ownChild_->SetParentBand(blank_);
        SetBandLength(blank_, detailHeight_);
        SetBandLength(detail_, 0);
    } catch (...) {
        if (ownChild_)
            ownChild_->SetParentBand(detail_);
        blank_->Free();
        SetBandLength(detail_, detailHeight_);
        throw;
    }
    // The handler is saved for the destructor. With no data set on the report, NeedData moves the
    // saved data set itself.
    needData_ = report_->OnNeedData;
    report_->OnNeedData = TQRNeedDataEvent(this, &TLabelRunDriver::NeedData);
    report_->SetDataSet(nullptr);
    // For example, start 3: the first two calls leave skip_ at 2 and then 1, which gives blank
    // labels. The third call reaches 0 and gives the first record.
    skip_ = std::max(start, 1);
    installed_ = true;
}

TLabelRunDriver::~TLabelRunDriver()
{
    if (!installed_)
        return;
    report_->OnNeedData = needData_;
    // A data set is closed only if NeedData opened it.
    if (opened_)
        dataSet_->Close();
    report_->SetDataSet(dataSet_);
    if (ownChild_)
        ownChild_->SetParentBand(detail_);
    blank_->Free();
    SetBandLength(detail_, detailHeight_);
}

void TLabelRunDriver::NeedData(TObject*, bool& moreData)
{
    // With copies 2, record 1 prints at copy 1 and copy 2. The next call makes copy_ 3, which
    // moves to record 2 and resets copy_.
    --skip_;
    moreData = true;
    if (skip_ > 0)
        return;  // a blank label: the detail has no height, the blank band fills it
    if (skip_ == 0) {
        // The heights swap back: the detail band is full height again and the blank band has none.
        SetBandLength(detail_, detailHeight_);
        SetBandLength(blank_, 0);
        if (dataSet_ && !dataSet_->Active()) {
            // As the report opens its own data set, and closes it after.
            dataSet_->Open();
            opened_ = true;
        }
        if (dataSet_)
            dataSet_->First();
        copy_ = 1;
    } else if (++copy_ > copies_) {
        if (dataSet_)
            dataSet_->Next();
        copy_ = 1;
    }
    // Without a data set, the run ends after the blank labels and the one label of the call that
    // reaches 0.
    moreData = dataSet_ && !dataSet_->Eof();
}

}  // namespace lum
