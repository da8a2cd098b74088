/*
 * Presents the rows of a list widget as two parallel lists, one of texts and one of check states,
 * matched by position. Set the items first and the states after, because setItems rebuilds the
 * rows unchecked.
 */
#include "config/widgets/checklistbox.h"

namespace ordexa {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {}

QStringList CheckListBox::items() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void CheckListBox::setItems(const QStringList& items) {
    clear();
    for (const QString& text : items) {
        auto* entry = new QListWidgetItem(text, this);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        // An item shows a check box only once it has a check state, so the flags alone would not
        // be enough.
        entry->setCheckState(Qt::Unchecked);
    }
}

QList<int> CheckListBox::states() const {
    QList<int> result;
    for (int i = 0; i < count(); ++i) {
        const Qt::CheckState state = item(i)->checkState();
        result << (state == Qt::Checked ? 1 : state == Qt::Unchecked ? 0 : -1);
    }
    return result;
}

void CheckListBox::setStates(const QList<int>& states) {
    // The shorter of the two lists sets the end: rows without a state keep the one they have, and
    // surplus states are ignored.
    for (int i = 0; i < count() && i < states.size(); ++i)
        item(i)->setCheckState(states[i] == 1   ? Qt::Checked
                               : states[i] == 0 ? Qt::Unchecked
                                                : Qt::PartiallyChecked);
}

} // namespace ordexa
