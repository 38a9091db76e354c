/*
 * Reads and writes picture files for every graphic kind, and picks the graphic class from a file's
 * leading bytes or from its extension. It also implements TPicture, which owns at most one graphic
 * at a time. In reports the picture is stored as a length-prefixed class name followed by the
 * graphic's own data, and data that cannot be read is kept byte for byte so saving writes it back.
 * Each change of graphic goes through Adopt, which clears the kept data, routes the graphic's
 * OnChange to the picture and fires the picture's change event.
 */
#include "framework/graphics/graphic.h"

#include "framework/core/atomic_file.h"
#include "framework/core/filer.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/wmf.h"

#include <QFile>
#include <QFileInfo>

namespace lum {

LUM_REGISTER(TGraphic)
LUM_REGISTER(TPicture)

namespace {

// A file of any picture kind is at most this large; bigger ones are refused
// before they are read.
constexpr qint64 kMaxPictureFile = qint64(1) << 30;

// Throws EFOpenError when the file cannot be opened. It throws EInvalidGraphic when the file's
// size exceeds 1 << 30 bytes, checked before anything is read.
QByteArray ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    if (f.size() > kMaxPictureFile)
        throw EInvalidGraphic(QStringLiteral("Picture file \"%1\" is too large").arg(path));
    return f.readAll();
}

void WriteWhole(const QString& path, const QByteArray& bytes)
{
    WriteFileAtomically(path, bytes);
}

}  // namespace

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const QString& path)
{
    LoadFromBytes(ReadWhole(path));
}

void TGraphic::SaveToFile(const QString& path) const
{
    WriteWhole(path, SaveToBytes());
}

std::unique_ptr<TGraphic> GraphicFromBytes(const QByteArray& bytes)
{
    // Signatures are tried in this order and the first match wins; BMP and PNG both become a
    // TBitmap.
    if (bytes.startsWith("BM") || bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return std::make_unique<TBitmap>();
    if (bytes.startsWith("\xFF\xD8"))
        return std::make_unique<TJPEGImage>();
    // The "GIF8" prefix covers both GIF87a and GIF89a.
    if (bytes.startsWith("GIF8"))
        return std::make_unique<TGIFImage>();
    if (emf::HasEmfSignature(bytes) || IsWmf(bytes))
        return std::make_unique<TMetafile>();
    if (IsIcon(bytes))
        return std::make_unique<TIcon>();
    return nullptr;
}

std::unique_ptr<TGraphic> GraphicForExtension(const QString& extension)
{
    // Lowering the extension first makes "PNG" and "png" pick the same class.
    const QString e = extension.toLower();
    if (e == QLatin1String("bmp") || e == QLatin1String("png") || e == QLatin1String("dib"))
        return std::make_unique<TBitmap>();
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("jpe"))
        return std::make_unique<TJPEGImage>();
    if (e == QLatin1String("emf") || e == QLatin1String("wmf")) {
        auto m = std::make_unique<TMetafile>();
        m->SetEnhanced(e == QLatin1String("emf"));
        return m;
    }
    if (e == QLatin1String("ico"))
        return std::make_unique<TIcon>();
    if (e == QLatin1String("gif"))
        return std::make_unique<TGIFImage>();
    return nullptr;
}

// ---- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::GraphicChanged(TObject*)
{
    Changed();
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic)
{
    // A picture holding a graphic never also carries kept unreadable bytes.
    unreadable_.clear();
    unreadableReason_.clear();
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    if (!graphic) {
        Adopt(nullptr);
        return;
    }
    // Makes a fresh object of the source's exact class through its metaclass and fills it by
    // Assign, so the picture never owns the caller's object.
    std::unique_ptr<TGraphic> copy(static_cast<TGraphic*>(graphic->ClassType()->Create()));
    copy->Assign(graphic);
    Adopt(std::move(copy));
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    Adopt(std::move(graphic));
}

TBitmap* TPicture::Bitmap()
{
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get()))
        return b;
    // Any graphic that is not a bitmap is discarded here and replaced by an empty bitmap, which
    // fires a change.
    Adopt(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::LoadFromFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix();
    std::unique_ptr<TGraphic> g = GraphicForExtension(ext);
    if (!g)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
    // The enhanced flag is set again after loading, so the extension decides it even if
    // LoadFromBytes changed it.
    const bool wmf = ext.compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
    // If loading throws, g is dropped and the current graphic stays.
    g->LoadFromBytes(ReadWhole(path));
    if (auto* m = dynamic_cast<TMetafile*>(g.get()))
        m->SetEnhanced(!wmf);
    Adopt(std::move(g));
}

void TPicture::SaveToFile(const QString& path) const
{
    if (graphic_)
        graphic_->SaveToFile(path);
}

void TPicture::LoadFromBytes(const QByteArray& bytes)
{
    std::unique_ptr<TGraphic> g = GraphicFromBytes(bytes);
    if (!g)
        throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
    g->LoadFromBytes(bytes);
    Adopt(std::move(g));
}

// Layout: one byte holding the name length, the Latin-1 class name cut to 255 bytes, then
// WriteData. For example, a TBitmap gives the byte 7, then "TBitmap", then its data. With no
// graphic, the kept unreadable bytes are returned, which may be empty.
QByteArray TPicture::StoredData() const
{
    if (!graphic_)
        return unreadable_;
    const QByteArray name = graphic_->ClassName().toLatin1().left(255);
    QByteArray out;
    out.append(static_cast<char>(name.size()));
    out.append(name);
    out.append(graphic_->WriteData());
    return out;
}

void TPicture::SetStoredData(const QByteArray& data)
{
    std::unique_ptr<TGraphic> g;
    QString reason;
    try {
        if (data.isEmpty())
            throw EInvalidGraphic(QStringLiteral("Empty picture data"));
        // The length byte is read unsigned, 0..255. A length of 7 in 5 bytes of data fails because
        // 7 + 1 > 5.
        const int length = static_cast<uint8_t>(data[0]);
        if (length == 0 || length + 1 > data.size())
            throw EInvalidGraphic(QStringLiteral("Invalid picture data"));
        const QString className = QString::fromLatin1(data.mid(1, length));
        const TMetaClass* meta = GetClass(className);
        if (!meta) {
            // Kinds are known by name even before anyone registered them.
            for (const TMetaClass* known : {TBitmap::StaticClass(), TJPEGImage::StaticClass(),
                                            TMetafile::StaticClass(), TIcon::StaticClass(),
                                            TGIFImage::StaticClass()}) {
                if (className.compare(known->ClassName(), Qt::CaseInsensitive) == 0)
                    meta = known;
            }
        }
        // Only a creatable descendant of TGraphic is accepted, whether it was found by
        // registration or by the fallback.
        if (!meta || !meta->InheritsFrom(TGraphic::StaticClass()) || !meta->CanCreate())
            throw EInvalidGraphic(QStringLiteral("Unknown picture class %1").arg(className));
        g.reset(static_cast<TGraphic*>(meta->Create()));
        g->ReadData(data.mid(1 + length));
    } catch (const Exception& e) {
        // Corrupt picture data in a report gives an empty picture; the data
        // stays, so saving the report does not lose it.
        g.reset();
        reason = e.Message();
    }
    // Adopt clears the kept bytes, so they must be stored after it.
    Adopt(std::move(g));
    // Empty data also throws, but nothing is kept, so an empty property reads as a plain empty
    // picture.
    if (!reason.isEmpty() && !data.isEmpty()) {
        unreadable_ = data;
        unreadableReason_ = reason;
    }
}

void TPicture::Assign(const TPersistent* source)
{
    if (!source) {
        // The cast selects the raw-pointer overload; a bare nullptr would match both SetGraphic
        // overloads.
        SetGraphic(static_cast<const TGraphic*>(nullptr));
        return;
    }
    if (const auto* p = dynamic_cast<const TPicture*>(source)) {
        SetGraphic(p->Graphic());
        // SetGraphic has cleared this picture's kept bytes, so a source holding only unreadable
        // data passes its bytes and reason on here.
        if (!p->Graphic()) {
            unreadable_ = p->unreadable_;
            unreadableReason_ = p->unreadableReason_;
        }
        return;
    }
    if (const auto* g = dynamic_cast<const TGraphic*>(source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer)
{
    // The property is written only when there is a non-empty graphic or kept unreadable data.
    // Reading reports undecodable data to the filer instead of failing the load.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this, &filer](const QByteArray& data) {
            SetStoredData(data);
            if (!unreadableReason_.isEmpty())
                filer.NoteKeptUnread(QStringLiteral("picture cannot be decoded (%1); it prints empty and is kept as stored")
                                         .arg(unreadableReason_));
        },
        [this]() { return StoredData(); }, (graphic_ != nullptr && !graphic_->Empty()) || !unreadable_.isEmpty());
}

}  // namespace lum
