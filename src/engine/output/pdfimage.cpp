/*
 * Turns a report picture into a cairo surface in one of two forms. For Bmp the pixels are
 * converted to a 32-bit layout and copied as they are. For Jpeg they are first flattened on white,
 * and JPEG bytes, either the picture's own or newly encoded ones, are attached to the surface
 * beside the pixels.
 */
#include "engine/output/pdfimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstring>

namespace ordexa::engine {

namespace {

// Expects RGB32 or premultiplied ARGB32, because the copy takes four bytes per pixel; callers
// convert first.
cairo_surface_t* surfaceOf(const QImage& image) {
    // Both formats are native-endian 32-bit pixels, exactly as cairo lays them out.
    const bool alpha = image.format() == QImage::Format_ARGB32_Premultiplied;
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                          image.width(), image.height());
    // On failure cairo hands back an error surface, not null, and that too has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row, since the two images may pad their rows differently.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels + qsizetype(y) * stride, image.constScanLine(y), size_t(image.width()) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// JPEG has no alpha channel, so transparent parts must get a colour before encoding.
QImage flattenedOnWhite(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QByteArray encodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

// Attached bytes stand in for the surface's pixels, so their dimensions must agree.
bool jpegMatches(const QByteArray& jpeg, const QSize& size) {
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    return reader.canRead() && reader.size() == size;
}

void attachJpeg(cairo_surface_t* surface, const QByteArray& jpeg) {
    // Cairo keeps the pointer without copying, so the bytes live on the heap until it calls
    // release. If attaching fails release is not called, hence the delete below.
    auto* owned = new QByteArray(jpeg);
    const auto release = [](void* data) { delete static_cast<QByteArray*>(data); };
    if (cairo_surface_set_mime_data(
            surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(owned->constData()),
            static_cast<unsigned long>(owned->size()), release, owned) != CAIRO_STATUS_SUCCESS)
        delete owned;
}

} // namespace

cairo_surface_t* pdfImageSurface(const ImageItem& item, const PdfOptions& options) {
    if (item.image.isNull())
        return nullptr;
    if (options.imageFormat == PdfOptions::ImageFormat::Bmp) {
        const QImage::Format format =
            item.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        return surfaceOf(item.image.convertToFormat(format));
    }
    const QImage flat = flattenedOnWhite(item.image);
    const bool keepOwnBytes =
        options.jpegQuality >= 100 && !item.jpegData.isEmpty() && jpegMatches(item.jpegData, flat.size());
    // Quality is clamped, so 0 encodes as 1 and 250 as 100.
    const QByteArray jpeg =
        keepOwnBytes ? item.jpegData : encodeJpeg(flat, qBound(1, options.jpegQuality, 100));
    cairo_surface_t* surface = surfaceOf(flat);
    // When encoding failed the surface goes out with its pixels alone.
    if (surface && !jpeg.isEmpty())
        attachJpeg(surface, jpeg);
    return surface;
}

} // namespace ordexa::engine
