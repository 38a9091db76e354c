/*
 * Runs libjpeg decoding and encoding behind setjmp and longjmp. Failures become exceptions only
 * after the C library's frames have been left and its state destroyed. TJPEGImage treats the
 * compressed bytes as the picture. It decodes them lazily into decoded_, which holds a pixel
 * ticket from the picture budget while the pixels are kept. Compress re-encodes pixels and drops
 * the cache. The stored form is a length-prefixed copy of the bytes.
 */
#include "framework/graphics/jpeg_image.h"

#include "framework/graphics/bitmap.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/picture_budget.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <jpeglib.h>

namespace lum {

LUM_REGISTER(TJPEGImage)

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the call that started the work, which then throws.
struct TJpegError {
    // mgr must come first: libjpeg is handed &mgr, and the handlers cast info->err back to the
    // whole struct to reach jump and message.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Fills message before jumping back to the setjmp in DecodeRaw or EncodeRaw, which then reports
// failure.
void OnJpegError(j_common_ptr info)
{
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings and trace messages are discarded.
void OnJpegMessage(j_common_ptr, int) {}

// Between steps of a decode: a file of endless scans ends, and so does a
// decode the run cancelled.
void OnJpegProgress(j_common_ptr info)
{
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    bool stop = false;
    if (decompress->input_scan_number > kMaxJpegScans) {
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        stop = true;
    } else {
        // An exception must not travel through libjpeg's C frames, so one thrown by
        // DecodeCancelled is treated as a request to stop.
        try {
            stop = DecodeCancelled();
        } catch (...) {
            stop = true;
        }
        if (stop)
            std::snprintf(err->message, sizeof err->message, "decoding cancelled");
    }
    if (stop)
        std::longjmp(err->jump, 1);
}

// The pixels are paid for once the header tells their number, before they
// are allocated; a refusal is kept to be raised outside libjpeg.
struct TAdmission {
    TPixelTicket ticket;
    std::exception_ptr refused;
};

// Catches whatever ChargePicturePixels throws and keeps it, so DecodeJpeg can rethrow it once
// libjpeg has been destroyed.
bool Admit(int width, int height, TAdmission* admission)
{
    try {
        admission->ticket = ChargePicturePixels(width, height, QStringLiteral("JPEG"));
        return true;
    } catch (...) {
        admission->refused = std::current_exception();
        return false;
    }
}

// Kept free of C++ objects with destructors, since a longjmp may leave it.
bool DecodeRaw(const unsigned char* data, unsigned long size, TJpegError* err, jpeg_decompress_struct* info,
               jpeg_progress_mgr* progress, TAdmission* admission, unsigned char** pixels, int* width, int* height)
{
    info->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = OnJpegError;
    err->mgr.emit_message = OnJpegMessage;
    err->message[0] = 0;
    // setjmp returns nonzero only when a handler longjmps here. The decompressor is then destroyed
    // and failure is returned.
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    progress->progress_monitor = OnJpegProgress;
    info->progress = progress;
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    // RGB output gives three bytes per pixel, which the stride below relies on.
    info->out_color_space = JCS_RGB;
    // Checked after the header and before any pixel memory is allocated. The area is computed in
    // 64 bits, so even 65535 by 65535 is compared without overflow; a zero dimension is refused as
    // well.
    if (static_cast<int64_t>(info->image_width) * info->image_height > kMaxBitmapPixels ||
        info->image_width == 0 || info->image_height == 0) {
        std::snprintf(err->message, sizeof err->message, "image too large");
        jpeg_destroy_decompress(info);
        return false;
    }
    if (!Admit(static_cast<int>(info->image_width), static_cast<int>(info->image_height), admission)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);
    *width = static_cast<int>(info->output_width);
    *height = static_cast<int>(info->output_height);
    const size_t stride = static_cast<size_t>(*width) * 3;
    *pixels = static_cast<unsigned char*>(std::malloc(stride * *height));
    if (!*pixels) {
        jpeg_destroy_decompress(info);
        return false;
    }
    // Decodes one row at a time straight into its place in the buffer, using output_scanline as
    // the row index.
    while (info->output_scanline < info->output_height) {
        unsigned char* row = *pixels + stride * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

bool EncodeRaw(const unsigned char* rgb, int width, int height, int quality, bool progressive, bool gray,
               TJpegError* err, jpeg_compress_struct* info, unsigned char** out, unsigned long* outSize)
{
    info->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = OnJpegError;
    err->mgr.emit_message = OnJpegMessage;
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    // jpeg_mem_dest allocates and grows *out itself; EncodeJpeg frees it.
    jpeg_mem_dest(info, out, outSize);
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // in_color_space must already be set here, because jpeg_set_defaults chooses the output colour
    // space from it; the grayscale option then overrides that choice.
    jpeg_set_defaults(info);
    if (gray)
        jpeg_set_colorspace(info, JCS_GRAYSCALE);
    jpeg_set_quality(info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(info);
    jpeg_start_compress(info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (info->next_scanline < info->image_height) {
        auto* row = const_cast<unsigned char*>(rgb + stride * info->next_scanline);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& bytes, TPixelTicket* ticket)
{
    // Fewer than four bytes are refused before libjpeg is involved.
    if (bytes.size() < 4)
        throw EInvalidGraphic(QStringLiteral("Invalid JPEG image: too short"));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    TJpegError err{};
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};
    TAdmission admission;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    const bool ok = DecodeRaw(data, size, &err, &info, &progress, &admission, &pixels, &width, &height);
    if (!ok) {
        std::free(pixels);
        // A budget refusal is rethrown as its own exception rather than being reported as bad
        // data.
        if (admission.refused)
            std::rethrow_exception(admission.refused);
        throw EInvalidGraphic(QStringLiteral("Invalid JPEG image: %1").arg(QString::fromLocal8Bit(err.message)));
    }
    // Each packed three-byte pixel is widened into one RGB32 value.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        std::free(pixels);
        throw EInvalidGraphic(QStringLiteral("Invalid JPEG image: out of memory"));
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = pixels + static_cast<size_t>(width) * 3 * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(in[x * 3], in[x * 3 + 1], in[x * 3 + 2]);
    }
    std::free(pixels);
    // The charge is handed over only on success.
    if (ticket)
        *ticket = std::move(admission.ticket);
    return image;
}

QByteArray EncodeJpeg(const QImage& image, int quality, bool progressive, bool grayscale)
{
    if (image.isNull())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot compress an empty image"));
    // Qt pads scanlines to four bytes, so the rows are copied tightly into packed. For example, a
    // 5-pixel-wide row takes 15 bytes there instead of 16, which matches EncodeRaw's stride of
    // width * 3.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray packed(static_cast<qsizetype>(rgb.width()) * 3 * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, packed.data() + static_cast<qsizetype>(rgb.width()) * 3 * y);
    TJpegError err{};
    jpeg_compress_struct info{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = EncodeRaw(reinterpret_cast<const unsigned char*>(packed.constData()), rgb.width(), rgb.height(),
                              std::clamp(quality, 1, 100), progressive, grayscale, &err, &info, &out, &outSize);
    QByteArray result;
    // The result is copied before out is freed, and out is freed on both the success and the
    // failure path.
    if (ok && out)
        result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    std::free(out);
    if (!ok)
        throw EInvalidGraphicOperation(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(err.message)));
    return result;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& r) const
{
    if (Empty())
        return;
    QImage image;
    try {
        image = Image();
    } catch (const EInvalidGraphic&) {
        return;  // past the budget, or cancelled: the picture prints empty
    }
    canvas.StretchDIBits(r, image, smHalftone);
}

void TJPEGImage::LoadFromBytes(const QByteArray& bytes)
{
    TPixelTicket ticket;
    // Decodes before any field changes, so invalid bytes throw and leave the previous picture
    // intact. The decoded pixels are kept along with their ticket.
    QImage image = DecodeJpeg(bytes, &ticket);
    data_ = bytes;
    width_ = image.width();
    height_ = image.height();
    decoded_ = image;
    ticket_ = std::move(ticket);
    Changed();
}

void TJPEGImage::ReadData(const QByteArray& data)
{
    TByteReader r(data);
    // The stored form is a 4-byte length followed by that many JPEG bytes; bytes after them are
    // ignored. For example, a length of 100 in a 110-byte block loads bytes 4 to 103. A length of
    // zero clears the picture.
    const uint32_t size = r.U32();
    if (size > static_cast<uint32_t>(r.Remaining()))
        throw EInvalidGraphic(QStringLiteral("Stored JPEG image ends too early"));
    if (size == 0) {
        data_.clear();
        width_ = height_ = 0;
        decoded_ = QImage();
        ticket_.reset();
        Changed();
        return;
    }
    LoadFromBytes(data.mid(4, size));
}

QByteArray TJPEGImage::WriteData() const
{
    TByteWriter w;
    w.U32(static_cast<uint32_t>(data_.size()));
    w.Raw(data_);
    return w.Bytes();
}

void TJPEGImage::Compress(const QImage& image)
{
    // Encoding is lossy, so the cache and its ticket are dropped; the next Image() decodes the new
    // bytes instead of reusing the input.
    data_ = EncodeJpeg(image, quality_, progressive_, grayscale_);
    width_ = image.width();
    height_ = image.height();
    decoded_ = QImage();
    ticket_.reset();
    Changed();
}

QImage TJPEGImage::Image() const
{
    // Decodes lazily. If DecodeJpeg throws, decoded_ stays null and the next call tries again.
    if (decoded_.isNull() && !data_.isEmpty())
        decoded_ = DecodeJpeg(data_, &ticket_);
    return decoded_;
}

void TJPEGImage::Assign(const TPersistent* source)
{
    if (const auto* j = dynamic_cast<const TJPEGImage*>(source)) {
        data_ = j->data_;
        width_ = j->width_;
        height_ = j->height_;
        quality_ = j->quality_;
        progressive_ = j->progressive_;
        grayscale_ = j->grayscale_;
        decoded_ = j->decoded_;
        ticket_ = j->ticket_;
        Changed();
        return;
    }
    // A bitmap source is encoded with this picture's own quality, progressive and grayscale
    // options; an empty bitmap clears the picture.
    if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
        if (b->Empty()) {
            data_.clear();
            width_ = height_ = 0;
            decoded_ = QImage();
            ticket_.reset();
            Changed();
        } else {
            Compress(b->Image());
        }
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) const
{
    // The bitmap receives the decoded pixels as 24-bit; Image() can throw when the picture cannot
    // be decoded or is refused by the budget.
    if (auto* b = dynamic_cast<TBitmap*>(dest)) {
        b->SetImage(Image());
        b->SetPixelFormat(pf24bit);
        return;
    }
    TGraphic::AssignTo(dest);
}

}  // namespace lum
