/*
 * Paints the program's icons at run time, each a white letter on a coloured rounded square, so no
 * image files are needed.
 */
#include "app/window/programicons.h"

#include <QPainter>
#include <QPixmap>

namespace ordexa::app {

namespace {

QIcon letterIcon(const QColor& background, const QString& letter) {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents; without this the corners outside the rounded square
    // could show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(background);
    painter.setPen(Qt::NoPen);
    // The one-pixel margin leaves room for the smoothed edge.
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

QIcon programIcon() {
    return letterIcon(QColor(0x1f, 0x4e, 0x8c), QStringLiteral("O"));
}

QIcon pdfModeIcon() {
    return letterIcon(QColor(0xb0, 0x30, 0x20), QStringLiteral("L"));
}

} // namespace ordexa::app
