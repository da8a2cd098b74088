/*
 * Turns a picture into the data of an image XObject and writes it into a document. encodedImage
 * builds a key from the pixels and options and looks it up in a cache shared by the process; on a
 * miss it encodes the picture as JPEG or as Paeth-filtered, deflated samples.
 * DocumentImages::place then writes the result, its soft mask first, and remembers it so that the
 * same encoding is not written twice. The cache is used only under its mutex, while encoding runs
 * outside it.
 */
#include "engine/output/pdf/pdfimages.h"

#include "engine/output/pdf/pdfdeflate.h"
#include "engine/output/pdf/pdfobjectwriter.h"
#include "engine/output/pdf/pdfsyntax.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <mutex>

namespace ordexa::engine::pdf {

namespace {

QImage flattenedOnWhite(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so the white has to be there before the picture
    // is blended over it.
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

// Compares the size the JPEG itself states with the picture's, because the dictionary's width and
// height come from the picture.
bool jpegMatches(const QByteArray& jpeg, const QSize& size) {
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    return reader.canRead() && reader.size() == size;
}

// Returns entries without the enclosing brackets, so callers can append more; the object writer
// adds the brackets and /Length.
QByteArray imageDictionary(const QSize& size, const char* colorSpace, bool smoothed) {
    QByteArray dictionary = "/Type/XObject/Subtype/Image/Width ";
    appendInteger(dictionary, size.width());
    dictionary.append("/Height ");
    appendInteger(dictionary, size.height());
    dictionary.append("/ColorSpace/");
    dictionary.append(colorSpace);
    // Pictures are drawn smoothed when scaled, as they were before, except in archives, whose
    // standard leaves the drawing to the reader.
    dictionary.append(smoothed ? "/BitsPerComponent 8/Interpolate true" : "/BitsPerComponent 8");
    return dictionary;
}

std::shared_ptr<const EncodedImage> jpegImage(const ImageItem& item, const PdfOptions& options) {
    const QImage flat = flattenedOnWhite(item.image);
    // The picture's own JPEG bytes pass through only at full quality; a lower setting encodes the
    // flattened pixels anew.
    const bool keepOwnBytes =
        options.jpegQuality >= 100 && !item.jpegData.isEmpty() && jpegMatches(item.jpegData, flat.size());
    QByteArray jpeg = keepOwnBytes ? item.jpegData : encodeJpeg(flat, qBound(1, options.jpegQuality, 100));
    if (jpeg.isEmpty())
        return nullptr;
    auto image = std::make_shared<EncodedImage>();
    image->width = flat.width();
    image->height = flat.height();
    // Qt writes colour JPEGs; a grey source is written as colour too.
    image->dictionary = imageDictionary(flat.size(), "DeviceRGB", !options.archival) + "/Filter/DCTDecode";
    // The dictionary already names its filter, so deflated stays false; otherwise the writer would
    // add a second /Filter.
    image->data = std::move(jpeg);
    return image;
}

// Rows of samples (`channels` bytes a pixel) with PNG's Paeth filter before each: a picture's
// gradients and flat areas become runs of small numbers that compress far better (a logo to about
// half). The filter is undone by the stream's predictor.
QByteArray paethFiltered(const QByteArray& samples, int width, int height, int channels) {
    const qsizetype stride = qsizetype(width) * channels;
    // Each row takes one byte more than its samples, for the filter type: 2 pixels of 3 channels
    // make 7 bytes.
    QByteArray out(height * (stride + 1), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(samples.constData());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = in + y * stride;
        const unsigned char* above = y > 0 ? row - stride : nullptr;
        *to++ = 4;
        for (qsizetype i = 0; i < stride; ++i) {
            // The neighbours are the same channel's samples to the left, above and above left;
            // those outside the picture count as 0.
            const int a = i >= channels ? row[i - channels] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= channels ? above[i - channels] : 0;
            const int p = a + b - c;
            const int pa = qAbs(p - a), pb = qAbs(p - b), pc = qAbs(p - c);
            // With a = 100, b = 110, c = 100, p is 110 and b is nearest, so a sample of 112 is
            // stored as 2. Ties go to a, then b, as the reader decides them too. Differences wrap
            // modulo 256: 5 predicted as 10 is stored as 251.
            const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            *to++ = static_cast<unsigned char>(row[i] - predicted);
        }
    }
    return out;
}

std::shared_ptr<EncodedImage> filteredImage(const QByteArray& samples, const QSize& size, int channels,
                                            bool smoothed) {
    auto image = std::make_shared<EncodedImage>();
    image->width = size.width();
    image->height = size.height();
    // Colors and Columns must match the filtered rows, since the reader finds the left and upper
    // neighbours from them.
    image->dictionary = imageDictionary(size, channels == 3 ? "DeviceRGB" : "DeviceGray", smoothed) +
                        "/DecodeParms<</Predictor 15/Colors " + QByteArray::number(channels) +
                        "/BitsPerComponent 8/Columns " + QByteArray::number(size.width()) + ">>";
    image->data = deflate(paethFiltered(samples, size.width(), size.height(), channels));
    image->deflated = true;
    return image;
}

// The pixels without loss, and the transparency, where any pixel has some, as a soft mask; in an
// archive the picture flattened on white.
std::shared_ptr<const EncodedImage> losslessImage(const QImage& picture, const PdfOptions& options) {
    const QImage source = options.archival ? flattenedOnWhite(picture) : picture;
    const bool alpha = source.hasAlphaChannel();
    // Both formats hold one QRgb per pixel, as the loop below reads them. ARGB32 is not
    // premultiplied, so the colours keep full strength and the soft mask alone applies the
    // opacity.
    const QImage pixels = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = pixels.width();
    QByteArray rgb(qsizetype(width) * pixels.height() * 3, Qt::Uninitialized);
    QByteArray opacity(alpha ? qsizetype(width) * pixels.height() : 0, Qt::Uninitialized);
    bool translucent = false;
    char* out = rgb.data();
    char* mask = opacity.data();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            *out++ = char(qRed(pixel));
            *out++ = char(qGreen(pixel));
            *out++ = char(qBlue(pixel));
            if (alpha) {
                *mask++ = char(qAlpha(pixel));
                // A picture whose format has an alpha channel but whose pixels are all 255 gets no
                // mask.
                translucent = translucent || qAlpha(pixel) != 255;
            }
        }
    }
    std::shared_ptr<EncodedImage> image = filteredImage(rgb, pixels.size(), 3, !options.archival);
    if (translucent)
        image->mask = filteredImage(opacity, pixels.size(), 1, !options.archival);
    return image;
}

// What makes two pictures encode the same: their pixels (or JPEG bytes) and the options that
// matter for them.
struct Key {
    size_t hash = 0;
    QImage image;
    QByteArray jpeg;
    int quality = 0; // 0 for lossless
    bool archival = false;

    // The hash rejects most unequal keys before the pixels are compared; the full comparison keeps
    // two pictures with colliding hashes apart.
    bool operator==(const Key& other) const {
        return hash == other.hash && quality == other.quality && archival == other.archival &&
               jpeg == other.jpeg && image == other.image;
    }
};

size_t qHash(const Key& key, size_t seed = 0) {
    return key.hash ^ seed;
}

Key keyOf(const ImageItem& item, const PdfOptions& options) {
    Key key;
    key.image = item.image;
    // JPEG qualities are clamped to 1 to 100, so a requested 0 becomes 1 and cannot be mistaken
    // for lossless.
    key.quality =
        options.imageFormat == PdfOptions::ImageFormat::Jpeg ? qBound(1, options.jpegQuality, 100) : 0;
    key.archival = options.archival;
    // The picture's own bytes only count where they may be kept.
    if (key.quality == 100)
        key.jpeg = item.jpegData;
    size_t hash = qHashBits(item.image.constBits(), size_t(item.image.sizeInBytes()));
    // The size and format count as well: 2 x 8 and 4 x 4 pixels of 32 bits can have the same 64
    // bytes.
    hash = qHashMulti(hash, item.image.width(), item.image.height(), int(item.image.format()), key.quality,
                      key.archival, key.jpeg);
    key.hash = hash;
    return key;
}

struct Cache {
    std::mutex mutex;
    // Up to 64 MB of encoded pictures, the least recently used going first.
    QCache<Key, std::shared_ptr<const EncodedImage>> images{64 * 1024};
};

// In KB, the picture the key holds as well as its encoded form.
int costOf(const Key& key, const EncodedImage& image) {
    const qsizetype bytes = key.image.sizeInBytes() + key.jpeg.size() + image.data.size() +
                            (image.mask ? image.mask->data.size() : 0);
    // The cost is capped at the cache's whole capacity because QCache drops an object at once when
    // it costs more. 3,000,000 bytes cost 2930.
    return int(qMin<qsizetype>(bytes / 1024 + 1, 64 * 1024));
}

} // namespace

std::shared_ptr<const EncodedImage> encodedImage(const ImageItem& item, const PdfOptions& options) {
    if (item.image.isNull())
        return nullptr;
    static auto* cache = new Cache;
    const Key key = keyOf(item, options);
    {
        // Even a look-up needs the lock, as it changes the order of last use. The shared pointer
        // is copied before the lock is released, so a later eviction cannot free the result.
        std::lock_guard lock(cache->mutex);
        if (auto* found = cache->images.object(key))
            return *found;
    }
    // Two threads may encode the same picture at once; the later insert replaces the earlier
    // entry, and both results stay valid for their holders.
    std::shared_ptr<const EncodedImage> image =
        key.quality > 0 ? jpegImage(item, options) : losslessImage(item.image, options);
    // A failure is not cached, so the next call tries again.
    if (!image)
        return nullptr;
    std::lock_guard lock(cache->mutex);
    cache->images.insert(key, new std::shared_ptr<const EncodedImage>(image), costOf(key, *image));
    return image;
}

DocumentImages::Placed DocumentImages::place(const ImageItem& item) {
    const std::shared_ptr<const EncodedImage> image = encodedImage(item, m_options);
    if (!image)
        return {};
    // Compares pointers, not pixels. m_written shares ownership of each encoding, so an address
    // cannot be reused for another picture while the document is being written.
    for (const auto& [written, placed] : m_written)
        if (written == image)
            return placed;
    // Works on a copy: the encoding is shared between documents, while the mask's object number
    // belongs to this one.
    QByteArray dictionary = image->dictionary;
    if (image->mask) {
        const int mask =
            m_writer.writeStream(image->mask->dictionary, image->mask->data, image->mask->deflated);
        dictionary.append("/SMask ");
        appendReference(dictionary, mask);
    }
    Placed placed;
    placed.object = m_writer.writeStream(dictionary, image->data, image->deflated);
    // Names count from the pictures already written: the first is I1, the second I2.
    placed.resource = "I" + QByteArray::number(qsizetype(m_written.size()) + 1);
    m_written.emplace_back(image, placed);
    return placed;
}

} // namespace ordexa::engine::pdf
