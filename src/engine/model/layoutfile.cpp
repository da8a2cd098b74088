/*
 * Saves a report as an XML layout and builds a report from one. Writing goes from the title and
 * dictionary variables to the pages, then their bands and objects, with each component's
 * properties as attributes or <property> elements. Reader walks the same nesting with a single
 * stream parser, so each method must consume exactly its own element before the next one
 * continues. Both directions share the conventions for escaped and base64 text, and a change to
 * one side needs its counterpart on the other. Problems the reader finds leave as ELayoutError
 * with the source and the line.
 */
#include "engine/model/layoutfile.h"

#include "engine/model/layouttext.h"
#include "engine/model/report.h"

#include <QColor>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ordexa::engine {

namespace layoutfile {

namespace {

const QString kRoot = QStringLiteral("layout");
const QString kEncoding = QStringLiteral("encoding");
const QString kEscaped = QStringLiteral("escaped");

QString colorText(const QColor& color) {
    // A fully transparent colour loses its red, green and blue parts here. Opaque red becomes
    // #ff0000, and half-transparent red becomes #80ff0000 with the alpha first.
    if (color.alpha() == 0)
        return QStringLiteral("transparent");
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Short texts go into attributes; texts with line breaks and binary data into elements, so the
// file stays readable and diffs line by line. So do texts that must be escaped: only an element
// can say so.
bool needsElement(const QVariant& value) {
    // Binary data takes an element whatever its size, since it needs the encoding mark that tells
    // the reader to decode base64.
    if (value.typeId() == QMetaType::QByteArray)
        return true;
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    return text.contains(u'\n') || layouttext::needsEscape(text);
}

// Element text as the writer would escape it, but with its quotes kept ([_Job."Klant"] reads
// better than with &quot;) and carriage returns escaped (a reader would turn them into line
// feeds). The element's start tag must still be open: a text that XML cannot hold marks it as
// escaped.
void writeText(QXmlStreamWriter& xml, const QString& text) {
    const bool escape = layouttext::needsEscape(text);
    if (escape)
        xml.writeAttribute(kEncoding, kEscaped);
    // Two layers: the text is escaped for characters XML cannot hold, then its markup is escaped
    // below. The reader undoes them in reverse, the parser resolving the entities before readText
    // calls unescaped.
    const QString content = escape ? layouttext::escaped(text) : text;
    xml.writeCharacters(QString()); // ends the start tag
    QString escaped;
    escaped.reserve(content.size());
    // This goes by UTF-16 units, which is fine for characters outside the basic plane: both halves
    // are copied and are joined again when the whole string is converted to UTF-8.
    for (const QChar c : content) {
        switch (c.unicode()) {
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'\r':
            escaped += QStringLiteral("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    // Writing to the device bypasses the writer's own escaping, so the switch above must cover all
    // markup: a<b & c has to arrive as a&lt;b &amp; c.
    xml.device()->write(escaped.toUtf8());
}

// What a component stores: the properties its file named, in that order, then every other one
// that differs from its default. Read-only properties report a state (a record count, the end
// of data); they are not stored.
QStringList storedProperties(const ReportComponent& component) {
    // A property the file named is written again even when its value is back at the default, which
    // keeps a load and save from reshuffling the file. Names in storedOrder must have a
    // definition, as propertyDef is dereferenced unchecked; setProperty in Reader tests for that
    // before noting a name.
    QStringList names;
    for (const QString& name : component.storedOrder())
        if (!component.propertyDef(name)->readOnly)
            names << name;
    for (const auto& def : component.propertyDefs())
        if (!def.readOnly && !component.isDefault(def.name) && !names.contains(def.name))
            names << def.name;
    return names;
}

// Call this while the component's start tag is still open and after its class or type attribute is
// written. The two passes are needed because attributes cannot follow a child element.
void writeProperties(QXmlStreamWriter& xml, const ReportComponent& component) {
    xml.writeAttribute(QStringLiteral("name"), component.name());
    const QStringList names = storedProperties(component);
    for (const QString& name : names)
        if (!needsElement(component.property(name)))
            xml.writeAttribute(name, valueText(component.property(name)));
    for (const QString& name : names) {
        const QVariant value = component.property(name);
        if (!needsElement(value))
            continue;
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        // readComponent looks for this mark first and decodes the text itself instead of calling
        // readText.
        if (value.typeId() == QMetaType::QByteArray)
            xml.writeAttribute(kEncoding, QStringLiteral("base64"));
        writeText(xml, valueText(value));
        xml.writeEndElement();
    }
}

void writeObject(QXmlStreamWriter& xml, const ReportObject& object) {
    xml.writeStartElement(QStringLiteral("object"));
    xml.writeAttribute(QStringLiteral("class"), object.className());
    writeProperties(xml, object);
    xml.writeEndElement();
}

class Reader {
public:
    Reader(Report& report, const QByteArray& bytes, const QString& source)
        : m_report(report), m_xml(bytes), m_source(source) {}

    // Meant for one pass, as the stream cannot be rewound. Pages and variables go into the report
    // as they are read, so a failure halfway leaves the earlier ones in it.
    void run() {
        if (!m_xml.readNextStartElement() || m_xml.name() != kRoot)
            fail(QStringLiteral("this is not a layout file"));
        bool ok = false;
        const int version = m_xml.attributes().value(QStringLiteral("version")).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("the layout has no version"));
        // Files of the current version or a lower one go through the same code, which therefore
        // has to keep understanding older layouts.
        if (version > kVersion)
            fail(QStringLiteral("the layout was made by a newer version (format %1)").arg(version));
        // A missing attribute gives an empty title, replacing whatever the report had; a <title>
        // element found later overrides it.
        m_report.SetTitle(m_xml.attributes().value(QStringLiteral("title")).toString());
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"title")
                m_report.SetTitle(readText());
            else if (m_xml.name() == u"variable")
                readVariable();
            else if (m_xml.name() == u"page")
                readPage();
            else
                unexpected();
        }
        // The loops at every level simply end on malformed XML, just as they do at an end tag.
        // This check is what tells a truncated file from a complete one.
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

private:
    [[noreturn]] void fail(const QString& what) {
        throw ELayoutError(
            QStringLiteral("Layout %1, line %2: %3").arg(m_source).arg(m_xml.lineNumber()).arg(what));
    }

    [[noreturn]] void unexpected() { fail(QStringLiteral("unexpected element <%1>").arg(m_xml.name())); }

    void readVariable() {
        const QString name = m_xml.attributes().value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            fail(QStringLiteral("a variable without a name"));
        // Set replaces an existing variable, so of two entries whose names differ only in letter
        // case the later one counts.
        m_report.dictionary().Set(name, readText());
    }

    // An element's text, escaped texts given back as they were written.
    QString readText() {
        // The mark must be read before readElementText moves the parser to the end tag, where the
        // attributes are gone.
        const bool escaped = m_xml.attributes().value(kEncoding) == kEscaped;
        const QString text = m_xml.readElementText();
        if (!escaped)
            return text;
        const auto original = layouttext::unescaped(text);
        if (!original)
            fail(QStringLiteral("a backslash in an escaped text starts no escape"));
        return *original;
    }

    void readPage() {
        const QString kind = m_xml.attributes().value(QStringLiteral("class")).toString();
        std::unique_ptr<ReportPage> page;
        if (kind == u"ReportPage")
            page = std::make_unique<ReportPage>(ReportPage::Kind::Report);
        else if (kind == u"DialogPage")
            page = std::make_unique<ReportPage>(ReportPage::Kind::Dialog);
        else
            fail(QStringLiteral("unknown page class '%1'").arg(kind));
        // The report takes ownership before the contents are read; from here on the page is
        // reached through target, as page has been moved from.
        ReportPage* target = m_report.addPage(std::move(page));
        readComponent(*target, [&] {
            // Bands belong to report pages and loose objects to dialog pages; the other way round
            // is refused as an unexpected element.
            if (m_xml.name() == u"band" && target->kind() == ReportPage::Kind::Report)
                readBand(*target);
            else if (m_xml.name() == u"object" && target->kind() == ReportPage::Kind::Dialog)
                target->addObject(readObject());
            else
                unexpected();
        });
    }

    void readBand(ReportPage& page) {
        const QString type = m_xml.attributes().value(QStringLiteral("type")).toString();
        const auto bandType = bandTypeFromName(type);
        if (!bandType)
            fail(QStringLiteral("unknown band type '%1'").arg(type));
        Band* band = page.addBand(std::make_unique<Band>(*bandType));
        readComponent(*band, [&] {
            if (m_xml.name() != u"object")
                unexpected();
            band->addObject(readObject());
        });
    }

    std::unique_ptr<ReportObject> readObject() {
        const QString className = m_xml.attributes().value(QStringLiteral("class")).toString();
        auto object = createObject(className);
        if (!object)
            fail(QStringLiteral("unknown object class '%1'").arg(className));
        // An object has no children but <property>, so any other element inside it is an error.
        readComponent(*object, [&] { unexpected(); });
        return object;
    }

    // Attributes are properties (but for the element's own keys); <property> children carry long
    // texts and binary data; any other child goes to `child`.
    template <typename Child> void readComponent(ReportComponent& component, Child child) {
        // The attributes have to be handled before the loop below advances the parser. Because
        // name, class and type are taken out here, no property stored as an attribute can bear one
        // of those names.
        for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
            const QString key = attribute.name().toString();
            if (key == u"name")
                component.setName(attribute.value().toString());
            else if (key != u"class" && key != u"type")
                setProperty(component, key, attribute.value().toString());
        }
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"property") {
                const QString key = m_xml.attributes().value(QStringLiteral("name")).toString();
                if (m_xml.attributes().value(kEncoding) == u"base64")
                    setProperty(component, key, QByteArray::fromBase64(m_xml.readElementText().toLatin1()));
                else
                    setProperty(component, key, readText());
            } else {
                // The callback must read its element through to the end tag, or the loop would
                // take that element's children for siblings.
                child();
            }
        }
    }

    void setProperty(ReportComponent& component, const QString& key, const QVariant& value) {
        // An unknown key stops the whole read, so removing or renaming a property makes layouts
        // that contain it unreadable.
        if (!component.hasProperty(key))
            fail(QStringLiteral("%1 has no property %2").arg(component.className(), key));
        try {
            // Attribute values arrive as text whatever the property's type, so turning "true" or
            // "20" into a proper value is left to the component.
            component.setProperty(key, value, true);
        } catch (const Exception& error) {
            // Rethrown through fail so that the message also names the layout and the line.
            fail(error.message());
        }
        // Noted only after the value was accepted; the order of these calls is the order in which
        // storedProperties writes the names back.
        component.noteStored(key);
    }

    Report& m_report;
    QXmlStreamReader m_xml;
    QString m_source;
};

} // namespace

QString valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // Fifteen significant digits keep decimals short: 0.1 is written as 0.1, where seventeen
        // would give 0.10000000000000001. The decimal separator is a point whatever the locale.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QColor:
        return colorText(value.value<QColor>());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return value.toString();
    }
}

QByteArray write(const Report& report) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    // An attribute cannot carry the escape mark, so a title that needs escaping moves into an
    // element. An empty title writes neither, which the reader takes as empty.
    const bool titleElement = layouttext::needsEscape(report.Title());
    if (!report.Title().isEmpty() && !titleElement)
        xml.writeAttribute(QStringLiteral("title"), report.Title());
    if (titleElement) {
        xml.writeStartElement(QStringLiteral("title"));
        writeText(xml, report.Title());
        xml.writeEndElement();
    }
    for (const auto& variable : report.dictionary().variables()) {
        xml.writeStartElement(QStringLiteral("variable"));
        xml.writeAttribute(QStringLiteral("name"), variable.name);
        // Expressions go into element text even when short, where writeText can keep their quotes
        // readable.
        writeText(xml, variable.expression);
        xml.writeEndElement();
    }
    for (const auto& page : report.pages()) {
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("class"), page->className());
        writeProperties(xml, *page);
        for (const auto& band : page->bands()) {
            xml.writeStartElement(QStringLiteral("band"));
            xml.writeAttribute(QStringLiteral("type"), bandTypeName(band->type()));
            writeProperties(xml, *band);
            for (const auto& object : band->objects())
                writeObject(xml, *object);
            xml.writeEndElement();
        }
        // Objects placed directly on the page follow its bands; the reader accepts them on dialog
        // pages.
        for (const auto& object : page->objects())
            writeObject(xml, *object);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Adds to the report it is given without clearing it first, so pages already there remain.
void read(Report& report, const QByteArray& bytes, const QString& source) {
    Reader(report, bytes, source).run();
}

} // namespace layoutfile

} // namespace ordexa::engine
