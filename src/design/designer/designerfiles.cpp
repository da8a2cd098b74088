/*
 * Replaces, loads and saves the layout, and handles its sample job, preview and recovery copies.
 * Whatever would replace the edited layout passes maybeSave first, and a false answer there leaves
 * everything as it was. Both save commands end in saveTo, which writes the file and then brings
 * the recent list, the preferences and the caption in line with it. Engine exceptions raised while
 * loading, saving or recovering are shown through the dialogs and go no further.
 */
#include "design/designer/designerwindow.h"

#include "design/designer/designerdialogs.h"
#include "design/designer/objectinspector.h"
#include "design/designercore/designerpreferences.h"
#include "design/designercore/recentfiles.h"
#include "design/designercore/recoverycopies.h"

#include <QFileInfo>
#include <QStatusBar>

namespace ordexa::designer {

using namespace engine;

// Files

bool DesignerWindow::maybeSave() {
    // An edit still pending in the inspector must reach the document first, or isModified could
    // answer false and the edit would be dropped without a question.
    m_inspector->commitPending();
    if (!m_document.isModified())
        return true;
    switch (m_dialogs.askSaveChanges(m_document.displayName())) {
    case DesignerDialogs::SaveAnswer::Save:
        // A save that fails or is cancelled gives false, so the caller does not go on to replace
        // or close the layout.
        return save();
    case DesignerDialogs::SaveAnswer::Discard:
        return true;
    case DesignerDialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool DesignerWindow::newLayout() {
    if (!maybeSave())
        return false;
    m_document.newLayout();
    return true;
}

bool DesignerWindow::openLayout(const QString& path) {
    if (!maybeSave())
        return false;
    const QString folder = QFileInfo(m_document.fileName()).absolutePath();
    const QString file =
        path.isEmpty() ? m_dialogs.openFileName(m_document.fileName().isEmpty() ? QString() : folder) : path;
    if (file.isEmpty())
        return false;
    try {
        if (!m_document.open(file, &m_dialogs))
            return false;
    } catch (const Exception& error) {
        m_dialogs.showFailure(error);
        // A file that exists but failed to load stays in the recent list; a missing one is
        // dropped.
        if (!QFileInfo::exists(file))
            m_recent.remove(file);
        return false;
    }
    m_recent.add(file);
    return true;
}

bool DesignerWindow::save() {
    m_inspector->commitPending();
    if (m_document.fileName().isEmpty())
        return saveAs();
    return saveTo(m_document.fileName());
}

bool DesignerWindow::saveAs() {
    m_inspector->commitPending();
    const QString suggestion =
        m_document.fileName().isEmpty() ? QStringLiteral("Untitled.kvf") : m_document.fileName();
    const QString file = m_dialogs.saveFileName(suggestion);
    // An empty name means no file was chosen, and then nothing is written.
    return !file.isEmpty() && saveTo(file);
}

bool DesignerWindow::saveTo(const QString& path) {
    try {
        m_document.saveAs(path);
    } catch (const Exception& error) {
        m_dialogs.showFailure(error);
        return false;
    }
    m_recent.add(path);
    // The window stores the sample job when it changes, not when the layout is renamed, so a new
    // path needs its own entry here.
    m_preferences.setSampleJob(path, m_document.sampleJob());
    // Saving an unmodified layout under another name changes the caption although the modified
    // state stays the same.
    updateCaption();
    return true;
}

void DesignerWindow::chooseSampleJob() {
    const QString file = m_dialogs.jobFileName(m_document.sampleJob());
    if (!file.isEmpty())
        m_document.setSampleJob(file);
}

void DesignerWindow::clearSampleJob() {
    m_document.setSampleJob(QString());
}

void DesignerWindow::preview() {
    m_inspector->commitPending();
    // A preview works on a copy: preparing never changes the layout being edited.
    std::unique_ptr<Report> copy;
    try {
        copy = m_document.copy();
        // The preview's caption and the name its Save proposes.
        if (copy->Title().isEmpty())
            copy->SetTitle(QFileInfo(m_document.displayName()).completeBaseName());
        copy->PrepareReport();
    } catch (const Exception& error) {
        m_dialogs.showReportErrors({error.message()});
        return;
    }
    // Errors collected during preparation do not prevent the preview; an exception above does.
    if (!copy->errors().isEmpty())
        m_dialogs.showReportErrors(copy->errors());
    m_dialogs.showPreview(*copy);
}

void DesignerWindow::writeRecoveryCopy() {
    if (!m_recovery || !m_document.isModified())
        return;
    try {
        m_recovery->write(m_document.report());
    } catch (const Exception& error) {
        // Not worth a message every minute: the status bar says it.
        statusBar()->showMessage(error.message(), kRecoveryInterval);
    }
}

void DesignerWindow::offerRecovery() {
    if (!m_recovery)
        return;
    for (const RecoveryCopies::Copy& copy : m_recovery->orphans()) {
        const QString name = copy.layoutFile.isEmpty() ? QStringLiteral("an untitled layout")
                                                       : QFileInfo(copy.layoutFile).fileName();
        switch (m_dialogs.askRecover(name, copy.written)) {
        case DesignerDialogs::RecoverAnswer::Open:
            // Cancelling here ends the offers and leaves this copy and the remaining ones in
            // place.
            if (!maybeSave())
                return;
            try {
                if (m_document.recover(copy.file, copy.layoutFile, &m_dialogs)) {
                    // This designer's own copy keeps the work from now on.
                    writeRecoveryCopy();
                    RecoveryCopies::remove(copy);
                }
            } catch (const Exception& error) {
                // The copy is not removed after a failure, so the work in it is kept.
                m_dialogs.showFailure(error);
            }
            return; // one layout at a time; the others are offered at the next start
        case DesignerDialogs::RecoverAnswer::Discard:
            RecoveryCopies::remove(copy);
            break;
        case DesignerDialogs::RecoverAnswer::Keep:
            break;
        }
    }
}

} // namespace ordexa::designer
