#pragma once

#include "design/designercore/layoutdocument.h"
#include "engine/model/report.h"

#include <QFile>

// Small layouts for the designer's tests.
namespace designerfixture {

using namespace ordexa;
using namespace ordexa::engine;
using namespace ordexa::designer;

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A layout whose dictionary holds the variable with the expression, saved at `path`.
inline void writeLayoutWithVariable(const QString& path, const QString& name, const QString& expression) {
    Report report;
    report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Report))->setName("Page1");
    if (!name.isEmpty())
        report.dictionary().Set(name, expression);
    report.SaveToFile(path);
}

} // namespace designerfixture
