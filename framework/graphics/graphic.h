// TGraphic, the base of every picture kind (bitmap, JPEG, GIF, icon, metafile),
// and TPicture, the holder that loads any of them and stores it in report
// files as the defined property "Data".
#pragma once

#include "framework/core/events.h"
#include "framework/core/exceptions.h"
#include "framework/core/persistent.h"
#include "framework/graphics/geometry.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace lum {

class TCanvas;

LUM_EXCEPTION(EInvalidGraphic, Exception);           // data that is not a picture of the kind
LUM_EXCEPTION(EInvalidGraphicOperation, Exception);  // an operation the picture cannot do

class TGraphic : public TPersistent {
    LUM_OBJECT(TGraphic, TPersistent)
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;
    // Draws the picture stretched over r.
    virtual void Draw(TCanvas& canvas, const TRect& r) const = 0;

    // The picture's file form; EInvalidGraphic when the bytes are not one.
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;
    virtual QByteArray SaveToBytes() const = 0;
    void LoadFromFile(const QString& path);  // EFOpenError, EInvalidGraphic
    void SaveToFile(const QString& path) const;  // replaced whole; EFCreateError / EWriteError
    // The form inside a stored picture; the default is the file form.
    virtual void ReadData(const QByteArray& data) { LoadFromBytes(data); }
    virtual QByteArray WriteData() const { return SaveToBytes(); }
    // The file extension the kind saves to, without a dot.
    virtual QString DefaultExtension() const = 0;

    TNotifyEvent OnChange;

protected:
    void Changed();
};

class TBitmap;

class TPicture : public TPersistent {
    LUM_OBJECT(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes a copy of graphic (none clears the picture).
    void SetGraphic(const TGraphic* graphic);
    // Takes graphic over.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The graphic as a bitmap; a picture of another kind is replaced by an empty bitmap.
    TBitmap* Bitmap();
    bool Empty() const { return !graphic_ || graphic_->Empty(); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // By extension (bmp, jpg, jpeg, png, gif, ico, emf, wmf), case ignored;
    // EInvalidGraphic for an unknown extension or bad data, EFOpenError when unreadable.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;
    // By the bytes' signature; EInvalidGraphic when no kind recognises them.
    void LoadFromBytes(const QByteArray& bytes);

    // The stored form: the graphic's class name as a short string, then its data.
    // Stored data that cannot be decoded gives an empty picture that keeps
    // the data as it was: StoredData gives it back until a graphic is set.
    QByteArray StoredData() const;
    void SetStoredData(const QByteArray& data);
    // Why the stored data could not be decoded; empty when it could.
    const QString& UnreadableReason() const { return unreadableReason_; }

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;

private:
    void GraphicChanged(TObject* sender);
    void Changed();
    void Adopt(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> graphic_;
    QByteArray unreadable_;
    QString unreadableReason_;
};

// A new graphic of the kind the bytes' signature names; nullptr when none does.
std::unique_ptr<TGraphic> GraphicFromBytes(const QByteArray& bytes);
// A new empty graphic for a file extension (without dot, case ignored); nullptr when unknown.
std::unique_ptr<TGraphic> GraphicForExtension(const QString& extension);

}  // namespace lum
