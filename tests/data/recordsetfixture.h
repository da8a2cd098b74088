#pragma once

#include <QByteArray>
#include <QString>

// A persisted-recordset document around schema and row fragments, for tests that write small
// job files by hand.
inline QByteArray recordsetXml(const QString& attributeTypes, const QString& rows,
                               const QByteArray& declaration = {}) {
    return declaration +
           (QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"
                           " xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
                           " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
                           "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>\n") +
            attributeTypes + QStringLiteral("\n</s:ElementType></s:Schema>\n<rs:data>\n") + rows +
            QStringLiteral("\n</rs:data>\n</xml>\n"))
               .toUtf8();
}

// One field of the given type, declared with its number.
inline QString attributeType(const QString& name, const QString& dtType, int number = 0) {
    return QStringLiteral("<s:AttributeType name='%1'%3><s:datatype dt:type='%2'/></s:AttributeType>")
        .arg(name, dtType, number ? QStringLiteral(" rs:number='%1'").arg(number) : QString());
}
