/*
 * Stands in for a report by answering from hash tables and by writing down what scripts and
 * expressions ask of it. Lookups go through find, which ignores letter case by turning the key
 * into capitals; the setters store under capitals too, so a value that was set can be read back in
 * any spelling. An empty optional means the name is unknown, whereas an optional holding an
 * invalid QVariant is a known name without a value. The setters and calls return false to refuse.
 */
#pragma once

#include "engine/expressions/script.h"

#include <QDate>
#include <QHash>

// A report as far as expressions and scripts see it: a few variables, one data set "Items",
// objects with properties, the page counters, and aggregates that answer with their own key.
class TestContext : public ordexa::engine::ScriptHost {
public:
    // Keys must be written in capitals here, because find converts only the key it is given and
    // not the stored ones.
    QHash<QString, QVariant> variables{
        {"TOTAL", 12}, {"TOTAL AMOUNT", 99.5}, {"NAME", "Ann"}, {"EMPTY", QVariant()}, {"CLRED", 255}};
    QHash<QString, QVariant> fields{
        {"ITEMS.AMOUNT", 250}, {"ITEMS.NAME", "Bolt"}, {"ITEMS.MISSING", QVariant()}};
    QHash<QString, QVariant> members{{"MEMO1.TEXT", "hello"}, {"QUERY.SQL.COUNT", 3}};
    QList<ordexa::engine::AggregateCall> aggregatesAsked;
    QStringList calls; // methods and procedures called, with their arguments

    std::optional<QVariant> variable(const QString& name) override { return find(variables, name); }
    std::optional<QVariant> field(const QString& dataset, const QString& field) override {
        return find(fields, dataset + '.' + field);
    }
    std::optional<QVariant> member(const QString& object, const QString& property) override {
        return find(members, object + '.' + property);
    }
    // Rows.Fields[index] answers with what it was asked.
    std::optional<QVariant> indexedMember(const QString& object, const QString& property,
                                          const QVariant& index) override {
        if (object.compare("Rows", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        // Keeps the caller's spelling: Rows.Fields[2] answers "Rows.Fields[2]".
        return object + '.' + property + '[' + index.toString() + ']';
    }
    QVariant aggregate(const ordexa::engine::AggregateCall& call) override {
        aggregatesAsked.append(call);
        // Function, argument and band all go into the answer, so a test can see how the call was
        // taken apart.
        return call.function + '(' + call.argument + ';' + call.band + ')';
    }
    std::optional<QVariant> systemValue(const QString& name) override {
        // Compared exactly, unlike the hash lookups, so the name has to arrive in capitals.
        if (name == "PAGE#")
            return 3;
        if (name == "TOTALPAGES")
            return 7;
        if (name == "DATE")
            return QDate(2024, 3, 5);
        // Fixed numbers and a fixed date keep expected results the same on every day.
        return std::nullopt;
    }

    bool setMember(const QString& object, const QString& path, const QVariant& value) override {
        if (object.compare("Missing", Qt::CaseInsensitive) == 0)
            return false;
        // The path may hold dots itself: Memo1 with "Font.Color" is stored as "MEMO1.FONT.COLOR",
        // the key that member builds for the same path.
        members.insert((object + '.' + path).toUpper(), value);
        return true;
    }
    bool callMethod(const QString& object, const QString& method, const QVariantList& arguments) override {
        if (object.compare("Missing", Qt::CaseInsensitive) == 0)
            return false;
        calls.append(object + '.' + method + describe(arguments));
        return true;
    }
    bool callProcedure(const QString& name, const QVariantList& arguments) override {
        if (name.compare("ShowMessage", Qt::CaseInsensitive) != 0)
            return false;
        calls.append(name + describe(arguments));
        return true;
    }
    bool setVariable(const QString& name, const QVariant& value) override {
        // Only variables already in the table can be set. A script's own names, such as n, are
        // refused here and do not end up among the host's variables.
        if (!variables.contains(name.toUpper()))
            return false;
        variables.insert(name.toUpper(), value);
        return true;
    }

private:
    static std::optional<QVariant> find(const QHash<QString, QVariant>& values, const QString& key) {
        const auto found = values.constFind(key.toUpper());
        if (found == values.constEnd())
            return std::nullopt;
        return *found;
    }
    static QString describe(const QVariantList& arguments) {
        QStringList texts;
        for (const QVariant& argument : arguments)
            texts.append(argument.toString());
        // Without arguments this gives "()", so each recorded call ends in parentheses.
        return '(' + texts.join(',') + ')';
    }
};
