#pragma once

#include "design/designercore/layoutnavigation.h"

#include <QObject>
#include <QRectF>
#include <QUndoStack>
#include <QVariant>
#include <memory>

namespace ordexa::designer {

class AccessCodeQuestions;

struct PropertyChange {
    engine::ReportComponent* component;
    QString name;
    QVariant value;
};

// Where an object goes: its holder and its rectangle there.
struct Placement {
    engine::ReportObject* object;
    ObjectHolder holder;
    QRectF rect;
};

// The layout open in the designer: the report object, its file, and every change to it as one
// step of the undo stack.
class LayoutDocument : public QObject {
    Q_OBJECT

public:
    // A report without pages gets an empty report page, which is no change.
    explicit LayoutDocument(engine::Report& report, QObject* parent = nullptr);
    ~LayoutDocument() override;

    engine::Report& report() const { return m_report; }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    QString fileName() const;
    // The file's name without its folder, or "Untitled".
    QString displayName() const;

    // An empty, untitled layout with one report page.
    void newLayout();
    // EFOpenError when the file is missing or unreadable, ELayoutError when it is damaged, and
    // with `questions` false when its password is not given: the layout being edited then stays.
    bool open(const QString& path, AccessCodeQuestions* questions = nullptr);
    // A layout recovered from `copy` (the designer's copy of unsaved work): it takes the name of
    // `layoutFile` and counts as changed. Fails and asks as open() does.
    bool recover(const QString& copy, const QString& layoutFile, AccessCodeQuestions* questions = nullptr);
    // Written atomically; the report's file name becomes `path`.
    void saveAs(const QString& path);
    // A job file whose rows show while the layout is designed (in the data tree, the layout check
    // and the preview) through the file objects that read the job. It is the designer's, never
    // the layout's: the layout keeps its own DataSource. Empty: none.
    QString sampleJob() const { return m_sampleJob; }
    void setSampleJob(const QString& file);
    // A copy of the layout for a preview: the same file name and hidden data sets, the sample job
    // as the job it prints.
    std::unique_ptr<engine::Report> copy() const;

    // The edits. Each is one undo step; a value or name that is refused leaves as an error and
    // changes nothing.
    void setProperties(const QList<PropertyChange>& changes, const QString& text = QString());
    void rename(engine::ReportComponent& component, const QString& name);
    // `after`: the band a child band belongs to; it then names the new band as its child (the one
    // it had becomes the new band's).
    engine::Band* insertBand(engine::ReportPage& page, engine::BandType type, engine::Band* after = nullptr);
    engine::ReportObject* insertObject(const ObjectHolder& holder, const QString& className,
                                       const QRectF& rect);
    // Pasted or duplicated objects, moved by `offset`; names already in use get new ones.
    QList<engine::ReportObject*> insertObjects(const ObjectHolder& holder,
                                               std::vector<std::unique_ptr<engine::ReportObject>> objects,
                                               QPointF offset);
    // Pages, bands and objects; what lies on a removed page or band goes with it. The last page
    // stays.
    void remove(const QList<engine::ReportComponent*>& components);
    void place(const QList<Placement>& placements, const QString& text);
    void bringToFront(const QList<engine::ReportObject*>& objects);
    void sendToBack(const QList<engine::ReportObject*>& objects);
    engine::ReportPage* addPage(engine::ReportPage::Kind kind);

Q_SIGNALS:
    // The layout changed: an edit, an undo or a redo.
    void changed();
    // A new layout, or one opened from a file.
    void layoutReplaced();
    void modifiedChanged(bool modified);
    void sampleJobChanged();

private:
    void ensurePage();
    void replaced();

    engine::Report& m_report;
    QUndoStack m_undo;
    QString m_sampleJob;
};

} // namespace ordexa::designer
