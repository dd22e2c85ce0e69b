/*
 * Cuts the bytes of the XML copy into stretches of whole rows without parsing the rows themselves.
 * It finds the first row's start and the last row's end, parses only the frame around them, then
 * looks for a line starting a row near each evenly spaced target. The parts are views into the
 * caller's bytes, which must outlive them.
 */
#include "contracts/brokka/brokkaxmlparts.h"

#include "imports/brokka.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace kelvora::contracts {

namespace {

// A well-formed document without a row.
bool uresKeret(const QByteArray& keret) {
    QStringDecoder dekodolo(imports::kBrokkaCodePage);
    QXmlStreamReader r(QString(dekodolo.decode(keret)));
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sor")) return false;
    return !r.hasError();
}

}  // namespace

std::optional<QVector<QByteArrayView>> brokkaXmlReszek(const QByteArray& szoveg, int n) {
    static const QByteArray kSorEleje = QByteArrayLiteral("\n<sor");
    static const QByteArray kSorVege = QByteArrayLiteral("</sor>");
    if (n < 2 || szoveg.contains("<!") || szoveg.indexOf("<?", 1) >= 0) return std::nullopt;
    const qsizetype elso = szoveg.indexOf(kSorEleje);
    const qsizetype utolso = szoveg.lastIndexOf(kSorVege);
    if (elso < 0 || utolso < elso) return std::nullopt;
    const qsizetype tol = elso + 1, ig = utolso + kSorVege.size();
    // the frame must break off between two tags, not inside one
    const QByteArrayView fej(szoveg.constData(), tol);
    if (fej.lastIndexOf('<') > fej.lastIndexOf('>')) return std::nullopt;
    if (!uresKeret(szoveg.left(tol) + szoveg.mid(ig))) return std::nullopt;

    QVector<QByteArrayView> reszek;
    const qsizetype hossz = ig - tol;
    qsizetype eleje = tol;
    for (int i = 1; i < n && eleje < ig; ++i) {
        const qsizetype cel = tol + hossz * i / n;
        // A long row may have carried the last cut past this target. Over 100 bytes and four parts
        // the targets are 25, 50 and 75; a cut at 60 skips 50.
        if (cel <= eleje) continue;
        // Starting one byte early finds a row that begins exactly at the target, since the pattern
        // opens with the line break before it.
        const qsizetype vag = szoveg.indexOf(kSorEleje, cel - 1);
        if (vag < 0 || vag + 1 >= ig) break;
        reszek << QByteArrayView(szoveg.constData() + eleje, vag + 1 - eleje);
        eleje = vag + 1;
    }
    reszek << QByteArrayView(szoveg.constData() + eleje, ig - eleje);
    if (reszek.size() < 2) return std::nullopt;
    return reszek;
}

}  // namespace kelvora::contracts
