/*
 * Hands a document to xdg-open as a detached process, without waiting for it.
 */
#include "render/jobinteraction.h"

#include <QProcess>

namespace ordexa::render {

void JobInteraction::openDocument(const QString& path) {
    QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace ordexa::render
