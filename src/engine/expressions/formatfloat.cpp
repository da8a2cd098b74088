#include "engine/expressions/formatfloat.h"

#include "support/formatsettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ordexa::engine {

namespace {

// What one section of the format asks for.
struct Layout {
    int integerPlaces = 0;     // "0" and "#" before the decimal point
    int minIntegerDigits = 0;  // from the first "0" before the point on
    int fractionPlaces = 0;    // "0" and "#" after it
    int minFractionDigits = 0; // up to the last "0" after it
    bool grouping = false;
    bool scientific = false;
    // Both "0" and "#" after the exponent mark count, and the exponent is filled up to this many
    // digits.
    int exponentDigits = 0;
};

// A ";" inside quotes does not split. The quotes stay in the section because the later passes need
// them to tell literals from digit places. The list has at least one entry, even if it is empty.
QStringList splitSections(const QString& format) {
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Layout analyse(const QString& section) {
    Layout layout;
    bool afterPoint = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (layout.scientific) {
                ++layout.exponentDigits;
            } else if (afterPoint) {
                ++layout.fractionPlaces;
                // Takes the position of the latest "0", so "0.0#0#" has four places of which three
                // are always written.
                if (c == u'0')
                    layout.minFractionDigits = layout.fractionPlaces;
            } else {
                ++layout.integerPlaces;
                // From the first "0" on, a "#" counts as well: "#,##0" needs one digit, "0##"
                // three.
                if (c == u'0' || layout.minIntegerDigits > 0)
                    ++layout.minIntegerDigits;
            }
        } else if (c == u'.' && !layout.scientific) {
            afterPoint = true;
        } else if (c == u',' && !afterPoint && !layout.scientific) {
            layout.grouping = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            layout.scientific = true;
            // Skips the sign; the "0" and "#" that follow now count for the exponent.
            ++i;
        }
    }
    return layout;
}

// Places after the point that the plain path below writes itself.
constexpr int maxPlainPlaces = 15;

// A format of digit places alone: "#" and "0" (and "," for grouping) before the point, "0"s after
// it, one section. Such a format writes every digit of the number and nothing else, which the
// plain path writes without going through the section character by character.
bool isPlain(const QStringList& sections, const Layout& layout) {
    if (sections.size() != 1 || layout.scientific || layout.integerPlaces == 0 ||
        layout.fractionPlaces != layout.minFractionDigits || layout.fractionPlaces > maxPlainPlaces)
        return false;
    bool afterPoint = false;
    for (QChar c : sections.first()) {
        if (c == u'.' && !afterPoint)
            afterPoint = true;
        else if (c != u'0' && (afterPoint || (c != u'#' && c != u',')))
            return false;
    }
    return true;
}

// A format taken apart: its sections and what each asks for.
struct ParsedFormat {
    QStringList sections;
    std::vector<Layout> layouts;
    bool plain = false;
};

const ParsedFormat& parsedFormat(const QString& format) {
    // A report formats every value of a column with the same few formats.
    constexpr size_t Limit = 32;
    thread_local std::vector<std::pair<QString, ParsedFormat>> known;
    for (const auto& [text, parsed] : known)
        if (text == format)
            return parsed;
    if (known.size() >= Limit)
        known.clear();
    ParsedFormat parsed;
    parsed.sections = splitSections(format);
    for (const QString& section : parsed.sections)
        parsed.layouts.push_back(analyse(section));
    parsed.plain = isPlain(parsed.sections, parsed.layouts.front());
    return known.emplace_back(format, std::move(parsed)).second;
}

struct Digits {
    QString integer;
    QString fraction;
    int exponent = 0;
};

// magnitude must not be negative; the sign is left to formatFloat.
Digits digitsOf(double magnitude, const Layout& layout) {
    Digits digits;
    // Zero is left out because it has no logarithm; its exponent stays 0.
    if (layout.scientific && magnitude != 0) {
        const int leading = std::max(layout.integerPlaces, 1);
        // Leaves as many digits before the point as the pattern has places. 12345 gets exponent 4
        // with "0.00E+00" (1.23) and 3 with "00.0E+0" (12.3).
        digits.exponent = int(std::floor(std::log10(magnitude))) - (leading - 1);
        auto integerDigits = [&] {
            const QString fixed =
                QString::number(magnitude / std::pow(10.0, digits.exponent), 'f', layout.fractionPlaces);
            const qsizetype point = fixed.indexOf(u'.');
            return point < 0 ? fixed.size() : point;
        };
        // With "0.00E+0", 9.996 rounds to "10.00", so the exponent goes from 0 to 1 and the
        // mantissa becomes 0.9996, written as 1.00.
        if (integerDigits() > leading) // rounding carried into one more digit
            ++digits.exponent;
        const double mantissa = magnitude / std::pow(10.0, digits.exponent);
        magnitude = mantissa;
    }
    const QString fixed = QString::number(magnitude, 'f', layout.fractionPlaces);
    const qsizetype point = fixed.indexOf(u'.');
    digits.integer = point < 0 ? fixed : fixed.left(point);
    digits.fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // A lone zero is dropped so that "#.##" can give ".5"; the padding below restores it where the
    // pattern has a "0".
    if (digits.integer == u"0")
        digits.integer.clear();
    while (digits.integer.size() < layout.minIntegerDigits)
        digits.integer.prepend(u'0');
    // Drops optional zeros only: 2.5 stays "2.50" with "0.00" but becomes "2.5" with "0.0#".
    while (digits.fraction.size() > layout.minFractionDigits && digits.fraction.endsWith(u'0'))
        digits.fraction.chop(1);
    return digits;
}

QString render(const QString& section, const Layout& layout, const Digits& digits) {
    const QChar decimal = formatSettings().decimalSeparator;
    const QChar thousands = decimal == u',' ? u'.' : u',';
    QString out;
    out.reserve(section.size() + digits.integer.size() * 4 / 3 + digits.fraction.size() + 8);
    QChar quote;
    bool afterPoint = false;
    int integerPlaceSeen = 0;
    qsizetype fractionUsed = 0;
    const qsizetype integerCount = digits.integer.size();
    auto emitIntegerDigit = [&](qsizetype index) { // index from the left of digits.integer
        out += digits.integer[index];
        // A separator follows a digit when a multiple of three digits remains: in 1234567 after
        // the 1 (six left) and the 4 (three left).
        const qsizetype fromRight = integerCount - index - 1;
        if (layout.grouping && fromRight > 0 && fromRight % 3 == 0)
            out += thousands;
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            // The first place takes every digit the places cannot hold one by one.
            const qsizetype slot = integerCount - (layout.integerPlaces - integerPlaceSeen);
            // For 1234 in "#0" the first slot is 4 - 2 = 2, so digits 0 and 1 go out here, digit 2
            // below and digit 3 at the next place. For 5 in "###0" the slots run from -3 to 0, and
            // only the last writes.
            if (integerPlaceSeen == 0) {
                for (qsizetype d = 0; d < slot; ++d)
                    emitIntegerDigit(d);
            }
            if (slot >= 0 && slot < integerCount)
                emitIntegerDigit(slot);
            ++integerPlaceSeen;
        } else if ((c == u'0' || c == u'#') && afterPoint) {
            if (fractionUsed < digits.fraction.size())
                out += digits.fraction[fractionUsed++];
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            // No separator without digits after it: 5 in "0.##" is "5".
            if (!digits.fraction.isEmpty())
                out += decimal;
        } else if (c == u',') {
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // "E+" writes a sign for every exponent, "E-" only for negative ones.
            const bool alwaysSign = section[i + 1] == u'+';
            out += c;
            if (digits.exponent < 0)
                out += u'-';
            else if (alwaysSign)
                out += u'+';
            QString exponent = QString::number(std::abs(digits.exponent));
            while (exponent.size() < layout.exponentDigits)
                exponent.prepend(u'0');
            out += exponent;
            ++i;
            // The exponent is already written, so its places are skipped rather than taken for
            // digit places.
            while (i + 1 < section.size() && (section[i + 1] == u'0' || section[i + 1] == u'#'))
                ++i;
            afterPoint = true; // no more integer places
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the magnitude lies exactly halfway between two numbers of `places` decimals. As
// m * 2^e with m odd, magnitude * 10^places * 2 = m * 5^places * 2^(e + places + 1) is an odd
// whole number, the halfway case, exactly when e + places + 1 is 0.
bool isHalfway(double magnitude, int places) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    if (fraction == 0)
        return false;
    auto mantissa = std::uint64_t(std::ldexp(fraction, 53));
    exponent -= 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return exponent == -(places + 1);
}

// The magnitude times 10^places rounded to a whole number, halfway cases away from zero, while
// that stays below 2^52: the rounding decided exactly by the sign of a fused multiply-add (its
// single rounding keeps the sign of the exact difference from the halfway point).
std::optional<std::uint64_t> scaledWhole(double magnitude, int places) {
    static constexpr std::array<double, maxPlainPlaces + 1> powers{
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scale = powers[size_t(places)];
    const double product = magnitude * scale;
    if (!(product < 0x1p52))
        return std::nullopt;
    // The rounded product's floor is the exact one's, or one more where the exact product lies just
    // below a whole number: that number is then the nearest, as the test below finds too.
    const auto whole = std::uint64_t(product);
    return whole + (std::fma(magnitude, scale, -(double(whole) + 0.5)) >= 0 ? 1 : 0);
}

// The magnitude's digits rounded to `places` decimals as QString::number(magnitude, 'f', places)
// gives them: the exact binary value rounded, halfway cases away from zero. Beyond scaledWhole's
// range std::to_chars writes them; it rounds halfway cases to even, so those are written one place
// longer, exactly, and rounded up here.
std::string_view fixedDigits(double magnitude, int places, std::span<char> buffer) {
    if (const auto whole = scaledWhole(magnitude, places)) {
        char* const end = buffer.data() + buffer.size();
        char* first = end;
        std::uint64_t rest = *whole;
        for (int place = 0; place < places; ++place, rest /= 10)
            *--first = char('0' + rest % 10);
        if (places > 0)
            *--first = '.';
        do {
            *--first = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        return {first, end};
    }
    const bool halfway = isHalfway(magnitude, places);
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, places + (halfway ? 1 : 0));
    char* end = written.ptr;
    if (!halfway)
        return {buffer.data(), end};
    end -= places == 0 ? 2 : 1; // the 5, and a point with nothing after it
    char* digit = end;
    while (digit != buffer.data()) {
        --digit;
        if (*digit == '.')
            continue;
        if (*digit != '9') {
            ++*digit;
            return {buffer.data(), end};
        }
        *digit = '0';
    }
    std::memmove(buffer.data() + 1, buffer.data(), size_t(end - buffer.data()));
    buffer[0] = '1';
    return {buffer.data(), end + 1};
}

QString renderPlain(const Layout& layout, double value) {
    char buffer[64]; // below 1e18: 18 digits, the point and the places
    const std::string_view fixed = fixedDigits(std::fabs(value), layout.fractionPlaces, buffer);
    const size_t point = std::min(fixed.find('.'), fixed.size());
    std::string_view integer = fixed.substr(0, point);
    const std::string_view fraction = fixed.substr(std::min(point + 1, fixed.size()));
    if (integer == "0")
        integer = {};
    const qsizetype padding = std::max<qsizetype>(0, layout.minIntegerDigits - qsizetype(integer.size()));
    const qsizetype integerCount = padding + qsizetype(integer.size());
    const bool roundsToZero = integer.find_first_not_of('0') == std::string_view::npos &&
                              fraction.find_first_not_of('0') == std::string_view::npos;
    const bool minus = value < 0 && !roundsToZero;
    const qsizetype groups = layout.grouping && integerCount > 0 ? (integerCount - 1) / 3 : 0;
    const QChar decimal = formatSettings().decimalSeparator;
    const QChar thousands = decimal == u',' ? u'.' : u',';
    QString out(qsizetype(minus) + integerCount + groups +
                    (fraction.empty() ? 0 : 1 + qsizetype(fraction.size())),
                Qt::Uninitialized);
    QChar* o = out.data();
    if (minus)
        *o++ = u'-';
    for (qsizetype i = 0; i < integerCount; ++i) {
        *o++ = i < padding ? u'0' : QChar(char16_t(integer[size_t(i - padding)]));
        const qsizetype fromRight = integerCount - i - 1;
        if (groups > 0 && fromRight > 0 && fromRight % 3 == 0)
            *o++ = thousands;
    }
    if (!fraction.empty()) {
        *o++ = decimal;
        for (char c : fraction)
            *o++ = QChar(char16_t(c));
    }
    return out;
}

} // namespace

QString formatFloat(const QString& format, double value) {
    if (format.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    const ParsedFormat& parsed = parsedFormat(format);
    const QStringList& sections = parsed.sections;
    int index = 0;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        index = 1;
    Layout layout = parsed.layouts[size_t(index)];
    if (!layout.scientific && std::fabs(value) >= 1e18)
        return floatToStr(value);
    if (parsed.plain)
        return renderPlain(layout, value);
    Digits digits = digitsOf(std::fabs(value), layout);
    const bool roundsToZero = digits.integer.count(u'0') == digits.integer.size() &&
                              digits.fraction.count(u'0') == digits.fraction.size();
    if (roundsToZero && sections.size() > 2 && !sections[2].isEmpty()) {
        index = 2;
        layout = parsed.layouts[size_t(index)];
        digits = digitsOf(0, layout);
    }
    const QString text = render(sections[index], layout, digits);
    return value < 0 && index == 0 && !roundsToZero ? u'-' + text : text;
}

} // namespace ordexa::engine
