/*
 * Times how fast recordset files are read back into text, once for an ordinary job and once for an
 * extremely wide schema. Each file is built a single time as a MemoryDataset and serialised by
 * writeRecordset before the clock starts, so the timed rounds hold only readRecordset and the walk
 * over the fields. main reports the first case as throughput and the second as plain seconds.
 */
#include "data/recordsetreader.h"
#include "data/recordsetwriter.h"

#include <cstdio>
#include <ctime>
#include <limits>

using namespace ordexa::data;

namespace {

// A job file as the business applications write them: the job's options and an invoice line
// per row, about 500 bytes a row.
QByteArray jobFile(int rows) {
    MemoryDataset dataset({{QStringLiteral("LayoutFile"), FieldType::String, 50},
                           {QStringLiteral("Exemplaren"), FieldType::Integer},
                           {QStringLiteral("Klant"), FieldType::String, 80},
                           {QStringLiteral("Adres"), FieldType::String, 120},
                           {QStringLiteral("Referentie"), FieldType::String, 80},
                           {QStringLiteral("Artikel"), FieldType::String, 20},
                           {QStringLiteral("Omschrijving"), FieldType::String, 200},
                           {QStringLiteral("Aantal"), FieldType::Float},
                           {QStringLiteral("Prijs"), FieldType::Currency},
                           {QStringLiteral("Datum"), FieldType::DateTime},
                           {QStringLiteral("Betaald"), FieldType::Boolean}});
    // The values are positional and must follow the field list above. The row number makes the
    // rows differ: row 3 gets ART-000003, Aantal 4.5, Prijs 59.97 and Betaald false.
    for (int i = 0; i < rows; ++i)
        dataset.appendRecord(
            {QStringLiteral("Factuur"), 2, QStringLiteral("Klant %1 & Zonen B.V.").arg(i),
             QStringLiteral("Hoofdstraat %1, 1234 AB Ergens, Nederland").arg(i),
             QStringLiteral("Uw bestelling %1 van 12 maart 2024, afleverbon %2, route Noord-Oost")
                 .arg(i + 50000)
                 .arg(i * 7),
             QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0')),
             QStringLiteral("Omschrijving van artikel %1 met \"aanhalingstekens\" en café-tekens, "
                            "lang genoeg om een echte factuurregel na te bootsen met wat extra tekst")
                 .arg(i),
             1.5 + i, 19.99 * i, QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(i), i % 2 == 0});
    return writeRecordset(dataset);
}

// A hostile job: a schema of many thousand fields and a few rows that name some of them.
QByteArray wideJobFile(int fields) {
    std::vector<FieldDef> defs;
    for (int i = 0; i < fields; ++i)
        defs.push_back({QStringLiteral("f%1").arg(i), FieldType::Integer});
    MemoryDataset dataset(std::move(defs));
    for (int row = 0; row < 3; ++row) {
        // Starts as invalid QVariants, so a field the loop below skips has no value in this row.
        std::vector<QVariant> values(static_cast<size_t>(fields));
        // Row 0 fills f0, f7, f14 and so on, row 1 starts at f1 and row 2 at f2. No field is
        // filled twice, and with 50,000 fields each row names 7,143 of them.
        for (int i = row; i < fields; i += 7)
            values[size_t(i)] = i;
        dataset.appendRecord(std::move(values));
    }
    return writeRecordset(dataset);
}

// Process CPU time of the fastest of five rounds: on a shared machine wall time measures the others.
template <typename Round> double bestOfFive(Round round) {
    // The largest double, so the first round always replaces it.
    double seconds = std::numeric_limits<double>::max();
    for (int run = 0; run < 5; ++run) {
        const std::clock_t start = std::clock();
        round();
        seconds = std::min(seconds, double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return seconds;
}

// Visits each field of each row, filled or not, so the wide file costs 150,000 conversions a round
// for its three rows.
qint64 readAllAsText(const QByteArray& bytes) {
    MemoryDataset dataset = readRecordset(bytes);
    qint64 characters = 0;
    for (dataset.first(); !dataset.eof(); dataset.next())
        for (int i = 0; i < dataset.fieldCount(); ++i)
            characters += dataset.field(i).asString().size();
    return characters;
}

} // namespace

int main() {
    const QByteArray bytes = jobFile(10000);
    const double megabytes = double(bytes.size()) / 1e6;
    qint64 characters = 0;
    // The count is captured by reference and overwritten each round; the rounds read the same
    // bytes, so the last one serves for the printout.
    const double seconds = bestOfFive([&] { characters = readAllAsText(bytes); });
    std::printf("recordset read: 10000 rows, %.2f MB, %lld characters of text, CPU time, best of 5: %.3f s, "
                "%.1f MB/s "
                "(target 50 MB/s)\n",
                megabytes, static_cast<long long>(characters), seconds, megabytes / seconds);

    const QByteArray wide = wideJobFile(50000);
    const double wideSeconds = bestOfFive([&] { readAllAsText(wide); });
    std::printf("recordset read: 50000 fields, 3 rows, %.2f MB, CPU time, best of 5: %.3f s\n",
                double(wide.size()) / 1e6, wideSeconds);
    return 0;
}
