/*
 * Parses a filter text into a tree of tests and runs that tree against a record's fields. The
 * parser descends by precedence, from OR through AND to single comparisons and parentheses, and
 * its steps share one position in the text. Comparisons ask the caller's function for a field's
 * value by name, so the tree holds no record data and can be used for one record after another.
 * Syntax errors are thrown while parsing, which means that matching works on a complete tree.
 */
#include "runtime/dataobjects/recordfilter.h"

#include "support/exceptions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <vector>

namespace ordexa::dataobjects {

namespace {

enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

// kind tells which of text, number and date is filled; the others keep their defaults.
struct Literal {
    enum class Kind { Text, Number, Date, Null } kind = Kind::Text;
    QString text;
    double number = 0;
    QDateTime date;
};

// Each format must fit the whole text. With slashes and the year last, the month comes first:
// "3/5/2024" is 5 March.
QDateTime parseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("M/d/yyyy"),
          QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy/MM/dd HH:mm:ss"),
          QStringLiteral("M/d/yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid())
            return value;
    }
    return {};
}

QDateTime asDateTime(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // Rebuilt from date and clock time to drop the time zone. A UTC value then compares by the
        // time it shows; with its zone kept, it would be compared as an instant with a literal in
        // local time.
        return QDateTime(dateTime.date(), dateTime.time());
    }
    case QMetaType::QString:
        return parseDate(value.toString());
    default:
        return {};
    }
}

int compareNumbers(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// One test of the tree. Nodes are held through pointers to const, so a tree does not change once
// it is parsed.
struct RecordFilter::Node {
    virtual ~Node() = default;
    virtual bool matches(const FieldValue& field) const = 0;
};

namespace {

using NodePtr = std::shared_ptr<const RecordFilter::Node>;

// Terms joined by one kind of operator, side by side rather than nested, so that a long chain
// of ANDs deepens neither the stack nor the tree.
struct Junction : RecordFilter::Node {
    bool isAnd = true;
    std::vector<NodePtr> terms;
    bool matches(const RecordFilter::FieldValue& field) const override {
        // Stops at the first term that settles the result: a false one for AND, a true one for OR.
        // If none does, isAnd itself is the answer.
        for (const NodePtr& term : terms)
            if (term->matches(field) != isAnd)
                return !isAnd;
        return isAnd;
    }
};

// Parentheses deeper than any filter needs are refused: each level is a level of the stack.
constexpr int maxNesting = 100;

// One test of the form field, operator, literal. The literal's kind decides how the field's value
// is read.
struct Comparison : RecordFilter::Node {
    QString field;
    Op op = Op::Equal;
    Literal literal;
    QRegularExpression pattern; // LIKE

    bool matches(const RecordFilter::FieldValue& fieldValue) const override {
        const QVariant value = fieldValue(field);
        // With NULL as the literal, "=" holds for a null value and "<>" for one that is there.
        if (literal.kind == Literal::Kind::Null)
            return (op == Op::Equal) == !value.isValid();
        // A null value fails against any other literal, even with "<>"; only a comparison with
        // NULL finds it.
        if (!value.isValid())
            return false;
        if (op == Op::Like)
            return pattern.match(value.toString()).hasMatch();
        const std::optional<int> order = compare(value);
        // No order means that the value cannot be read as the literal's kind: "abc" is unequal to
        // 5, but neither less nor greater.
        if (!order)
            return op == Op::NotEqual;
        switch (op) {
        case Op::Equal:
            return *order == 0;
        case Op::NotEqual:
            return *order != 0;
        case Op::Less:
            return *order < 0;
        case Op::Greater:
            return *order > 0;
        case Op::LessEqual:
            return *order <= 0;
        // Only GreaterEqual gets here, as Like has returned above.
        default:
            return *order >= 0;
        }
    }

    // Gives -1, 0 or 1, or nothing when the value cannot be read as the literal's number or date.
    // A number literal takes the value through its text, so a text field holding " 12 " equals 12.
    std::optional<int> compare(const QVariant& value) const {
        switch (literal.kind) {
        case Literal::Kind::Number: {
            bool ok = false;
            const double number = value.toString().trimmed().toDouble(&ok);
            return ok ? std::optional<int>(compareNumbers(number, literal.number)) : std::nullopt;
        }
        case Literal::Kind::Date: {
            const QDateTime date = asDateTime(value);
            if (!date.isValid())
                return std::nullopt;
            return date < literal.date ? -1 : (date > literal.date ? 1 : 0);
        }
        default:
            break;
        }
        // A text literal against a number or date field compares as that kind.
        const QMetaType::Type type = QMetaType::Type(value.typeId());
        if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
            const QDateTime date = parseDate(literal.text);
            const QDateTime own = asDateTime(value);
            if (date.isValid())
                return own < date ? -1 : (own > date ? 1 : 0);
        } else if (type != QMetaType::QString && type != QMetaType::QByteArray) {
            bool ok = false;
            // The literal '10' counts by value here, so a number field holding 9 is below it; a
            // text field holding "9" would come after it.
            const double number = literal.text.trimmed().toDouble(&ok);
            if (ok)
                return compareNumbers(value.toDouble(), number);
        }
        // Text fields end up here, and so do literals that read as no date or number. Case is
        // ignored: 'smith' equals "Smith".
        const int order = QString::compare(value.toString(), literal.text, Qt::CaseInsensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
};

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    NodePtr run() {
        NodePtr root = disjunction();
        skipSpace();
        // Text left over after a complete filter is an error, as in "a = 1 b = 2", where no AND or
        // OR joins the second part.
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected '%1'").arg(m_text.mid(m_pos, 10)));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw EDatabaseError(QStringLiteral("Filter \"%1\": %2").arg(m_text, what));
    }

    void skipSpace() {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Takes the word only if no letter, digit or "_" follows, so "ORDER" is not read as OR. On a
    // mismatch only blanks are passed, and the caller can try something else at the same place.
    bool keyword(const QString& word) {
        skipSpace();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = m_pos + word.size();
        if (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    bool symbol(QChar c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // term (keyword term)*: one node for the whole chain.
    template <typename Term> NodePtr junction(Term term, const QString& word, bool isAnd) {
        NodePtr first = (this->*term)();
        // A single term is returned as it is, without a Junction around it.
        if (!keyword(word))
            return first;
        auto node = std::make_shared<Junction>();
        node->isAnd = isAnd;
        node->terms.push_back(std::move(first));
        do
            node->terms.push_back((this->*term)());
        while (keyword(word));
        return node;
    }

    // The terms of an OR are whole AND chains, which makes AND bind tighter: "a = 1 OR b = 2 AND c
    // = 3" is a = 1, or both of the others.
    NodePtr disjunction() { return junction(&Parser::conjunction, QStringLiteral("OR"), false); }
    NodePtr conjunction() { return junction(&Parser::factor, QStringLiteral("AND"), true); }

    NodePtr factor() {
        if (symbol(u'(')) {
            // Counts the parentheses open at this point, not all those seen: "(a = 1) AND (b = 2)"
            // never gets past 1, because the count drops again at each ')'.
            if (++m_nesting > maxNesting)
                fail(QStringLiteral("parentheses nested more than %1 deep").arg(maxNesting));
            NodePtr inner = disjunction();
            if (!symbol(u')'))
                fail(QStringLiteral("a ')' is missing"));
            --m_nesting;
            return inner;
        }
        auto node = std::make_shared<Comparison>();
        node->field = fieldName();
        node->op = op();
        node->literal = literal();
        if (node->op == Op::Like) {
            if (node->literal.kind != Literal::Kind::Text)
                fail(QStringLiteral("LIKE needs a text"));
            // Escaping comes first, so that the other characters match themselves; the escaped "*"
            // and "%" then become ".*". The pattern must cover the whole value: 'A.b*' matches
            // "a.bc" but not "xa.b". An "_" is no wildcard.
            QString pattern = QRegularExpression::escape(node->literal.text);
            pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"))
                .replace(QStringLiteral("\\%"), QStringLiteral(".*"));
            node->pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        }
        return node;
    }

    QString fieldName() {
        skipSpace();
        if (symbol(u'[')) {
            // Brackets allow names with blanks or signs, such as [Unit price]; everything up to
            // the first ']' is taken as it stands.
            const qsizetype close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                fail(QStringLiteral("a ']' is missing"));
            const QString name = m_text.mid(m_pos, close - m_pos);
            m_pos = close + 1;
            return name;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("a field name is missing at position %1").arg(start + 1));
        return m_text.mid(start, m_pos - start);
    }

    Op op() {
        skipSpace();
        if (keyword(QStringLiteral("LIKE")))
            return Op::Like;
        // The two-character signs must come first: if "<" were tried before "<=", "a <= 5" would
        // leave "=" to be read as the value.
        const std::pair<const char16_t*, Op> ops[] = {{u"<>", Op::NotEqual},     {u"<=", Op::LessEqual},
                                                      {u">=", Op::GreaterEqual}, {u"=", Op::Equal},
                                                      {u"<", Op::Less},          {u">", Op::Greater}};
        for (const auto& [text, value] : ops) {
            const QString symbolText = QString::fromUtf16(text);
            if (m_text.mid(m_pos, symbolText.size()) == symbolText) {
                m_pos += symbolText.size();
                return value;
            }
        }
        fail(QStringLiteral("a comparison is missing at position %1").arg(m_pos + 1));
    }

    Literal literal() {
        skipSpace();
        Literal result;
        // Only the bare word is null; 'NULL' in quotes stays a text.
        if (keyword(QStringLiteral("NULL"))) {
            result.kind = Literal::Kind::Null;
            return result;
        }
        if (m_pos >= m_text.size())
            fail(QStringLiteral("a value is missing"));
        const QChar first = m_text.at(m_pos);
        if (first == u'\'' || first == u'"') {
            result.text = quoted(first);
            return result;
        }
        if (first == u'#') {
            const qsizetype close = m_text.indexOf(u'#', m_pos + 1);
            if (close < 0)
                fail(QStringLiteral("a closing '#' is missing"));
            result.kind = Literal::Kind::Date;
            result.date = parseDate(m_text.mid(m_pos + 1, close - m_pos - 1));
            // An unreadable date fails the whole filter here, so compare() can count on a valid
            // literal.date.
            if (!result.date.isValid())
                fail(QStringLiteral("'%1' is no date").arg(m_text.mid(m_pos + 1, close - m_pos - 1)));
            m_pos = close + 1;
            return result;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.' ||
                                         (m_pos == start && (first == u'-' || first == u'+'))))
            ++m_pos;
        bool ok = false;
        result.kind = Literal::Kind::Number;
        result.number = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("a value is missing at position %1").arg(start + 1));
        return result;
    }

    QString quoted(QChar quote) {
        QString text;
        ++m_pos;
        while (m_pos < m_text.size()) {
            // m_pos is already past c, so the test for a doubled quote looks at the next
            // character: 'O''Brien' yields O'Brien.
            const QChar c = m_text.at(m_pos++);
            if (c != quote) {
                text += c;
                continue;
            }
            if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                text += quote; // a doubled quote stands for itself
                ++m_pos;
                continue;
            }
            return text;
        }
        fail(QStringLiteral("a closing quote is missing"));
    }

    // A reference, so the text must outlive the parser; parse() creates and runs it within one
    // expression.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_nesting = 0;
};

} // namespace

// An empty text is an error rather than a filter that passes everything, since the parser then
// misses a field name.
RecordFilter RecordFilter::parse(const QString& text) {
    RecordFilter filter;
    filter.m_root = Parser(text).run();
    return filter;
}

// A filter without a tree lets every record pass.
bool RecordFilter::matches(const FieldValue& field) const {
    return !m_root || m_root->matches(field);
}

} // namespace ordexa::dataobjects
