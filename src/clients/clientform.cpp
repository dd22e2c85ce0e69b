#include "clients/clientform.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"

#include <QDate>
#include <QDateTime>

namespace kelvora::clients {

int UgyfelBeallitasok::sajatUzletkoto() const {
    if (!CsakSajatAdat.isValid() || CsakSajatAdat.isNull()) return 0;
    try {
        return legacy::toInt32(CsakSajatAdat);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}

UgyfelBeallitasok UgyfelBeallitasok::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    UgyfelBeallitasok b;
    b.SetErtek16 = m.SetErtek16;
    b.SetErtek25 = m.SetErtek25;
    // an unset value is the missing settings row, which counts as "1"
    b.SetErtek31 = m.SetErtek31.isNull() ? QStringLiteral("1") : m.SetErtek31;
    b.Beallitas1 = m.Beallitas1;
    b.Beallitas2 = m.Beallitas2;
    b.Beallitas4 = m.Beallitas4.toInt();
    b.CegKulcs = m.CegKulcs;
    b.CsakSajatAdat = m.CsakSajatAdat;
    b.FelhasznaloKod = m.FelhasznaloKod;
    b.JogSzint = m.JogSzint;
    return b;
}

QVariant Valaszto::ertek() const {
    if (kivalasztott < 0 || kivalasztott >= sorok.size()) return {};
    return sorok[kivalasztott].value(kotottOszlop);
}

void Valaszto::kivalaszt(int index) {
    if (index < 0 || index >= sorok.size()) {
        kivalasztott = -1;
        szoveg.clear();
        return;
    }
    kivalasztott = index;
    szoveg = sorok[index].value(szovegOszlop);
}

void Valaszto::ertekBeallit(const QString& ertek) {
    const QString e = ertek.trimmed();
    for (int i = 0; i < sorok.size(); ++i)
        if (!e.isEmpty() && sorok[i].value(kotottOszlop).trimmed() == e) {
            kivalaszt(i);
            return;
        }
    kivalaszt(-1);
}

QStringList osztalyozasTetelek() {
    return {QStringLiteral("Nem ismert"), QStringLiteral("Potenciális ügyfél"),
            QStringLiteral("Semmi érdemleges"), QStringLiteral("Jó ügyfél"),
            QStringLiteral("Kiemelt ügyfél")};
}

QStringList csaladiAllapotTetelek() {
    return {QStringLiteral("Nem ismert"), QStringLiteral("Nőtlen/Hajadon"), QStringLiteral("Házas"),
            QStringLiteral("Elvált"), QStringLiteral("Özvegy")};
}

QStringList okiratTipusTetelek() {
    return {
        QStringLiteral("Nem ismert"), QStringLiteral("Személyi igazolvány"),   QStringLiteral("Jogosítvány"),
        QStringLiteral("Útlevél"),    QStringLiteral("Cégbírósági bejegyzés"), QStringLiteral("TAJ kártya")};
}

QStringList jogviszonyTetelek() {
    return {QStringLiteral("alkalmazott"), QStringLiteral("vállalkozó"), QStringLiteral("nyugdíjas"),
            QStringLiteral("egyéb")};
}

void UzletkotoReszRacsBeallit(UgyfelUrlap& u) {
    u.Név.clear();
    u.Magánszemély = 0;
    u.CímIrSzám.clear();
    u.CímVáros.clear();
    u.CímUtca.clear();
    u.AzonosítóTípusa = 0;
    u.AzonosítóSzáma.clear();
    u.AzonosítóKiállító.clear();
    u.Megbízási.clear();
    u.racs.urit();
    u.ElőzőNév.clear();
    u.SzületésiIdő.clear();
    u.SzületésiHely.clear();
    u.AnyjaNeve.clear();
    u.Állampolgársága = QStringLiteral("magyar");
    for (QString* s : {&u.FőTevékenység, &u.Székhely, &u.KépviseletreJogosultak, &u.KézbesítésiAdatok,
                       &u.Munkahely, &u.Foglalkozása, &u.Beosztása, &u.Bank, &u.Bankszámlaszám,
                       &u.MunkahelyiTel, &u.RádióTel, &u.PrivátTel, &u.Névnap})
        s->clear();
    u.CsaládiÁllapot = 0;
    u.Osztályozás = 0;
    for (QString* s : {&u.Hobby, &u.MegkerMódja, &u.MegkerIdeje, &u.Megjegyzés, &u.LevcISz, &u.LevCVaros,
                       &u.LevCUtca, &u.MegbSorszáma, &u.Adoazonosito, &u.Adoszam, &u.txtCegjegyzSzam,
                       &u.Email, &u.TxtIg_jöv, &u.TxtTárs_jöv, &u.TxtEgyébjöv, &u.TxtHavikiad})
        s->clear();
    u.CmbJogviszony = 0;
    u.TxtPu_kot.clear();
    u.TxtCim_bejelent.clear();
    u.txtKamaraiTagszam.clear();
    u.chkMarketing = 0;
    for (Valaszto& v : u.Üzletkötő) v.urit();
    for (QString& r : u.Rész) r.clear();
    u.racs.urit();
}

QString mezoSzoveg(const QVariant& ertek) {
    if (!ertek.isValid() || ertek.isNull()) return {};
    switch (ertek.typeId()) {
        case QMetaType::QDate:
            return legacy::shortDateText(ertek.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = ertek.toDateTime();
            QString s = legacy::shortDateText(dt.date());
            if (dt.time() != QTime(0, 0))
                s += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
            return s;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(ertek.toDouble(), 'g', 15);
        case QMetaType::Bool:
            return ertek.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return ertek.toString();
    }
}

}  // namespace kelvora::clients
