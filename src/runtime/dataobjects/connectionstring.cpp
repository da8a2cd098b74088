/*
 * Reads "key=value;" connection strings and turns them into the settings for a Qt SQL driver. One
 * parser serves both uses: the constructor keeps its pairs for lookup, while masking uses the
 * positions it records to overwrite passwords in the original text. The Provider key picks SQLite
 * or PostgreSQL, and any other or absent provider goes to ODBC. Keys are compared without regard
 * to case throughout.
 */
#include "runtime/dataobjects/connectionstring.h"

namespace ordexa::dataobjects {

namespace {

struct Part {
    QString key;
    QString value;
    qsizetype valueStart = 0; // position of the raw value in the text
    // One past the raw value; for a braced value the closing brace is inside the range.
    qsizetype valueEnd = 0;
};

// Pairs with the position of each raw value, so that masking can rewrite the text in place.
std::vector<Part> parse(const QString& text) {
    std::vector<Part> parts;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype eq = text.indexOf(u'=', pos);
        const qsizetype semicolon = text.indexOf(u';', pos);
        // The next "=" belongs to a later part when a semicolon comes first: in "a;b=1" the "a" is
        // skipped and parsing resumes at "b".
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            if (semicolon < 0)
                break;
            pos = semicolon + 1; // a part without "=" carries nothing
            continue;
        }
        Part part;
        part.key = text.mid(pos, eq - pos).trimmed();
        qsizetype start = eq + 1;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        qsizetype end = 0;
        // Braces let a value hold semicolons: "{a;b}" gives "a;b", with its inner blanks kept.
        // Without a closing brace the value runs to the end of the text.
        if (start < text.size() && text.at(start) == u'{') {
            const qsizetype close = text.indexOf(u'}', start);
            end = close < 0 ? text.size() : close + 1;
            part.value = text.mid(start + 1, (close < 0 ? text.size() : close) - start - 1);
            const qsizetype next = text.indexOf(u';', end);
            pos = next < 0 ? text.size() : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', start);
            end = next < 0 ? text.size() : next;
            part.value = text.mid(start, end - start).trimmed();
            pos = next < 0 ? text.size() : next + 1;
        }
        part.valueStart = start;
        part.valueEnd = end;
        // A part such as "=x" is dropped, but pos has already moved past it, so the loop still
        // advances.
        if (!part.key.isEmpty())
            parts.push_back(part);
    }
    return parts;
}

bool isPasswordKey(const QString& key) {
    return key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0 ||
           key.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0;
}

bool isKey(const QString& key, const char16_t* name) {
    return key.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ConnectionString::ConnectionString(const QString& text) {
    for (const Part& part : parse(text))
        m_pairs.emplace_back(part.key, part.value);
}

// The first of duplicate keys wins. A missing key and an empty value both come back empty; has()
// tells them apart.
QString ConnectionString::value(const QString& key) const {
    for (const auto& [name, value] : m_pairs)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool ConnectionString::has(const QString& key) const {
    for (const auto& pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::masked(const QString& text) {
    QString result = text;
    const std::vector<Part> parts = parse(text);
    // Back to front, because each replacement may change the length and shift what follows. In
    // "PWD=ab;Password=cdef" the second value starts at 16; masking "ab" first would move it to
    // 17.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (isPasswordKey(it->key))
            result.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("***"));
    return result;
}

SqlConnectionSettings sqlConnectionSettings(const QString& connectionString) {
    const ConnectionString parts(connectionString);
    const QString provider = parts.value(QStringLiteral("Provider"));
    SqlConnectionSettings settings;
    if (provider.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0) {
        settings.driver = QStringLiteral("QSQLITE");
        settings.databaseName = parts.value(QStringLiteral("Data Source"));
        return settings;
    }
    if (provider.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        settings.driver = QStringLiteral("QPSQL");
        // Going through the pairs in order lets synonyms such as Host and Server fill the same
        // field, the last one winning. Unknown keys are ignored, and a port that is not a number
        // becomes 0.
        for (const auto& [key, value] : parts.pairs()) {
            if (isKey(key, u"Host") || isKey(key, u"Server"))
                settings.host = value;
            else if (isKey(key, u"Port"))
                settings.port = value.toInt();
            else if (isKey(key, u"Database"))
                settings.databaseName = value;
            else if (isKey(key, u"User ID") || isKey(key, u"Username"))
                settings.user = value;
            else if (isPasswordKey(key))
                settings.password = value;
        }
        return settings;
    }
    settings.driver = QStringLiteral("QODBC");
    // The ODBC driver takes a full connection string when it names a driver or server, and
    // otherwise a data source name with the credentials beside it.
    if (parts.has(QStringLiteral("Driver")) || parts.has(QStringLiteral("Server")) ||
        !parts.has(QStringLiteral("DSN"))) {
        // The text goes in whole, so databaseName then carries any password the string holds,
        // while the user and password fields stay unset.
        settings.databaseName = connectionString;
        return settings;
    }
    settings.databaseName = parts.value(QStringLiteral("DSN"));
    settings.user = parts.value(QStringLiteral("UID"));
    settings.password = parts.value(QStringLiteral("PWD"));
    return settings;
}

} // namespace ordexa::dataobjects
