#include "imports/brokka.h"

#include "imports/textlines.h"

#include <QHash>
#include <QLocale>

namespace kelvora::imports {

namespace {

constexpr int kErtekHossz = 500;

// The premium columns in the order they are tried: GFB first, then the casco key.
struct DijNev {
    const char* elotag;
    const char* oszlop;
    bool gfb;
};
constexpr DijNev kDijak[] = {
    {"ELSODIJM=", "ElsodijGFB", true},       {"EVESA0DIJM=", "A0dijGFB", true},
    {"EVESALAPDIJM=", "AlapdijGFB", true},   {"EVESDIJM=", "EvesdijGFB", true},
    {"UTEMDIJM=", "FizutemdijGFB", true},    {"ELSODIJM=", "ElsodijCasco", false},
    {"EVESDIJM=", "EvesdijCasco", false},    {"ONRESZM=", "OnreszCasco", false},
    {"UTEMDIJM=", "FizutemdijCasco", false},
};

const QHash<QString, int>& sima() {
    static const QHash<QString, int> t = [] {
        QHash<QString, int> h;
        const QStringList& m = brokkaSzovegMezok();
        for (int i = 0; i < m.size(); ++i) h.insert(m[i], i);
        return h;
    }();
    return t;
}

QString tarolando(const QString& ertek) {
    QString v = ertek;
    v.replace(QLatin1Char('\''), QChar(0x00B4));
    return v.left(kErtekHossz);
}

}  // namespace

std::optional<QString> BrokkaRekordOlvas(TextLines& sorok) {
    std::optional<QString> sor = sorok.next();
    if (!sor) return std::nullopt;
    QString rekord = *sor;
    while (!rekord.endsWith(QLatin1Char(']'))) {
        const std::optional<QString> tovabbi = sorok.next();
        if (!tovabbi) break;
        rekord += *tovabbi;
    }
    return rekord;
}

QString brokkaNevTisztit(const QString& nev) {
    QString n = nev;
    n.remove(QLatin1Char('"'));
    n.remove(QLatin1Char(' '));
    return n;
}

const QStringList& brokkaSzovegMezok() {
    static const QStringList t = {"AjanlatAzon",
                                  "FelhasznaloUserNev",
                                  "FelhasznaloNev",
                                  "FelhasznaloIrszam",
                                  "FelhasznaloVaros",
                                  "FelhasznaloUtca",
                                  "FelhasznaloTel",
                                  "FelhasznaloMail",
                                  "generali_uzletkoto",
                                  "TelephelyNev",
                                  "TelephelyIrszam",
                                  "TelephelyVaros",
                                  "TelephelyUtca",
                                  "TelephelyTel",
                                  "TelephelyMail",
                                  "jogi",
                                  "szuldat",
                                  "neme",
                                  "neve",
                                  "lneve",
                                  "anyjaneve",
                                  "szulhely",
                                  "allamp",
                                  "szigsz",
                                  "adojele",
                                  "jogsiszama",
                                  "irszam",
                                  "irszamjel",
                                  "helyseg",
                                  "ktid",
                                  "SZERZODO_KTID_NEV",
                                  "SZERZODO_KTID_UTCA",
                                  "SZERZODO_KTID_UTCA_TIP",
                                  "utca",
                                  "tip",
                                  "hrsz",
                                  "lph",
                                  "em",
                                  "aj",
                                  "szerzodo_lev_kell",
                                  "levirszam",
                                  "levirszamjel",
                                  "levhelyseg",
                                  "levktid",
                                  "SZERZODO_LEVEL_KTID_NEV",
                                  "SZERZODO_LEVEL_KTID_UTCA",
                                  "SZERZODO_LEVEL_KTID_UTCA_TIP",
                                  "levutca",
                                  "levtip",
                                  "levhrsz",
                                  "levlph",
                                  "levem",
                                  "levaj",
                                  "tel",
                                  "mobil",
                                  "email",
                                  "fax",
                                  "jfrsz",
                                  "jevjarat",
                                  "jforgalomba",
                                  "jccm",
                                  "jsajatt",
                                  "josszt",
                                  "jkgfbfajta",
                                  "jfajta",
                                  "jszallsz",
                                  "jtelj",
                                  "jatjtok",
                                  "jmarka",
                                  "jmarkaja",
                                  "jtipusa",
                                  "jkivitel",
                                  "jtaxkod",
                                  "jtipuskiir",
                                  "jtipusleir",
                                  "jalvsz",
                                  "jmotsz",
                                  "elozobizt",
                                  "kotvenyszama",
                                  "szerzkelte",
                                  "szerzvege",
                                  "kbizt",
                                  "kajszam",
                                  "kkockdatum",
                                  "kdijfizutem",
                                  "kdijfizmod",
                                  "cbizt",
                                  "cajszam",
                                  "ckockdatum",
                                  "cmodozat_tip",
                                  "cdijfizutem",
                                  "cdijfizmod"};
    return t;
}

const QStringList& brokkaDijOszlopok() {
    static const QStringList t = [] {
        QStringList l;
        for (const DijNev& d : kDijak) l << QString::fromLatin1(d.oszlop);
        return l;
    }();
    return t;
}

QVector<BrokkaErtek> brokkaRekordErtekek(const QString& rekord, BrokkaTarifaKulcsok& kulcsok) {
    QVector<BrokkaErtek> ki;
    if (rekord.size() < 4) return ki;
    const QString belso = rekord.mid(1, rekord.size() - 2);
    bool voltKbizt = false;
    const QStringList mezok = belso.split(QStringLiteral("]("));
    for (const QString& mezo : mezok) {
        const QStringList reszek = mezo.split(QStringLiteral(")["));
        bool tarol = true;
        for (qsizetype j = 0; j < reszek.size(); j += 2) {
            const QString nev = brokkaNevTisztit(reszek[j]);
            const QString ertek = j + 1 < reszek.size() ? reszek[j + 1] : QString();
            QString oszlop;
            if (sima().contains(nev)) {
                oszlop = nev;
                if (nev == QLatin1String("kbizt")) voltKbizt = true;
            } else if (nev == QLatin1String("TARIFALANDOM=0")) {
                (voltKbizt ? kulcsok.gfb : kulcsok.casco) = ertek;
                tarol = false;
            } else {
                for (const DijNev& d : kDijak) {
                    if (!d.gfb && oszlop.isEmpty() && nev == QLatin1String("TARIFALANDOM=1")) break;
                    if (nev == QString::fromLatin1(d.elotag) + (d.gfb ? kulcsok.gfb : kulcsok.casco)) {
                        oszlop = QString::fromLatin1(d.oszlop);
                        break;
                    }
                }
                if (oszlop.isEmpty()) {
                    if (nev == QLatin1String("TARIFALANDOM=1")) kulcsok.casco = ertek;
                    tarol = false;
                }
            }
            if (tarol) ki.push_back({oszlop, tarolando(ertek)});
        }
    }
    return ki;
}

QString XmlSorKepez(const QString& belso) {
    QString s = belso;
    s.replace(QLatin1Char('!'), QLatin1Char('_'));
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    s.replace(QStringLiteral("]()["), QStringLiteral("](ismeretlen)["));
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QStringLiteral("]("), QStringLiteral("\" /><"));
    s.replace(QStringLiteral(")["), QStringLiteral(" Value=\""));
    s.replace(QLatin1Char(']'), QStringLiteral("\" />"));
    return QStringLiteral("<sor><") + s + QStringLiteral("\" /></sor>");
}

QString brokkaFolyamatSzoveg(qint64 ertek, qint64 maximum, bool szazalek) {
    QString s = QString::number(ertek) + QLatin1Char('/') + QString::number(maximum);
    if (!szazalek || maximum == 0) return s;
    const float p = float(ertek) / float(maximum) * 100.0f;
    return s + QStringLiteral(" (") + QLocale(QLocale::Hungarian).toString(p, 'g', 7) + QStringLiteral(" %)");
}

}  // namespace kelvora::imports
