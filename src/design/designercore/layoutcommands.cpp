/*
 * Carries out and reverses the designer's edits: property values, the variable list, names, and
 * the coming, going and moving of components. The undo stack calls redo once when a command is
 * pushed, then undo and redo in turn, so each command must leave the layout exactly as its
 * counterpart expects it. Components are held by raw pointer and never copied; while one is out of
 * the report, the StructureCommand that took it owns it. Commands with several parts undo them in
 * reverse.
 */
#include "design/designercore/layoutcommands.h"

#include "engine/model/ownedlist.h"

namespace ordexa::designer {

using namespace engine;

namespace {

// Every object that comes or goes with a component: an object itself, a band's objects, a
// page's objects.
QList<ReportObject*> objectsWith(ReportComponent* component) {
    if (auto* object = dynamic_cast<ReportObject*>(component))
        return {object};
    if (auto* band = dynamic_cast<Band*>(component)) {
        QList<ReportObject*> objects;
        for (const auto& object : band->objects())
            objects << object.get();
        return objects;
    }
    if (auto* page = dynamic_cast<ReportPage*>(component))
        return objectsOf(*page);
    return {};
}

// The cast is unchecked: the caller must already know the type, as putIn does from the piece.
template <typename T> std::unique_ptr<T> downcast(std::unique_ptr<ReportComponent> component) {
    return std::unique_ptr<T>(static_cast<T*>(component.release()));
}

} // namespace

PropertiesCommand::PropertiesCommand(QList<Change> changes, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_changes(std::move(changes)) {}

void PropertiesCommand::redo() {
    for (const Change& change : m_changes)
        change.component->setProperty(change.name, change.after, true);
}

// Backwards, in case one property is listed twice: after 1 to 2 and 2 to 3, undo sets 2 and then
// 1. Forwards it would end at 2.
void PropertiesCommand::undo() {
    for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it)
        it->component->setProperty(it->name, it->before, true);
}

VariablesCommand::VariablesCommand(Dictionary& dictionary, std::vector<Dictionary::Variable> after,
                                   const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_dictionary(dictionary), m_before(dictionary.variables()),
      m_after(std::move(after)) {}

void VariablesCommand::redo() {
    apply(m_after);
}

void VariablesCommand::undo() {
    apply(m_before);
}

// Clears and refills the whole list, since adding in sequence is what restores the order.
void VariablesCommand::apply(const std::vector<Dictionary::Variable>& variables) {
    m_dictionary.clearVariables();
    for (const Dictionary::Variable& variable : variables)
        m_dictionary.Add(variable.name, variable.expression);
}

RenameCommand::RenameCommand(ReportComponent& component, const QString& name)
    : QUndoCommand(QStringLiteral("Rename %1").arg(component.name())), m_component(component),
      m_before(component.name()), m_after(name) {}

void RenameCommand::redo() {
    m_component.setName(m_after);
}

void RenameCommand::undo() {
    m_component.setName(m_before);
}

StructureCommand::StructureCommand(Report& report, Direction direction, QList<Piece> pieces,
                                   std::vector<std::unique_ptr<ReportComponent>> held, const QString& text,
                                   QUndoCommand* parent)
    : QUndoCommand(text, parent), m_report(report), m_direction(direction), m_pieces(std::move(pieces)),
      m_held(std::move(held)) {
    // Places are read now, while the components are still in the report. Sorted by index, pieces
    // at 1 and 3 are taken out as 3, 1 and put back as 1, 3, so no step shifts an index that is
    // still to be used.
    if (direction == Direction::TakeOut) {
        for (Piece& piece : m_pieces)
            piece = placeOf(report, piece.component);
        std::stable_sort(m_pieces.begin(), m_pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.index < b.index; });
    }
    // One slot for each piece, matched by position. When taking out, the slots start empty and
    // takeOut fills them.
    m_held.resize(size_t(m_pieces.size()));
}

StructureCommand::~StructureCommand() = default;

// The component must be in the report: the page of a band and the holder of an object are used
// without a null check.
StructureCommand::Piece StructureCommand::placeOf(const Report& report, ReportComponent* component) {
    if (auto* page = dynamic_cast<ReportPage*>(component))
        return {component, nullptr, nullptr, size_t(indexOfOwned(report.pages(), page))};
    if (auto* band = dynamic_cast<Band*>(component)) {
        ReportPage* page = pageOf(report, band);
        return {component, page, nullptr, size_t(indexOfOwned(page->bands(), band))};
    }
    auto* object = static_cast<ReportObject*>(component);
    const ObjectHolder holder = *holderOf(report, object);
    return {component, holder.page, holder.band, size_t(holder.indexOf(object))};
}

void StructureCommand::redo() {
    m_direction == Direction::PutIn ? putIn() : takeOut();
}

void StructureCommand::undo() {
    m_direction == Direction::PutIn ? takeOut() : putIn();
}

void StructureCommand::putIn() {
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const Piece& piece = m_pieces[i];
        std::unique_ptr<ReportComponent> held = std::move(m_held[size_t(i)]);
        if (!piece.page)
            m_report.insertPage(piece.index, downcast<ReportPage>(std::move(held)));
        else if (dynamic_cast<Band*>(piece.component))
            piece.page->insertBand(piece.index, downcast<Band>(std::move(held)));
        else
            ObjectHolder{piece.page, piece.band}.insert(piece.index, downcast<ReportObject>(std::move(held)));
        // Done after the insertion, so the objects are already in the report; piece.component
        // still points to the component whose ownership has just moved.
        for (ReportObject* object : objectsWith(piece.component))
            object->finishLoading(m_report);
    }
}

void StructureCommand::takeOut() {
    for (qsizetype i = m_pieces.size() - 1; i >= 0; --i) {
        const Piece& piece = m_pieces[i];
        // The counterpart of finishLoading, called while the objects are still in their place and
        // before the component is taken.
        for (ReportObject* object : objectsWith(piece.component))
            object->leavingReport(m_report);
        std::unique_ptr<ReportComponent>& held = m_held[size_t(i)];
        if (!piece.page)
            held = m_report.takePage(static_cast<ReportPage*>(piece.component));
        else if (auto* band = dynamic_cast<Band*>(piece.component))
            held = piece.page->takeBand(band);
        else
            held = ObjectHolder{piece.page, piece.band}.take(static_cast<ReportObject*>(piece.component));
    }
}

RelocateCommand::RelocateCommand(Report& report, QList<Move> moves, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_report(report), m_moves(std::move(moves)) {}

// The source is recorded move by move, because an earlier move can shift the next object's index.
// toIndex counts without the object: in A, B, C, moving A to 1 first leaves B, C and then gives B,
// A, C.
void RelocateCommand::redo() {
    m_done.clear();
    for (const Move& move : m_moves) {
        const ObjectHolder from = *holderOf(m_report, move.object);
        const int fromIndex = from.indexOf(move.object);
        auto object = from.take(move.object);
        move.to.insert(move.toIndex, std::move(object));
        m_done << Done{from, size_t(fromIndex)};
    }
}

// Last move first, so each recorded index meets the holder as it was right after that move. The
// object is looked up where it is now.
void RelocateCommand::undo() {
    for (qsizetype i = m_moves.size() - 1; i >= 0; --i) {
        ReportObject* object = m_moves[i].object;
        auto taken = holderOf(m_report, object)->take(object);
        m_done[i].from.insert(m_done[i].fromIndex, std::move(taken));
    }
}

} // namespace ordexa::designer
