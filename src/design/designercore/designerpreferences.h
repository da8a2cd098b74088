#pragma once

#include "design/designercore/designsettings.h"

#include <QHash>
#include <QString>
#include <functional>

namespace ordexa::designer {

// What the designer keeps between its runs, outside every layout: the unit and the grid, and the
// sample job of each layout. Where it is kept is the program's business: it hands in how to read
// and write a value by name (nothing given: in memory only).
class DesignerPreferences {
public:
    using Read = std::function<QString(const QString& name)>;
    using Write = std::function<void(const QString& name, const QString& value)>;

    DesignerPreferences() = default;
    DesignerPreferences(Read read, Write write) : m_read(std::move(read)), m_write(std::move(write)) {}

    DesignSettings designSettings() const;
    void setDesignSettings(const DesignSettings& settings);

    // The sample job remembered for a layout file; empty when none.
    QString sampleJob(const QString& layoutFile) const;
    void setSampleJob(const QString& layoutFile, const QString& jobFile);

private:
    QString read(const QString& name) const;
    void write(const QString& name, const QString& value);

    Read m_read;
    Write m_write;
    QHash<QString, QString> m_memory;
};

} // namespace ordexa::designer
