/*
 * Edits a report layout through an undo stack: the edit methods check their input, gather pieces,
 * moves and property changes, and push one command whose redo, run by QUndoStack::push, carries
 * the change out. setProperties differs: it applies the values first and pushes the record of them
 * afterwards. An edit with several parts hangs them as children under one parent command, so they
 * are redone in order and undone in reverse as one step. Loading, clearing and choosing a sample
 * job bypass the stack, which is emptied before the report's content is replaced because its
 * commands point at the old components.
 */
#include "design/designercore/layoutdocument.h"

#include "design/designercore/bandplacement.h"
#include "design/designercore/componentnames.h"
#include "design/designercore/datadictionary.h"
#include "design/designercore/designgeometry.h"
#include "design/designercore/layoutcommands.h"
#include "design/designercore/layoutpassword.h"
#include "engine/model/layoutfile.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace ordexa::designer {

using namespace engine;

LayoutDocument::LayoutDocument(Report& report, QObject* parent) : QObject(parent), m_report(report) {
    // Runs before the signals are connected and without a command, so a page added here neither
    // counts as a modification nor can be undone.
    ensurePage();
    connect(&m_undo, &QUndoStack::indexChanged, this, &LayoutDocument::changed);
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

LayoutDocument::~LayoutDocument() {
    // The commands hold what they took out of the layout; they go before the report does, and
    // quietly: whoever listened may be gone already.
    const QSignalBlocker quiet(&m_undo);
    m_undo.clear();
}

// The path is kept in the report alone; loading, saving and SetFileName there change what this
// returns.
QString LayoutDocument::fileName() const {
    return m_report.FileName();
}

QString LayoutDocument::displayName() const {
    return fileName().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fileName()).fileName();
}

void LayoutDocument::ensurePage() {
    if (m_report.pages().empty()) {
        auto* page = m_report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Report));
        page->setName(QStringLiteral("Page1"));
    }
}

// The common end of newLayout() and open(). The page is ensured before the signals go out, so
// listeners find one to show. The last two signals are sent explicitly because a stack that was
// already empty or clean reports no change of its own.
void LayoutDocument::replaced() {
    m_undo.clear();
    ensurePage();
    Q_EMIT layoutReplaced();
    Q_EMIT changed();
    Q_EMIT modifiedChanged(false);
}

void LayoutDocument::newLayout() {
    // The commands go first: they hold pointers to components that Clear() destroys.
    m_undo.clear();
    m_report.Clear();
    m_report.SetFileName(QString());
    replaced();
}

bool LayoutDocument::open(const QString& path, AccessCodeQuestions* questions) {
    if (!QFileInfo(path).isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
    // The file is first loaded into a scratch report. If that load throws or the password is
    // refused, m_report and the undo history have not been touched yet. Without questions the
    // password check is skipped.
    Report candidate;
    candidate.LoadFromFile(path);
    if (questions && !LayoutPasswordCheck(candidate, *questions))
        return false;
    m_undo.clear();
    m_report.LoadFromFile(path);
    replaced();
    return true;
}

bool LayoutDocument::recover(const QString& copy, const QString& layoutFile, AccessCodeQuestions* questions) {
    if (!open(copy, questions))
        return false;
    m_report.SetFileName(layoutFile);
    // Marks the empty stack as not clean, so isModified() is true although there is nothing to
    // undo. It must follow open(), which reports the layout as unmodified.
    m_undo.resetClean();
    return true;
}

void LayoutDocument::saveAs(const QString& path) {
    // The clean mark is set only after the write: if SaveToFile throws, the layout still counts as
    // modified. Undoing past this point later makes it modified again.
    m_report.SaveToFile(path);
    m_undo.setClean();
    // setClean() signals only when the state really changes; this tells listeners about a save of
    // an unmodified layout too, for instance under a new name.
    Q_EMIT modifiedChanged(false);
}

void LayoutDocument::setSampleJob(const QString& file) {
    if (file == m_sampleJob)
        return;
    m_sampleJob = file;
    Q_EMIT sampleJobChanged();
    // The sample job is no undo step and leaves the modified state alone, but views that show its
    // rows must refresh, hence the same signal as for an edit.
    Q_EMIT changed();
}

// Goes through the file format in memory, so the copy shares no components with the layout being
// edited and later edits cannot reach it.
std::unique_ptr<Report> LayoutDocument::copy() const {
    auto copy = std::make_unique<Report>();
    copy->dictionary().DisabledDatasets() = m_report.dictionary().DisabledDatasets();
    copy->LoadFromBytes(layoutfile::write(m_report), displayName());
    copy->SetFileName(m_report.FileName());
    // Only the copy's DataSource is overwritten. Dictionary values are expressions, so the path
    // goes in as a quoted literal, and it is made absolute so that it does not depend on the
    // current folder.
    if (!m_sampleJob.isEmpty())
        copy->dictionary().Set(QStringLiteral("DataSource"),
                               Dictionary::quoted(QFileInfo(m_sampleJob).absoluteFilePath()));
    return copy;
}

namespace {

// The values of the properties a user or a script can set.
QVariantList settableValues(const ReportComponent& component) {
    // One entry for each property definition, so an index here is also an index into
    // propertyDefs(). A read-only property gets an empty value instead of being left out; it then
    // compares equal before and after and is never recorded for undo.
    QVariantList values;
    for (const auto& def : component.propertyDefs())
        values << (def.readOnly ? QVariant() : component.property(def.name));
    return values;
}

const QString kDataSource = QStringLiteral("DataSource");

// The bands that must grow to hold objects placed in them, each with the height it needs: a
// placed object never hangs out of its band (on paper it would print over what follows).
QList<PropertiesCommand::Change> bandGrowth(const QList<std::pair<Band*, QRectF>>& placed) {
    // Keeps the lowest bottom edge for each band, so several objects placed in one band give a
    // single change. Objects of a dialog page have no band and are skipped.
    QHash<Band*, double> needed;
    for (const auto& [band, rect] : placed)
        if (band)
            needed[band] = std::max(needed.value(band, 0.0), rect.normalized().bottom());
    QList<PropertiesCommand::Change> changes;
    // Bands only grow. The margin of 0.005 keeps rounding noise from causing a change, and the new
    // height is rounded up so the object still fits: in a band of height 50, a bottom of 50.004
    // changes nothing, while 50.123 gives 50.13.
    for (auto it = needed.cbegin(); it != needed.cend(); ++it)
        if (it.value() > it.key()->height() + 0.005)
            changes << PropertiesCommand::Change{it.key(), QStringLiteral("Height"), it.key()->height(),
                                                 std::ceil(it.value() * 100) / 100};
    return changes;
}

// Lengths to a hundredth of a point (well within 0.01 mm of what was typed): 130 mm is kept as
// 368.5, not as 368.503937007874.
QVariant storedValue(const ReportComponent& component, const QString& name, const QVariant& value) {
    const ReportComponent::PropertyDef* def = component.propertyDef(name);
    bool number = false;
    const double points = value.toDouble(&number);
    // Text is passed on as it is, even when it would convert to a number; only numeric values for
    // length properties are rounded.
    if (!def || def->type.kind != PropertyKind::Length || !number || value.typeId() == QMetaType::QString)
        return value;
    return roundedPoints(points);
}

} // namespace

// Applies the changes one by one, recording for each what it did to all settable properties of its
// component, then grows bands where needed and pushes the whole as one step. Later changes
// therefore see the effect of earlier ones.
void LayoutDocument::setProperties(const QList<PropertyChange>& changes, const QString& text) {
    QList<PropertiesCommand::Change> applied;
    try {
        for (const PropertyChange& change : changes) {
            ReportComponent& component = *change.component;
            const QVariantList before = settableValues(component);
            component.setProperty(change.name, storedValue(component, change.name, change.value));
            const QVariantList after = settableValues(component);
            // What the change did to other properties (an open data set closes when its SQL
            // changes) goes before it: undo then puts the change back first and reopens after.
            const auto& defs = component.propertyDefs();
            // propertyDef() points into the list propertyDefs() returns, so the subtraction gives
            // the property's index, which also fits the two snapshots.
            const qsizetype own = component.propertyDef(change.name) - defs.data();
            for (qsizetype i = 0; i < before.size(); ++i)
                if (i != own && before[i] != after[i])
                    applied << PropertiesCommand::Change{&component, defs[size_t(i)].name, before[i],
                                                         after[i]};
            applied << PropertiesCommand::Change{&component, defs[size_t(own)].name, before[own], after[own]};
        }
    } catch (...) {
        // A temporary command, never pushed, takes back the changes already applied, so a refused
        // value in the middle of the list leaves the earlier ones undone as well. The caller still
        // gets the original error.
        PropertiesCommand(applied, QString()).undo();
        throw;
    }
    // Objects moved down or made taller take their band's height with them.
    QList<std::pair<Band*, QRectF>> placed;
    // Runs after all changes are in, so rect() combines a new Top with a new Height when both were
    // given.
    for (const PropertyChange& change : changes)
        if (auto* object = dynamic_cast<ReportObject*>(change.component);
            object && (change.name == u"Top" || change.name == u"Height"))
            if (const auto holder = holderOf(m_report, object))
                placed.append({holder->band, object->rect()});
    for (const PropertiesCommand::Change& growth : bandGrowth(placed)) {
        growth.component->setProperty(growth.name, growth.after, true);
        applied << growth;
    }
    // Entries that changed nothing are dropped; if none remain, no step is pushed and setting a
    // property to its present value does not mark the layout as modified.
    QList<PropertiesCommand::Change> real;
    for (const auto& change : applied)
        if (change.before != change.after)
            real << change;
    if (real.isEmpty())
        return;
    m_undo.push(new PropertiesCommand(
        real, text.isEmpty() ? QStringLiteral("Change %1").arg(real.front().name) : text));
}

void LayoutDocument::rename(ReportComponent& component, const QString& name) {
    if (name == component.name())
        return;
    if (!isValidComponentName(name))
        throw Exception(
            QStringLiteral("'%1' is not a valid name: use letters, digits and _, and begin with a "
                           "letter")
                .arg(name));
    const ReportComponent* existing = m_report.findComponent(name);
    // A match on the component itself is no clash.
    if (existing && existing != &component)
        throw Exception(QStringLiteral("The layout already has a component named %1").arg(name));
    m_undo.push(new RenameCommand(component, name));
}

Band* LayoutDocument::insertBand(ReportPage& page, BandType type, Band* after) {
    auto band = std::make_unique<Band>(type);
    band->setName(uniqueName(m_report, bandTypeName(type)));
    band->setProperty(QStringLiteral("Height"), newBandHeight(type));
    // The pointer stays valid when ownership moves on: first into held, then into the command,
    // which puts the band into the page on redo.
    Band* inserted = band.get();
    std::vector<std::unique_ptr<ReportComponent>> held;
    held.push_back(std::move(band));
    const QString text = QStringLiteral("Insert %1").arg(bandTypeCaption(type));
    // The parent owns the commands created with it and runs them in order of creation. For a child
    // band inserted after A, whose child was C, the links become A to the new band and the new
    // band to C; undo restores A to C before the band is taken out.
    auto* step = new QUndoCommand(text);
    new StructureCommand(m_report, StructureCommand::Direction::PutIn,
                         {{inserted, &page, nullptr, bandInsertionIndex(page, type, after)}}, std::move(held),
                         text, step);
    // A child band prints because its band names it: it goes between the band and the child
    // that band had.
    if (type == BandType::Child && after)
        new PropertiesCommand({{inserted, QStringLiteral("Child"), QString(), after->childBand()},
                               {after, QStringLiteral("Child"), after->childBand(), inserted->name()}},
                              text, step);
    m_undo.push(step);
    return inserted;
}

ReportObject* LayoutDocument::insertObject(const ObjectHolder& holder, const QString& className,
                                           const QRectF& rect) {
    const ObjectClassInfo* info = findObjectClass(className);
    if (!info)
        throw Exception(QStringLiteral("There is no object class %1").arg(className));
    auto object = info->create();
    object->setName(uniqueName(m_report, info->baseName));
    // The object is not in the layout yet, so these values need no undo record; taking the object
    // out again undoes them too.
    object->setProperty(QStringLiteral("Left"), rect.left());
    object->setProperty(QStringLiteral("Top"), rect.top());
    object->setProperty(QStringLiteral("Width"), rect.width());
    object->setProperty(QStringLiteral("Height"), rect.height());
    std::vector<std::unique_ptr<ReportObject>> objects;
    objects.push_back(std::move(object));
    // One object in gives exactly one out, or an exception, so front() is valid. The null offset
    // leaves the rectangle as set above.
    return insertObjects(holder, std::move(objects), {}).front();
}

QList<ReportObject*> LayoutDocument::insertObjects(const ObjectHolder& holder,
                                                   std::vector<std::unique_ptr<ReportObject>> objects,
                                                   QPointF offset) {
    const ObjectPlacement wanted = holder.band ? ObjectPlacement::Band : ObjectPlacement::DialogPage;
    QList<StructureCommand::Piece> pieces;
    std::vector<std::unique_ptr<ReportComponent>> held;
    QList<ReportObject*> inserted;
    QStringList names;
    // New objects go after the existing ones in their given order: with three objects present, two
    // new ones get indexes 3 and 4.
    size_t index = holder.objects().size();
    for (auto& object : objects) {
        const ObjectClassInfo* info = findObjectClass(object->className());
        // Throwing here leaves the layout unchanged, since nothing enters it before the push at
        // the end.
        if (info && info->placement != wanted)
            throw Exception(QStringLiteral("%1 cannot be placed on a %2")
                                .arg(object->name(),
                                     holder.band ? QStringLiteral("band") : QStringLiteral("dialog page")));
        // The names given so far in this batch are checked separately, because those objects are
        // not in the report yet and findComponent() cannot see them. Otherwise two pasted objects
        // could share a name.
        if (!isValidComponentName(object->name()) || m_report.findComponent(object->name()) ||
            names.contains(object->name(), Qt::CaseInsensitive))
            object->setName(uniqueName(m_report, info ? info->baseName : object->className(), names));
        names << object->name();
        if (!offset.isNull()) {
            object->setProperty(QStringLiteral("Left"),
                                object->property(QStringLiteral("Left")).toDouble() + offset.x());
            object->setProperty(QStringLiteral("Top"),
                                object->property(QStringLiteral("Top")).toDouble() + offset.y());
        }
        inserted << object.get();
        pieces << StructureCommand::Piece{object.get(), holder.page, holder.band, index++};
        held.push_back(std::move(object));
    }
    if (pieces.isEmpty())
        return inserted;
    const QString text = inserted.size() == 1 ? QStringLiteral("Insert %1").arg(inserted.front()->name())
                                              : QStringLiteral("Insert %1 objects").arg(inserted.size());
    // Measured after the offset has been applied, so the band grows for where the objects finally
    // lie.
    QList<std::pair<Band*, QRectF>> placed;
    for (const ReportObject* object : inserted)
        placed.append({holder.band, object->rect()});
    auto* step = new QUndoCommand(text);
    new StructureCommand(m_report, StructureCommand::Direction::PutIn, pieces, std::move(held), text, step);
    if (const auto growth = bandGrowth(placed); !growth.isEmpty())
        new PropertiesCommand(growth, text, step);
    // A file object that reads the job needs the variable through which a run hands it the job's
    // file; a layout without one could never print a job.
    const bool readsTheJob = std::any_of(inserted.cbegin(), inserted.cend(), [](const ReportObject* object) {
        return DataDictionary::readsTheJob(*object);
    });
    // The variable is added in the same step, so undoing the insertion removes it again. One that
    // already exists keeps its value.
    if (readsTheJob && m_report.dictionary().IndexOf(kDataSource) < 0) {
        auto variables = m_report.dictionary().variables();
        variables.push_back({kDataSource, QStringLiteral("''")});
        new VariablesCommand(m_report.dictionary(), std::move(variables), text, step);
    }
    m_undo.push(step);
    return inserted;
}

void LayoutDocument::remove(const QList<ReportComponent*>& components) {
    QList<ReportComponent*> pages;
    QList<ReportComponent*> bands;
    QList<ReportComponent*> objects;
    for (ReportComponent* component : components) {
        // Components not in the layout are skipped, which is also what allows the holder of each
        // object to be dereferenced below.
        if (!isInLayout(m_report, component))
            continue;
        if (dynamic_cast<ReportPage*>(component))
            pages << component;
        else if (dynamic_cast<Band*>(component))
            bands << component;
        else
            objects << component;
    }
    // Checked before anything is taken out: selecting all pages deletes nothing, not even the
    // other items selected with them.
    if (pages.size() >= qsizetype(m_report.pages().size()))
        throw Exception(QStringLiteral("A layout keeps at least one page"));
    // What goes with its page or band is not taken on its own.
    QList<ReportComponent*> chosen = pages;
    for (ReportComponent* band : bands)
        if (!pages.contains(pageOf(m_report, band)))
            chosen << band;
    for (ReportComponent* object : objects) {
        const ObjectHolder holder = *holderOf(m_report, static_cast<ReportObject*>(object));
        if (!pages.contains(holder.page) && !bands.contains(holder.band))
            chosen << object;
    }
    if (chosen.isEmpty())
        return;
    QList<StructureCommand::Piece> taken;
    for (ReportComponent* component : chosen)
        taken << StructureCommand::Piece{component};
    m_undo.push(new StructureCommand(m_report, StructureCommand::Direction::TakeOut, taken, {},
                                     chosen.size() == 1
                                         ? QStringLiteral("Delete %1").arg(chosen.front()->name())
                                         : QStringLiteral("Delete %1 items").arg(chosen.size())));
}

void LayoutDocument::place(const QList<Placement>& placements, const QString& text) {
    QList<RelocateCommand::Move> moves;
    QList<PropertiesCommand::Change> changes;
    QList<std::pair<Band*, QRectF>> placed;
    for (const Placement& placement : placements) {
        placed.append({placement.holder.band, placement.rect});
        // An object that stays in its holder gets no move and so keeps its place in the drawing
        // order; one that changes holder goes to the end of the new one.
        if (holderOf(m_report, placement.object) != placement.holder)
            moves << RelocateCommand::Move{placement.object, placement.holder, SIZE_MAX};
        const QRectF before = placement.object->rect();
        const std::pair<const char*, std::pair<double, double>> values[] = {
            {"Left", {before.left(), placement.rect.left()}},
            {"Top", {before.top(), placement.rect.top()}},
            {"Width", {before.width(), placement.rect.width()}},
            {"Height", {before.height(), placement.rect.height()}},
        };
        for (const auto& [name, value] : values)
            if (value.first != value.second)
                changes << PropertiesCommand::Change{placement.object, QString::fromLatin1(name), value.first,
                                                     value.second};
    }
    // Dropping objects exactly where they were makes no undo step.
    if (moves.isEmpty() && changes.isEmpty())
        return;
    changes << bandGrowth(placed);
    // The move to the new holder comes first, then the rectangle, which is relative to that
    // holder. Undo restores the rectangle before moving the object back.
    auto* step = new QUndoCommand(text);
    if (!moves.isEmpty())
        new RelocateCommand(m_report, moves, text, step);
    if (!changes.isEmpty())
        new PropertiesCommand(changes, text, step);
    m_undo.push(step);
}

// The first object picks the page; objects on other pages are left alone. Moving each to the end
// of its own holder in turn keeps their order: from A B C D, bringing A and C forward gives B C D
// A, then B D A C.
void LayoutDocument::bringToFront(const QList<ReportObject*>& objects) {
    QList<RelocateCommand::Move> moves;
    // In their present drawing order, so they keep it among themselves.
    for (ReportObject* object : objectsOf(*pageOf(m_report, objects.value(0))))
        if (objects.contains(object))
            moves << RelocateCommand::Move{object, *holderOf(m_report, object), SIZE_MAX};
    if (!moves.isEmpty())
        m_undo.push(new RelocateCommand(m_report, moves, QStringLiteral("Bring to front")));
}

// Each object goes to index 0, so they are taken from the topmost down to keep their order: from A
// B C D, sending B and D back gives D A B C, then B D A C.
void LayoutDocument::sendToBack(const QList<ReportObject*>& objects) {
    QList<RelocateCommand::Move> moves;
    const QList<ReportObject*> order = objectsOf(*pageOf(m_report, objects.value(0)));
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (objects.contains(*it))
            moves << RelocateCommand::Move{*it, *holderOf(m_report, *it), 0};
    if (!moves.isEmpty())
        m_undo.push(new RelocateCommand(m_report, moves, QStringLiteral("Send to back")));
}

// The page goes in after the existing ones. Unlike the page ensurePage() adds, this one is an undo
// step.
ReportPage* LayoutDocument::addPage(ReportPage::Kind kind) {
    auto page = std::make_unique<ReportPage>(kind);
    page->setName(uniqueName(m_report, kind == ReportPage::Kind::Report ? QStringLiteral("Page")
                                                                        : QStringLiteral("DialogPage")));
    ReportPage* added = page.get();
    std::vector<std::unique_ptr<ReportComponent>> held;
    held.push_back(std::move(page));
    m_undo.push(new StructureCommand(m_report, StructureCommand::Direction::PutIn,
                                     {{added, nullptr, nullptr, m_report.pages().size()}}, std::move(held),
                                     QStringLiteral("Add %1").arg(added->name())));
    return added;
}

} // namespace ordexa::designer
