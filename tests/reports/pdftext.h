/*
 * Reads a PDF back as plain text, page by page, so that report tests can look for words regardless
 * of line breaks and spacing.
 */
#pragma once

#include <QPdfDocument>
#include <QRegularExpression>
#include <QString>

namespace kelvora::test {

struct PdfText {
    int pages = 0;
    QStringList pageTexts;  // whitespace runs made one blank
    QString all() const { return pageTexts.join(QLatin1Char(' ')); }
};

inline PdfText readPdf(const QString& path) {
    PdfText out;
    QPdfDocument doc;
    // A file that does not load gives zero pages and no texts.
    if (doc.load(path) != QPdfDocument::Error::None) return out;
    out.pages = doc.pageCount();
    for (int i = 0; i < out.pages; ++i) {
        QString t = doc.getAllText(i).text();
        t.replace(QChar(0x00A0), QLatin1Char(' '));
        out.pageTexts << t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
    }
    return out;
}

}  // namespace kelvora::test
