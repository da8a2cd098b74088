#include "engine/objects/decodedpictures.h"

#include <QCache>
#include <mutex>

namespace ordexa::engine {

namespace {

// Kilobytes of decoded pixels kept: a few dozen layouts' logos and backgrounds.
constexpr qsizetype kKeptKilobytes = 64 * 1024;

} // namespace

QImage decodedPicture(const QByteArray& bytes) {
    static std::mutex lock;
    static QCache<QByteArray, QImage> decoded(kKeptKilobytes);
    {
        const std::lock_guard guard(lock);
        if (const QImage* image = decoded.object(bytes))
            return *image;
    }
    // Decoded outside the lock. The copies share the pixels until one is changed (Qt copies them then).
    const QImage image = QImage::fromData(bytes);
    const std::lock_guard guard(lock);
    decoded.insert(bytes, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace ordexa::engine
