#pragma once

#include <QListWidget>

namespace ordexa {

// A list of items each with a check mark that may also be greyed.
class CheckListBox : public QListWidget {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TCHECKLISTBOX")

public:
    explicit CheckListBox(QWidget* parent = nullptr);

    QStringList items() const;
    void setItems(const QStringList& items);
    // Per item: 0 unchecked, 1 checked, -1 greyed.
    QList<int> states() const;
    void setStates(const QList<int>& states);
};

} // namespace ordexa
