#pragma once

#include "design/designercore/layoutnavigation.h"

#include <QUndoCommand>
#include <QVariant>
#include <memory>

namespace ordexa::designer {

// The undo steps of the designer. Each refers to components by pointer: a component taken out
// of the layout lives on in the command that took it, so every command on the stack still finds
// what it changed.

// Property values of one or more components.
class PropertiesCommand : public QUndoCommand {
public:
    struct Change {
        engine::ReportComponent* component;
        QString name;
        QVariant before;
        QVariant after;
    };
    PropertiesCommand(QList<Change> changes, const QString& text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    QList<Change> m_changes;
};

// The layout's variables: the whole list before and after, so that order and letter case come
// back exactly on undo.
class VariablesCommand : public QUndoCommand {
public:
    VariablesCommand(engine::Dictionary& dictionary, std::vector<engine::Dictionary::Variable> after,
                     const QString& text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void apply(const std::vector<engine::Dictionary::Variable>& variables);

    engine::Dictionary& m_dictionary;
    std::vector<engine::Dictionary::Variable> m_before;
    std::vector<engine::Dictionary::Variable> m_after;
};

// Components that register themselves under their name (data sets) follow it.
class RenameCommand : public QUndoCommand {
public:
    RenameCommand(engine::ReportComponent& component, const QString& name);
    void redo() override;
    void undo() override;

private:
    engine::ReportComponent& m_component;
    QString m_before;
    QString m_after;
};

// Pages, bands and objects put into the layout, or taken out of it (the inverse).
class StructureCommand : public QUndoCommand {
public:
    // Where a component sits: a page in the report, a band on a page, an object in its holder.
    struct Piece {
        engine::ReportComponent* component;
        engine::ReportPage* page = nullptr; // the page of a band or an object
        engine::Band* band = nullptr;       // the band of a band object
        size_t index = 0;
    };
    enum class Direction { PutIn, TakeOut };

    // Pieces to take out need only `component`; their places are found here. Pieces to put in
    // arrive owned by `held` (in the same order).
    StructureCommand(engine::Report& report, Direction direction, QList<Piece> pieces,
                     std::vector<std::unique_ptr<engine::ReportComponent>> held, const QString& text,
                     QUndoCommand* parent = nullptr);
    ~StructureCommand() override;
    void redo() override;
    void undo() override;

    static Piece placeOf(const engine::Report& report, engine::ReportComponent* component);

private:
    void putIn();
    void takeOut();

    engine::Report& m_report;
    Direction m_direction;
    QList<Piece> m_pieces; // in the order of their places
    std::vector<std::unique_ptr<engine::ReportComponent>> m_held;
};

// Objects moved to another holder or to another place in the drawing order of their own.
class RelocateCommand : public QUndoCommand {
public:
    struct Move {
        engine::ReportObject* object;
        ObjectHolder to;
        size_t toIndex; // SIZE_MAX: in front of all
    };
    RelocateCommand(engine::Report& report, QList<Move> moves, const QString& text,
                    QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    struct Done {
        ObjectHolder from;
        size_t fromIndex;
    };
    engine::Report& m_report;
    QList<Move> m_moves;
    QList<Done> m_done;
};

} // namespace ordexa::designer
