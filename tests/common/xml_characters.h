// SPDX-License-Identifier: GPL-3.0-or-later
// The character data of an XML document as a strict XML 1.0 parser reads it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

struct XmlCharacters {
    QString text;   // all character data, in document order
    QString error;  // the parser's message with its line, or empty
};

inline XmlCharacters ReadXmlCharacters(const QByteArray& document) {
    QXmlStreamReader xml(document);
    XmlCharacters result;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters) {
            result.text += xml.text();
        }
    }
    if (xml.hasError()) {
        result.error = QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber());
    }
    return result;
}
