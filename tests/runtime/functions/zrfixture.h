#pragma once

#include "engine/expressions/expression.h"
#include "runtime/functions/zrfunctions.h"
#include "support/interaction.h"

#include <QStringList>

// Evaluates expressions with the report functions registered, and answers their message boxes
// by recording the texts.
class ZrFixture : public ordexa::Interaction {
public:
    ZrFixture() {
        ordexa::design::registerReportFunctions();
        ordexa::setInteraction(this);
    }
    ~ZrFixture() override { ordexa::setInteraction(nullptr); }

    QVariant value(const QString& expression) {
        ordexa::engine::EvalContext context;
        return evaluator.evaluate(expression, context);
    }
    QString text(const QString& expression) { return ordexa::engine::valueToText(value(expression)); }
    // The messages shown since the last call.
    QStringList takeMessages() { return std::exchange(messages, {}); }

    void showException(const ordexa::Exception& error) override { messages.append(error.message()); }
    void showMessage(const QString& text) override { messages.append(text); }
    void showError(const QString& text) override { messages.append(text); }

    ordexa::engine::Evaluator evaluator;
    QStringList messages;
};
