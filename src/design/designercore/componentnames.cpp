/*
 * Finds free component names by counting up from 1, and checks that a name can serve as an
 * identifier.
 */
#include "design/designercore/componentnames.h"

#include "engine/model/report.h"

namespace ordexa::designer {

QString uniqueName(const engine::Report& report, const QString& base, const QStringList& alsoTaken) {
    // Gaps are filled: with Memo1 and Memo3 taken, the base "Memo" gives Memo2.
    for (int number = 1;; ++number) {
        const QString name = base + QString::number(number);
        if (!report.findComponent(name) && !alsoTaken.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

bool isValidComponentName(const QString& name) {
    // The empty test must come first, as front() needs a character. Letters are Unicode letters,
    // so "Ä1" passes.
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

} // namespace ordexa::designer
