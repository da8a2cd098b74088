#pragma once

#include "support/exceptions.h"
#include "support/textfile.h"

namespace ordexa {

enum class TToStore { Datum = 0x1, Tijd = 0x2 };
Q_DECLARE_FLAGS(SToStore, TToStore)
Q_DECLARE_OPERATORS_FOR_FLAGS(SToStore)

// Stamped log lines: [date ][time ]  ExtraText - message. The file is opened for each entry
// and closed right after it, so other programs may read, copy or delete it between entries.
class TzrLog : public TzrTextFile {
    Q_OBJECT

public:
    explicit TzrLog(QObject* owner = nullptr);

    SToStore WhatToStore() const { return m_whatToStore; }
    void SetWhatToStore(SToStore what) { m_whatToStore = what; }
    QString ExtraText() const { return m_extraText; }
    void SetExtraText(const QString& text) { m_extraText = text; }

    bool Open();
    void AddLine(const QString& message);
    void AddException(const Exception& error);

    // The line AddLine writes, without its line end.
    QString FormatLine(const QString& message) const;

private:
    SToStore m_whatToStore;
    QString m_extraText;
};

} // namespace ordexa
