/*
 * Gives a driver's paper sources the numbers that settings and jobs know them by. A keyword is
 * folded to lower-case letters and digits and looked up in a fixed table; sources the table lacks,
 * and repeats of a number already given, are counted up from 256.
 */
#include "printing/paperbins.h"

#include <QHash>
#include <QSet>

namespace ordexa::printing {

namespace {

constexpr int firstDriverSpecificBin = 256;

// Keywords compared without case, blanks, "-" and "_", so PPD choices ("LargeCapacity") and IPP
// keywords ("large-capacity") meet.
QString folded(const QString& keyword) {
    QString result;
    for (const QChar c : keyword)
        if (c.isLetterOrNumber())
            result += c.toLower();
    return result;
}

// Keys must be written in folded form, as the lookup folds the keyword first; a key with a capital
// or a hyphen would not be found.
const QHash<QString, int>& standardNumbers() {
    static const QHash<QString, int> numbers{
        {QStringLiteral("upper"), 1},          {QStringLiteral("top"), 1},
        {QStringLiteral("onlyone"), 1},        {QStringLiteral("only"), 1},
        {QStringLiteral("lower"), 2},          {QStringLiteral("bottom"), 2},
        {QStringLiteral("middle"), 3},         {QStringLiteral("manual"), 4},
        {QStringLiteral("manualfeed"), 4},     {QStringLiteral("envelope"), 5},
        {QStringLiteral("envmanual"), 6},      {QStringLiteral("envelopemanual"), 6},
        {QStringLiteral("manualenvelope"), 6}, {QStringLiteral("auto"), 7},
        {QStringLiteral("autoselect"), 7},     {QStringLiteral("tractor"), 8},
        {QStringLiteral("smallformat"), 9},    {QStringLiteral("smallfmt"), 9},
        {QStringLiteral("largeformat"), 10},   {QStringLiteral("largefmt"), 10},
        {QStringLiteral("largecapacity"), 11}, {QStringLiteral("cassette"), 14},
        {QStringLiteral("formsource"), 15},
    };
    return numbers;
}

} // namespace

int standardBinNumber(const QString& keyword) {
    return standardNumbers().value(folded(keyword), 0);
}

// The result has one entry per bin in the same order, which lets callers use an index in both
// lists. "Upper", "Top" and "Tray X" become 1, 256 and 257: "Top" also means 1, which is taken by
// then.
QList<PaperBin> numberPaperBins(const QList<DriverBin>& bins) {
    QList<PaperBin> result;
    QSet<int> taken;
    int nextDriverSpecific = firstDriverSpecificBin;
    for (const DriverBin& bin : bins) {
        int number = standardBinNumber(bin.keyword);
        if (number == 0 || taken.contains(number))
            number = nextDriverSpecific++;
        taken.insert(number);
        result.append({number, bin.text.isEmpty() ? bin.keyword : bin.text});
    }
    return result;
}

} // namespace ordexa::printing
