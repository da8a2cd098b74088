#pragma once

#include <QString>
#include <optional>

namespace ordexa::printing {

// One copy of a job as the program names it in the print queue: the job's token and the copy's
// number after the document's title. The print system keeps the names of its jobs, so after an
// interruption the program can ask it which copies it already holds.
struct CopyTag {
    QString token; // 16 hexadecimal digits
    int copy = 1;
    int copies = 1;

    bool operator==(const CopyTag&) const = default;
};

// A new token: 64 random bits, unique enough for every job of every machine on one print server.
QString newJobToken();

// "<title> [<copy>/<copies> <token>]", the title shortened (never the tag) so that the whole name
// fits the 255 bytes a print system takes.
QString taggedJobName(const QString& title, const CopyTag& tag);
// The tag of a name made by taggedJobName; none for any other name.
std::optional<CopyTag> copyTagOf(const QString& jobName);
// The name cut at a character boundary to at most 255 bytes of UTF-8: a longer name is refused.
QString fitJobName(const QString& name);

} // namespace ordexa::printing
