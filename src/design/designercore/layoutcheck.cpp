/*
 * Walks a report without printing it and gathers what would go wrong as a list of findings.
 * checkLayout builds a Checker, whose constructor indexes the data sets by lower-case name; run
 * then checks the components page by page, the variables, the fonts and the job binding.
 * Expressions pass two separate checks: one for syntax, one that picks out field references and
 * looks them up in the index. Each check reports through add, and run sorts the list by severity
 * at the end.
 */
#include "design/designercore/layoutcheck.h"

#include "design/designercore/datadictionary.h"
#include "design/designercore/expressioncheck.h"
#include "design/designercore/fontparts.h"
#include "design/designercore/layoutnavigation.h"
#include "design/designercore/lengthunit.h"
#include "design/designercore/scriptcheck.h"
#include "engine/expressions/expressionlexer.h"
#include "engine/expressions/memotext.h"
#include "engine/model/report.h"

#include <QHash>
#include <QSet>
#include <map>

namespace ordexa::designer {

using namespace engine;
using Severity = LayoutFinding::Severity;

namespace {

constexpr double kTolerance = 0.5; // points: what a rounding may leave

QString mm(double points) {
    return QStringLiteral("%1 mm").arg(toUnit(points, LengthUnit::Millimetre), 0, 'f', 1);
}

// A data set's field as an expression names it: _Orders."Total".
struct FieldReference {
    QString dataset;
    QString field;
};

// Dataset."Field" wherever it stands, also inside brackets within the expression.
void collectReferences(const QString& expression, QList<FieldReference>& references, int depth = 0) {
    // Each bracket inside a bracket is one more call; the limit keeps a deeply nested text from
    // using up the stack. Deeper references are left unchecked.
    if (depth > 16)
        return;
    QList<Token> tokens;
    try {
        tokens = tokenize(expression);
    } catch (const Exception&) {
        return; // the syntax check reports it
    }
    // A reference is three tokens in a row: a name, a dot and a quoted name. In [_Orders."Total"]
    // * 2 the first token is a bracket, so its text is read again one level down, and there the
    // three tokens give _Orders and Total.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Bracket)
            collectReferences(token.text, references, depth + 1);
        else if (token.kind == TokenKind::Name && i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
                 tokens[i + 2].kind == TokenKind::QuotedName)
            references.append({token.text, tokens[i + 2].text});
    }
}

class Checker {
public:
    // The keys are in lower case, so every lookup in m_datasets must lower its name too. The
    // sample job is needed only here, to learn the fields; the report is kept by reference and
    // must outlive the Checker.
    Checker(const Report& report, const QString& sampleJob) : m_report(report) {
        for (const DataDictionary::Dataset& dataset : DataDictionary(report, sampleJob).datasets())
            m_datasets.insert(dataset.name.toLower(), dataset);
    }

    QList<LayoutFinding> run() {
        for (const auto& page : m_report.pages()) {
            for (ReportComponent* component : componentsOf(*page)) {
                checkSyntax(*component);
                checkData(*component);
            }
            // Sizes and overlaps are judged only on pages of the Report kind; the syntax and data
            // checks above cover the components of every page.
            if (page->kind() == ReportPage::Kind::Report)
                checkPlacement(*page);
        }
        for (const auto& variable : m_report.dictionary().variables()) {
            if (const auto problem = expressionProblem(variable.expression))
                add(Severity::Error, {},
                    QStringLiteral("variable %1: %2").arg(variable.name, problem->message));
            // The empty component name files the finding under the layout as a whole; the variable
            // is named in the message instead.
            checkReferences(QString(), QStringLiteral("variable %1").arg(variable.name), variable.expression);
        }
        checkFonts();
        checkJobBinding();
        // Severity is declared as Error, Warning, Note, so the smaller value comes first. The sort
        // must be stable: findings of one severity then stay in the order in which the checks
        // above added them.
        std::stable_sort(
            m_findings.begin(), m_findings.end(),
            [](const LayoutFinding& a, const LayoutFinding& b) { return a.severity < b.severity; });
        return m_findings;
    }

private:
    void add(Severity severity, const QString& component, const QString& message) {
        LayoutFinding finding{severity, component, message};
        // An expression that names the same missing field twice, or two variables that lead to
        // equal text, would otherwise give the same line again. Equal means severity, component
        // and message alike.
        if (!m_findings.contains(finding))
            m_findings << finding;
    }

    // Picks the parser by the kind of property: memo text, a bare expression or a script.
    // Read-only and blank values are skipped, and a property of another kind has no syntax to
    // check.
    void checkSyntax(const ReportComponent& component) {
        for (const auto& def : component.propertyDefs()) {
            if (def.readOnly)
                continue;
            const QString text = component.property(def.name).toString();
            if (text.trimmed().isEmpty())
                continue;
            std::optional<SyntaxProblem> problem;
            switch (def.type.kind) {
            case PropertyKind::ExpressionText:
                problem = memoTextProblem(text);
                break;
            case PropertyKind::Expression:
                problem = expressionProblem(text);
                break;
            case PropertyKind::Script:
                if (const auto script = scriptProblem(text))
                    add(Severity::Error, component.name(),
                        QStringLiteral("%1: %2").arg(def.name, script->message));
                // scriptProblem has its own result type, so a script's finding is added right here
                // and the common report below is passed over.
                continue;
            default:
                continue;
            }
            if (problem)
                add(Severity::Error, component.name(),
                    QStringLiteral("%1: %2").arg(def.name, problem->message));
        }
    }

    void checkData(const ReportComponent& component) {
        for (const auto& def : component.propertyDefs()) {
            const QString text = component.property(def.name).toString();
            if (def.type.kind == PropertyKind::DataSetName && !text.trimmed().isEmpty()) {
                bool count = false;
                // A value of 5 converts, so it passes as a count; Orders does not convert and must
                // be among the known data sets.
                text.trimmed().toInt(&count); // a number of records to print, without data
                if (!count && !m_datasets.contains(text.trimmed().toLower()))
                    add(Severity::Error, component.name(),
                        QStringLiteral("%1: the data set %2 does not exist").arg(def.name, text.trimmed()));
            } else if (def.type.kind == PropertyKind::ExpressionText) {
                // Only the parts split marks as expressions can refer to fields; the plain text
                // between them is skipped, so a dotted name there is not taken for a reference.
                for (const MemoText::Part& part : MemoText::split(text).parts)
                    if (part.isExpression)
                        checkReferences(component.name(), def.name, part.text);
            } else if (def.type.kind == PropertyKind::Expression) {
                checkReferences(component.name(), def.name, text);
            }
        }
    }

    // `where` only labels the message: a property's name or "variable" with its name. An
    // expression that cannot be read into tokens yields no references at its level and so no
    // finding here.
    void checkReferences(const QString& component, const QString& where, const QString& expression) {
        QList<FieldReference> references;
        collectReferences(expression, references);
        for (const FieldReference& reference : references) {
            const auto dataset = m_datasets.constFind(reference.dataset.toLower());
            if (dataset == m_datasets.constEnd()) {
                add(Severity::Error, component,
                    QStringLiteral("%1: the data set %2 does not exist").arg(where, reference.dataset));
                // Without the data set there are no fields to compare, so one wrong name gives one
                // error and not two.
                continue;
            }
            // A data set whose fields are not known here (closed, no sample) is not judged.
            if (dataset->fields.empty())
                continue;
            const bool known =
                std::any_of(dataset->fields.cbegin(), dataset->fields.cend(), [&](const auto& field) {
                    return field.name.compare(reference.field, Qt::CaseInsensitive) == 0;
                });
            if (!known)
                add(Severity::Error, component,
                    QStringLiteral("%1: %2 has no field \"%3\"").arg(where, dataset->name, reference.field));
        }
    }

    // Looks at the objects in the page's bands. Their positions count from the left margin and the
    // band's top, so the limits are the paper's width less both margins and the band's height.
    // With a width of 539 points, an object ending at 539.4 passes and one ending at 539.6 is
    // reported.
    void checkPlacement(const ReportPage& page) {
        const double width = page.paperSize().width() - page.margins().left() - page.margins().right();
        for (const auto& band : page.bands()) {
            QList<const ReportObject*> texts;
            for (const auto& object : band->objects()) {
                // Normalized, so that an object with a negative width or height is measured by its
                // real edges; the messages still show the values as the layout holds them.
                const QRectF rect = object->rect().normalized();
                if (rect.bottom() > band->height() + kTolerance || rect.top() < -kTolerance)
                    add(Severity::Error, object->name(),
                        QStringLiteral("reaches out of its band %1 (Top %2, Height %3 in a band of %4): on "
                                       "paper it prints over what follows")
                            .arg(band->name(), mm(object->rect().top()), mm(object->rect().height()),
                                 mm(band->height())));
                if (rect.left() < -kTolerance || rect.right() > width + kTolerance)
                    add(Severity::Error, object->name(),
                        QStringLiteral("reaches off the page (Left %1, Width %2 on %3 between the margins)")
                            .arg(mm(object->rect().left()), mm(object->rect().width()), mm(width)));
                // An object that is hidden or has no memo texts prints no text that could collide,
                // so it stays out of the comparison below.
                if (object->visible() && !object->memoTexts().isEmpty())
                    texts << object.get();
            }
            // Each pair is compared once, and the finding goes to the later object of the two. The
            // overlap must exceed the tolerance in both directions: boxes that only share an edge,
            // or overlap by 0.3 points in height, are not reported.
            for (qsizetype i = 0; i < texts.size(); ++i)
                for (qsizetype j = i + 1; j < texts.size(); ++j) {
                    const QRectF overlap = texts[i]->rect().normalized() & texts[j]->rect().normalized();
                    if (overlap.width() > kTolerance && overlap.height() > kTolerance)
                        add(Severity::Warning, texts[j]->name(),
                            QStringLiteral("lies over %1: their texts print over each other")
                                .arg(texts[i]->name()));
                }
        }
    }

    // The resolver is asked once per family, not per object: `installed` and `replaced` remember
    // the answer under the trimmed lower-case name. The first object's font thus decides for all
    // objects with that family.
    void checkFonts() {
        // Each family once, with the objects that use it.
        std::map<QString, std::pair<FontReplacement, QStringList>> replaced;
        QSet<QString> installed;
        for (const auto& page : m_report.pages())
            for (ReportObject* object : objectsOf(*page)) {
                if (!object->hasProperty(QStringLiteral("Font.Name")))
                    continue;
                const FontSpec font = fontOf(*object);
                const QString key = font.family.trimmed().toLower();
                if (installed.contains(key))
                    continue;
                auto found = replaced.find(key);
                if (found == replaced.end()) {
                    const auto replacement = fontReplacement(font);
                    if (!replacement) {
                        // No replacement can also mean that no font was found at all; such a
                        // family is remembered here too and gives no finding.
                        installed.insert(key);
                        continue;
                    }
                    // The list starts with the family as first written, for the message; the names
                    // of the objects follow. One is added right below, so the list holds at least
                    // two entries and users.front() is valid later.
                    found = replaced.emplace(key, std::pair(*replacement, QStringList{font.family})).first;
                }
                found->second.second << object->name();
            }
        for (const auto& [key, entry] : replaced) {
            const auto& [replacement, names] = entry;
            const QString family = names.front();
            const QStringList users = names.mid(1);
            // Up to three objects are listed in full; five become "Memo1, Memo2, Memo3 and 2
            // more".
            const QString usedBy = users.size() > 3 ? QStringLiteral("%1 and %2 more")
                                                          .arg(users.mid(0, 3).join(QStringLiteral(", ")))
                                                          .arg(users.size() - 3)
                                                    : users.join(QStringLiteral(", "));
            add(replacement.sameWidths ? Severity::Note : Severity::Warning, users.front(),
                QStringLiteral("the font \"%1\" is not installed: it prints as %2%3 (used by %4)")
                    .arg(family, replacement.family,
                         replacement.sameWidths ? QStringLiteral(", which has the same widths")
                                                : QStringLiteral(", lines may break elsewhere"),
                         usedBy));
        }
    }

    void checkJobBinding() {
        // One variable of this name serves every data set, so with it there is nothing to look
        // for.
        if (m_report.dictionary().IndexOf(QStringLiteral("DataSource")) >= 0)
            return;
        for (const QString& name : m_report.datasetNames())
            if (DataDictionary::readsTheJob(m_report, name))
                add(Severity::Warning, name.mid(1),
                    QStringLiteral("reads the job, but the layout has no variable DataSource to hand it the "
                                   "job's file"));
    }

    const Report& m_report;
    QHash<QString, DataDictionary::Dataset> m_datasets;
    QList<LayoutFinding> m_findings;
};

} // namespace

QString LayoutFinding::text() const {
    const QString kind = severity == Severity::Error     ? QStringLiteral("error")
                         : severity == Severity::Warning ? QStringLiteral("warning")
                                                         : QStringLiteral("note");
    // The texts go in with a single arg call, so a %1 inside a message or a name is printed as it
    // stands and not filled in.
    return component.isEmpty() ? QStringLiteral("%1: %2").arg(kind, message)
                               : QStringLiteral("%1: %2: %3").arg(kind, component, message);
}

QList<LayoutFinding> checkLayout(const Report& report, const QString& sampleJob) {
    return Checker(report, sampleJob).run();
}

} // namespace ordexa::designer
