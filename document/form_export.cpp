#include "document/form_export.h"

#include "document/data_module.h"
#include "document/file_backup.h"
#include "document/report_file.h"
#include "framework/core/atomic_file.h"
#include "framework/core/component.h"
#include "framework/core/cp1252.h"
#include "framework/core/date_time.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/format/date_time_format.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/resource_form.h"
#include "framework/system/paths.h"

#include <QStringList>

#include <memory>

namespace lum {

namespace {

// A form file stores the class name behind one length byte.
constexpr int kMaxClassName = 255;
constexpr int kMaxNamingAttempts = 100000;

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

int32_t DesignPlace(int left, int top)
{
    return static_cast<int32_t>((static_cast<uint32_t>(top) << 16) | static_cast<uint16_t>(left));
}

void GiveName(TComponent* component, int& counter)
{
    const QString stem = component->ClassName().mid(1);
    for (int attempt = 0; attempt < kMaxNamingAttempts; ++attempt) {
        try {
            component->SetName(stem + QString::number(counter));
            return;
        } catch (const EComponentError&) {
            ++counter;
        }
    }
    throw EFormExportError(QStringLiteral("No free name for a component of class %1").arg(component->ClassName()));
}

QStringList UnitLines(const TComponent* form, const QString& unitName, bool useLoaderForm)
{
    const QString stamp = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), Now());
    const QString rule(70, QLatin1Char('/'));
    QStringList lines{rule,
                      QStringLiteral("//"),
                      QStringLiteral("//  Made by QReport Lumeno on %1.").arg(stamp),
                      QStringLiteral("//"),
                      QStringLiteral("//  The form file of the same name holds the form; do not edit the"),
                      QStringLiteral("//  form file by hand: change the report in QReport Lumeno and"),
                      QStringLiteral("//  export it again."),
                      QStringLiteral("//"),
                      rule};
    lines << QStringLiteral("unit %1;").arg(unitName) << QString() << QStringLiteral("interface") << QString()
          << QStringLiteral("uses")
          << QStringLiteral("  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,")
          << QStringLiteral("  Header, LumComps, LumBar2, QrRLabel, // extra QReport Lumeno controls ");
    if (useLoaderForm)
        lines << QStringLiteral(" LumLoader, // Use the LumLoader form for extra functionality ");
    lines << QStringLiteral("  Db, DBTables, Qrctrls, QRpt, ExtCtrls;") << QString() << QStringLiteral("type");
    lines << QString::fromLatin1(useLoaderForm ? "  T%1 = class(TfrmLumLoader)" : "  T%1 = class(TForm)")
                 .arg(form->Name());
    for (const TComponent* c : form->ComponentList())
        lines << QStringLiteral("    %1 : %2;").arg(c->Name(), c->ClassName());
    lines << QStringLiteral("  private") << QStringLiteral("    { Private declarations }") << QStringLiteral("  public")
          << QStringLiteral("    { Public declarations }") << QStringLiteral("  end;") << QString()
          << QStringLiteral("  var") << QStringLiteral("    %1 : T%1;").arg(form->Name()) << QString()
          << QStringLiteral("implementation") << QString() << QStringLiteral("{$R *.DFM}") << QString()
          << QStringLiteral("end.");
    return lines;
}

std::function<void()> ExportForm(TComponent* form, const QString& fileName, TStream& stream)
{
    const TFormExportNames names = FormExportNames(fileName);
    CheckFormExportNames(names);
    if (form->Name().isEmpty())
        throw EFormExportError(QStringLiteral("The form has no name: %1 cannot be written").arg(fileName));
    const bool renamed = MakeFormNamesUsable(form);
    // The unit waits beside its name until the form file is in place; it
    // goes again when the form file fails.
    auto unit = std::make_shared<TAtomicFile>(names.unitFile, WithBackup());
    unit->Write(FormUnitText(form, names.unitName, (form->Tag() & kTagLoaderForm) != 0));
    TMemoryStream component;
    TComponentWriter().WriteRootComponent(component, form);
    TMemoryStream resource;
    WriteComponentResource(resource, QLatin1Char('T') + form->Name(), component.Bytes());
    resource.SetPosition(0);
    WriteFormResource(resource, stream, form->Name());
    // A unit that cannot be written fails the save before the form file moves.
    unit->Prepare();
    if (renamed)
        SetChangedMark(form, true);
    return [unit] { unit->Commit(); };
}

}  // namespace

QString MakeIdentifier(const QString& text)
{
    QString id = text;
    for (QChar& c : id)
        if (!IsAsciiLetterOrDigit(c) && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    if (!id.isEmpty() && id[0].isDigit())
        id.prepend(QLatin1Char('_'));
    if (!id.isEmpty())
        id[0] = id[0].toUpper();
    return id;
}

TFormExportNames FormExportNames(const QString& fileName)
{
    QString base = ExtractFileName(fileName);
    if (const qsizetype dot = base.indexOf(QLatin1Char('.')); dot >= 0)
        base.truncate(dot);
    TFormExportNames names;
    names.unitName = MakeIdentifier(base);
    names.formName = QStringLiteral("frm") + names.unitName;
    // A name without folder stays relative rather than landing in the root.
    names.formFile = ExtractFilePath(fileName) + names.unitName + QStringLiteral(".DFM");
    names.unitFile = ChangeFileExt(names.formFile, QStringLiteral(".PAS"));
    return names;
}

void CheckFormExportNames(const TFormExportNames& names)
{
    if (names.unitName.isEmpty())
        throw EFormExportError(QStringLiteral("A form file needs a name before its extension"));
    if (names.formName.size() + 1 > kMaxClassName)
        throw EFormExportError(
            QStringLiteral("The name %1 is too long for a form file: its form class may have at most %2 characters")
                .arg(names.unitName)
                .arg(kMaxClassName));
}

bool MakeFormNamesUsable(TComponent* form)
{
    QStringList before;
    for (const TComponent* c : form->ComponentList())
        before << c->Name();
    int counter = 0;
    int top = 1;
    // A rename may reorder nothing, but a copy keeps the walk safe.
    const std::vector<TComponent*> components = form->ComponentList();
    for (TComponent* c : components)
        if (c->Name().isEmpty())
            GiveName(c, counter);
    for (TComponent* c : components) {
        auto* source = dynamic_cast<TDataSource*>(c);
        if (!source)
            continue;
        source->SetDesignInfo(DesignPlace(40, top));
        if (TDataSet* dataSet = source->DataSet()) {
            // A data set of a data module keeps its place there.
            if (dataSet->Owner() == form)
                dataSet->SetDesignInfo(DesignPlace(120, top));
            try {
                source->SetName(QStringLiteral("ds") + dataSet->Name());
            } catch (const Exception&) {
                // Taken or refused: the data source keeps its name.
            }
        }
        top += 50;
    }
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->Name() != before[static_cast<qsizetype>(i)])
            return true;
    return false;
}

QByteArray FormUnitText(const TComponent* form, const QString& unitName, bool useLoaderForm)
{
    QByteArray text;
    for (const QString& line : UnitLines(form, unitName, useLoaderForm))
        text += EncodeCp1252(line) + "\r\n";
    return text;
}

void WriteFormUnit(const QString& fileName, TComponent* form, bool useLoaderForm)
{
    const bool renamed = MakeFormNamesUsable(form);
    SaveFileAtomically(fileName, FormUnitText(form, FormExportNames(fileName).unitName, useLoaderForm));
    if (renamed)
        SetChangedMark(form, true);
}

void WriteFormResource(TStream& source, TStream& target, const QString& formName)
{
    const QByteArray newClass = EncodeCp1252(QLatin1Char('T') + formName);
    if (newClass.size() > kMaxClassName)
        throw EFormExportError(QStringLiteral("The form class T%1 is too long for a form file").arg(formName));
    const QByteArray bytes = source.ReadBytes(source.Size() - source.Position());
    // 0xFF, type, the name "T" + form name with its zero, flags, size.
    const qsizetype sizeAt = formName.size() + 7;
    const qsizetype dataAt = sizeAt + 4;
    if (bytes.size() < dataAt + 5 || bytes.mid(dataAt, 4) != "TPF0")
        throw EFormExportError(QStringLiteral("The form stream has no TPF0 signature"));
    const auto oldClassLength = static_cast<uint8_t>(bytes[dataAt + 4]);
    const qsizetype restAt = dataAt + 5 + oldClassLength;
    if (bytes.size() < restAt)
        throw EFormExportError(QStringLiteral("The form stream ends inside its class name"));
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    const uint32_t oldSize =
        byteAt(sizeAt) | byteAt(sizeAt + 1) << 8 | byteAt(sizeAt + 2) << 16 | byteAt(sizeAt + 3) << 24;
    const uint32_t newSize = oldSize + static_cast<uint32_t>(newClass.size()) - oldClassLength;
    QByteArray out = bytes.left(sizeAt);
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((newSize >> shift) & 0xFF));
    out.append("TPF0");
    out.append(static_cast<char>(newClass.size()));
    out.append(newClass);
    out.append(bytes.mid(restAt));
    target.WriteBytes(out);
}

void InstallFormExport() { FormExportHook = &ExportForm; }

void UninstallFormExport() { FormExportHook = nullptr; }

}  // namespace lum
