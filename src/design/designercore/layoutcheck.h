#pragma once

#include <QList>
#include <QString>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// One thing the layout check found.
struct LayoutFinding {
    enum class Severity { Error, Warning, Note };
    Severity severity = Severity::Error;
    QString component; // the page, band or object it is about; empty: the layout as a whole
    QString message;

    // "error: Memo3: ..." as the command line prints it.
    QString text() const;
    bool operator==(const LayoutFinding&) const = default;
};

// What would go wrong on paper, found without printing: objects that reach out of their band or
// off the page, texts lying over each other, data sets and fields that do not exist, expressions
// and scripts that do not parse, fonts that are not installed (and what prints instead), file
// objects that read the job where the layout has no variable DataSource. Fields are known for
// open data objects, and for file objects that read the job when `sampleJob` names a job file.
// Errors first, then warnings, then notes; each in the layout's order.
QList<LayoutFinding> checkLayout(const engine::Report& report, const QString& sampleJob = QString());

} // namespace ordexa::designer
