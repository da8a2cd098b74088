/*
 * Reads the two code page numbers from the settings store and applies them one by one, so that a
 * bad value for one does not stop the other.
 */
#include "config/codepagesettings.h"

#include "config/registrystorage.h"
#include "support/codepage.h"
#include "support/interaction.h"

namespace ordexa {

void applyCodePageSettings(const QString& storeName) {
    TzrRegIni store;
    store.Open(QStringLiteral("Korvane\\") + storeName);
    const auto apply = [&](const QString& name, void (*set)(int)) {
        // An absent value and one of only spaces both end up empty here and leave the current code
        // page alone.
        const QString text = store.ReadString(QStringLiteral("CodePage"), name, QString()).trimmed();
        if (text.isEmpty())
            return;
        bool ok = false;
        const int codePage = text.toInt(&ok);
        try {
            // Thrown inside the try so that text such as "abc" is reported in the same way as a
            // number the setter rejects.
            if (!ok)
                throw EConvertError(
                    QStringLiteral("CodePage %1: '%2' is not a code page number").arg(name, text));
            set(codePage);
        } catch (const Exception& error) {
            interaction().showException(error);
        }
    };
    apply(QStringLiteral("Ansi"), codepage::setAnsiCodePage);
    apply(QStringLiteral("Oem"), codepage::setOemCodePage);
}

} // namespace ordexa
