#include "app/core/headlessinteraction.h"

#include "engine/model/report.h"
#include "support/log.h"

#include <cstdio>

namespace ordexa::app {

namespace {

// Standard error has one line per note; the text as it went there.
QString printed(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "%s\n", qPrintable(line));
    return line;
}

} // namespace

void HeadlessInteraction::note(const QString& text) {
    const QString line = printed(text);
    if (!m_log)
        return;
    try {
        m_log->AddLine(line);
    } catch (const Exception&) {
        // standard error has it already
    }
}

void HeadlessInteraction::importPathNotSet() {
    note(QStringLiteral("Import path is not set"));
}

bool HeadlessInteraction::abortAfterFailure(const QString& text) {
    printed(text + QStringLiteral(" [OK]")); // the log has the failure already: one line per failed job
    return false;
}

bool HeadlessInteraction::askDuplicate() {
    note(QStringLiteral("Duplicaat Vermelden ? [nee]"));
    return false;
}

void HeadlessInteraction::showPreview(engine::Report& report) {
    note(QStringLiteral("Preview %1 niet getoond").arg(report.Title()));
}

void HeadlessInteraction::showError(const QString& caption, const QString& message) {
    note((caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) + message +
         QStringLiteral(" [OK]"));
}

void HeadlessInteraction::showException(const Exception& error) {
    note(error.className() + QStringLiteral(" : ") + error.message() + QStringLiteral(" [OK]"));
}

void HeadlessInteraction::showMessage(const QString& text) {
    note(text + QStringLiteral(" [OK]"));
}

} // namespace ordexa::app
