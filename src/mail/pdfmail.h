#pragma once

#include "config/setupvalues.h"

#include <QString>

namespace ordexa::mail {

// Mails the PDF to the recipient with the server, sender and copy address of the settings.
// Everything is checked before the server is contacted; any failure raises an error whose
// message says what was wrong. The PDF is only read.
void mailPdf(const QString& pdfPath, const QString& recipient, const QString& subject,
             const SetupValues& settings);

} // namespace ordexa::mail
