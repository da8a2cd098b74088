/*
 * Renders a report's pages one at a time into memory as PNG and writes each to its own numbered
 * file. A page is complete before its file is touched, but a failure at a later page leaves the
 * earlier files in place.
 */
#include "engine/output/pngexport.h"

#include "engine/output/pagepainter.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace ordexa::engine {

namespace {

constexpr double MaxDpi = 600;
constexpr double PointsPerInch = 72;

QByteArray renderPng(const PreparedPage& page, double scale, const QString& fileName) {
    // A page of 595 x 842 points at 300 dpi becomes 2479 x 3508 pixels; a tiny page still gets one
    // pixel.
    const QSize pixels(qMax(1, int(std::lround(page.size.width() * scale))),
                       qMax(1, int(std::lround(page.size.height() * scale))));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". The page is too large.").arg(fileName));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPage(painter, page, scale);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

void exportPng(const PreparedReport& report, const QString& dir, double dpi) {
    // Written as a negated range so that NaN is rejected too.
    if (!(dpi >= 1 && dpi <= MaxDpi))
        throw ERangeError(QStringLiteral("Resolution %1 dpi is outside 1..%2").arg(dpi).arg(MaxDpi));
    const double scale = dpi / PointsPerInch;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const QString fileName = QDir(dir).filePath(QStringLiteral("page-%1.png").arg(i + 1));
        writeFileAtomically(fileName, renderPng(report.pages[i], scale, fileName));
    }
}

} // namespace ordexa::engine
