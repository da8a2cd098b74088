/*
 * Fills a SetupValues from the registry-form store and derives the database timeouts from it.
 * loadSetupValues hands each field in turn to one StoreReader; a field goes in holding the
 * caller's starting value, which stands when the store has none. Texts and flags pass that value
 * to the store as the default, while numbers and list choices read text first and then decide
 * whether to assign.
 */
#include "config/setupvalues.h"

#include "config/registrystorage.h"
#include "support/formatsettings.h"
#include "support/interaction.h"

#include <cmath>

namespace ordexa {

namespace {

class StoreReader {
public:
    // The company part is fixed here, so section "Setup" of store "Ordexa" is the key
    // \SOFTWARE\Korvane\Ordexa\Setup.
    explicit StoreReader(const QString& storeName) { m_store.Open(QStringLiteral("Korvane\\") + storeName); }

    void text(const char* section, const char* name, QString& target) {
        target = m_store.ReadString(QString::fromLatin1(section), QString::fromLatin1(name), target);
    }
    void flag(const char* section, const char* name, bool& target) {
        target = m_store.ReadBool(QString::fromLatin1(section), QString::fromLatin1(name), target);
    }
    void number(const char* section, const char* name, double& target) {
        // The empty default makes an absent value and an empty one alike: both leave the target
        // alone. The target is assigned after the conversion has succeeded, so a text that is no
        // number is reported and changes nothing.
        const QString text =
            m_store.ReadString(QString::fromLatin1(section), QString::fromLatin1(name), QString());
        try {
            if (!text.isEmpty())
                target = strToFloatEitherSeparator(text);
        } catch (const Exception& error) {
            interaction().showException(error); // the default stays, as the dialog's control would
        }
    }
    // A drop-down list's chosen item: the position of its stored text among its stored items.
    void choice(const char* section, const char* key, int& target) {
        QStringList items;
        const QString base = QString::fromLatin1(key);
        m_store.ReadStrings(QString::fromLatin1(section), base + QStringLiteral("_ITEMS"), items);
        const QString chosen =
            m_store.ReadString(QString::fromLatin1(section), base + QStringLiteral("_TEXT"), QString());
        // With the items None, Vertical, Horizontal, the text Vertical gives 1. The match is
        // exact, and a text not among the items gives -1 in place of the starting value; an absent
        // or empty text keeps it.
        if (!chosen.isEmpty())
            target = int(items.indexOf(chosen));
    }

private:
    TzrRegIni m_store;
};

} // namespace

SetupValues loadSetupValues(const QString& storeName, SetupValues start) {
    SetupValues v = std::move(start);
    StoreReader r(storeName);
    r.text("Setup", "ImportPath_TEXT", v.importPath);
    r.flag("Setup", "ToonFoutmeldingen_CHECKED", v.toonFoutmeldingen);
    r.number("Setup", "SettleTime_VALUE", v.settleTime);
    r.text("Setup", "NodeName_TEXT", v.nodeName);
    r.flag("Setup", "ClaimByHeartbeat_CHECKED", v.claimByHeartbeat);
    r.number("Setup", "Heartbeat_VALUE", v.heartbeatSeconds);
    r.number("Setup", "HeartbeatLease_VALUE", v.heartbeatLeaseSeconds);
    r.number("Text", "PicaSize_VALUE", v.picaSize);
    r.text("Setup", "printer_TEXT", v.kvtPrinter);
    r.flag("KVT", "OEM_CHECKED", v.kvtIsOem);
    r.flag("Text", "2PagesPerBlad_CHECKED", v.twoPagesPerBlad);
    r.choice("KVT", "Duplex", v.duplexIndex);
    // Sections "kvx" and "KVX" reach the same key, since the store matches key names without
    // regard to case.
    r.text("kvx", "LayoutPath_TEXT", v.layoutPath);
    r.text("kvx", "ArchiefPath_TEXT", v.archiefPath);
    r.text("kvx", "PdfPath_TEXT", v.pdfPath);
    r.text("KVX", "JobInfoPath_TEXT", v.jobInfoPath);
    r.flag("KVX", "NietAfdrukkenBijExportNaarPDF_CHECKED", v.nietAfdrukkenBijExportNaarPdf);
    r.flag("KVX", "SaveJobInfol_CHECKED", v.saveJobInfo);
    r.flag("KVX", "UseDefaultPrinter_CHECKED", v.useDefaultPrinter);
    r.text("KVX", "Printer5_TEXT", v.printerDefault);
    r.text("KVX", "Printer1_TEXT", v.printers[0]);
    r.text("KVX", "Printer2_TEXT", v.printers[1]);
    r.text("KVX", "Printer3_TEXT", v.printers[2]);
    r.text("KVX", "Printer4_TEXT", v.printers[3]);
    r.flag("KVC", "OEM_CHECKED", v.kvcIsOem);
    r.flag("Setup", "PermantentPDFoutput_CHECKED", v.pdfPermanent);
    r.flag("Setup", "PdfA_CHECKED", v.pdfArchival);
    r.text("Mail", "Host_TEXT", v.mailHost);
    r.text("Mail", "From_TEXT", v.mailFrom);
    r.text("Mail", "CC_TEXT", v.mailCC);
    r.number("Database", "ConnectTimeout_VALUE", v.connectTimeout);
    r.number("Database", "StatementTimeout_VALUE", v.statementTimeout);
    return v;
}

DatabaseTimeouts databaseTimeoutsOf(const SetupValues& values) {
    // Rounded up because 0 means no limit: 0.2 cut to an int would lift the limit, but here gives
    // 1, and 2.5 gives 3. Zero and negative settings give 0.
    const auto wholeSeconds = [](double seconds) { return seconds > 0 ? int(std::ceil(seconds)) : 0; };
    return {wholeSeconds(values.connectTimeout), wholeSeconds(values.statementTimeout)};
}

} // namespace ordexa
