#pragma once

#include "design/designercore/datadictionary.h"

#include <QSet>
#include <QTreeWidget>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// The data a layout offers, as a tree: data sets with their fields, the variables, the report
// values. Items drag onto the designer's page (a field becomes a memo, a data set a data band)
// and into texts, where they arrive as their memo text.
class DataTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit DataTree(QWidget* parent = nullptr);

    // Reads the report again; what was expanded stays expanded, and the tree stays as it is
    // when the data did not change.
    void fill(const engine::Report& report, const QString& sampleJob = QString());
    static std::optional<DataItem> dataItemOf(const QTreeWidgetItem* item);
    std::optional<DataItem> currentDataItem() const { return dataItemOf(currentItem()); }
    // The item of a data set, field, variable or report value; nullptr when it is not shown.
    QTreeWidgetItem* itemFor(const DataItem& item) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    QStringList m_shown;  // what the tree shows, to see whether the report's data changed
    QSet<QString> m_seen; // the items shown with children so far, by path
};

} // namespace ordexa::designer
