#include "clients/clientsave.h"

#include "clients/clientload.h"
#include "clients/clientprocedures.h"
#include "clients/hourglass.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/transaction.h"

#include <cmath>

namespace kelvora::clients {

namespace {

const QString kUzletkotoKell = QStringLiteral("Az üzletkötőt meg kell adni!");
const QString kIranyitoszamKell = QStringLiteral("Az irányítószámot meg kell adni!");
const QString kTulNagyResz = QStringLiteral("A részesedések összege nem lehet nagyobb 100-nál!");
const QString kPontosanSzaz =
    QStringLiteral("A részesedések összegének 100-nak kell lenni! Most a rögzítés nem volt sikeres!");

[[noreturn]] void tipuseltérés() {
    throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch, QStringLiteral("Típuseltérés"));
}

// "text": as typed. "date": null when empty, otherwise the text read as a date (with its time when
// it has one); a text that is no date stops the save. "number": the leading number, 0 when none.
QVariant datum(const QString& szoveg) {
    if (szoveg.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    const auto dt = legacy::parseDateTime(szoveg);
    if (!dt) tipuseltérés();
    if (dt->time() == QTime(0, 0)) return dt->date();
    return *dt;
}

double szam(const QString& szoveg) {
    return legacy::val(szoveg);
}

QVariant valasztottPozicio(int index) {
    return index < 0 ? QVariant() : QVariant(index);
}

// The value of an agent chooser: null when nothing is chosen or its code is empty.
QVariant uzletkotoErtek(const Valaszto& v) {
    const QVariant e = v.ertek();
    if (e.isNull() || e.toString().trimmed().isEmpty()) return {};
    return e;
}

bool elsoUzletkotoHianyzik(const UgyfelUrlap& u) {
    return u.Üzletkötő[0].sorok.isEmpty() || u.Üzletkötő[0].ertek().isNull();
}

bool iranyitoszamHianyzik(const UgyfelUrlap& u) {
    return u.CímIrSzám.isEmpty() || !legacy::isNumeric(u.CímIrSzám);
}

double reszOsszeg(const UgyfelUrlap& u) {
    return szam(u.Rész[1]) + szam(u.Rész[2]) + szam(u.Rész[0]);
}

bool nemSzaz(double osszeg) {
    return std::fabs(osszeg - 100.0) > 1e-9;
}

// Positions 2 to 47 of both procedures, and the tail from the first share on (the new client's
// positions 49 to 69); `ma` stands at position 19.
void kozosElejet(QVariantList& p, const UgyfelUrlap& u, const UgyfelBeallitasok& b, const QDate& ma,
                 bool privatTelVagva) {
    const bool oldalas = b.oldalasElrendezes();
    p << u.Név << u.CímIrSzám << u.CímVáros << u.CímUtca << datum(u.SzületésiIdő) << datum(u.Megbízási);
    if (oldalas)
        p << uzletkotoErtek(u.Üzletkötő[0]);
    else
        p << u.racs.elsoUzletkotoKod();  // position 8: the first agent of the grid
    p << valasztottPozicio(u.Osztályozás) << u.Munkahely << u.Foglalkozása << u.MunkahelyiTel
      << (privatTelVagva ? u.PrivátTel.trimmed() : u.PrivátTel) << u.RádióTel << u.MegkerMódja
      << datum(u.MegkerIdeje) << u.Megjegyzés << b.FelhasznaloKod << ma << 0 << u.Bankszámlaszám << QVariant()
      << QVariant() << QVariant() << QVariant() << valasztottPozicio(u.CsaládiÁllapot)
      << u.Beosztása
      // position 28: the name day, which the load shows in Névnap
      << u.Névnap << u.Foglalkozása << u.Bank << u.Hobby << QVariant() << u.Magánszemély
      << valasztottPozicio(u.AzonosítóTípusa) << u.AzonosítóSzáma << u.AzonosítóKiállító << u.ElőzőNév
      << u.AnyjaNeve << u.Állampolgársága << u.FőTevékenység << u.Székhely << u.KépviseletreJogosultak
      << u.KézbesítésiAdatok << u.SzületésiHely << u.LevcISz << u.LevCVaros << u.LevCUtca
      << (u.MegbSorszáma.isEmpty() ? QVariant() : QVariant(u.MegbSorszáma));
}

void kozosVeget(QVariantList& p, const UgyfelUrlap& u, const UgyfelBeallitasok& b, bool modositas,
                const QVariant& email, const QVariant& kamara) {
    if (b.oldalasElrendezes()) {
        p << szam(u.Rész[0]) << uzletkotoErtek(u.Üzletkötő[1]) << szam(u.Rész[1])
          << uzletkotoErtek(u.Üzletkötő[2]) << szam(u.Rész[2]);
    } else {
        p << 0 << 0 << 0 << (modositas ? QVariant(0) : QVariant()) << 0;
    }
    p << email << u.Adoszam << u.Adoazonosito << u.txtCegjegyzSzam;
    if (b.oldalasElrendezes())
        p << szam(u.Rész[3]) << szam(u.Rész[4]) << szam(u.Rész[5]);
    else
        p << 0 << 0 << 0;
    p << szam(u.TxtIg_jöv) << szam(u.TxtTárs_jöv) << szam(u.TxtEgyébjöv) << szam(u.TxtHavikiad)
      << (u.CmbJogviszony < 0 ? -1 : u.CmbJogviszony) << szam(u.TxtPu_kot) << datum(u.TxtCim_bejelent)
      << kamara << u.chkMarketing;
}

QVariant betoltottErtek(const UgyfelUrlap& u, const QString& oszlop) {
    if (u.betoltottSor.recordCount() == 0 || !u.betoltottSor.hasField(oszlop)) return {};
    return u.betoltottSor.at(0, oszlop);
}

// Another client (not `sajat`) that holds the mandate number; its name and code.
std::optional<std::pair<QString, QString>> megbizasFoglalt(db::Connection& conn, int sorszam,
                                                           std::optional<int> sajat) {
    const db::ResultSet r =
        sajat ? conn.query(QStringLiteral("SELECT ugnev, ugkod FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? "
                                          "AND UGKOD <> ? ORDER BY UGKOD"),
                           {sorszam, *sajat})
              : conn.query(
                    QStringLiteral(
                        "SELECT ugnev, ugkod FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? ORDER BY UGKOD"),
                    {sorszam});
    if (r.recordCount() == 0) return std::nullopt;
    return std::make_pair(mezoSzoveg(r.at(0, 0)), mezoSzoveg(r.at(0, 1)));
}

QString foglaltSzoveg(const QString& sorszam, const std::pair<QString, QString>& ugyfel) {
    return QStringLiteral("Ez a megbízási sorszám (") + sorszam +
           QStringLiteral(") már létezik. Az ügyfél neve:") + ugyfel.first + QStringLiteral("; kódja: ") +
           ugyfel.second;
}

// New keys are the highest plus one, taken under a lock that keeps a second writer out until
// the transaction ends.
void ugyfelTablaZarol(db::Connection& conn) {
    if (conn.dialect().isPostgres())
        conn.execute(QStringLiteral("LOCK TABLE Ugyfel IN SHARE ROW EXCLUSIVE MODE"));
    else
        conn.execute(QStringLiteral("UPDATE Ugyfel SET UGKOD = UGKOD WHERE 1 = 0"));
}

int mandatumSzam(const QString& szoveg) {
    if (szoveg.isEmpty()) return -1;
    return legacy::toInt32(QVariant(szoveg));
}

void hibaUzenet(const QString& leiras) {
    showMessage(leiras, ugyfelSzerkesztoCim(), Icon::Warning);
}

}  // namespace

QString ugyfelSzerkesztoCim() {
    return QStringLiteral("Ügyfél módosítás");
}

std::optional<QString> ujUgyfelEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    if (!b.oldalasElrendezes()) return std::nullopt;
    if (elsoUzletkotoHianyzik(u)) return kUzletkotoKell;
    if (iranyitoszamHianyzik(u)) return kIranyitoszamKell;
    const double beallitas31 = legacy::toDouble(QVariant(b.SetErtek31));
    if (b.SetErtek16 == 1 && beallitas31 == 0 && nemSzaz(szam(u.Rész[0]) + szam(u.Rész[1]) + szam(u.Rész[2])))
        return kPontosanSzaz;
    return std::nullopt;
}

std::optional<QString> ugyfelModositasEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    if (!b.oldalasElrendezes()) return std::nullopt;
    if (elsoUzletkotoHianyzik(u)) return kUzletkotoKell;
    if (iranyitoszamHianyzik(u)) return kIranyitoszamKell;
    const double osszeg = reszOsszeg(u);
    if (osszeg > 100) return kTulNagyResz;
    try {
        const double beallitas31 = legacy::toDouble(QVariant(b.SetErtek31));
        if (beallitas31 == 0 && b.SetErtek16 == 1 && nemSzaz(osszeg)) return kPontosanSzaz;
    } catch (const legacy::RuntimeError& e) {
        // an error while this check is evaluated counts as the check failing
        hibaUzenet(e.description());
        return kPontosanSzaz;
    }
    return std::nullopt;
}

QVariantList ugyfelRogzitesParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b, int ujKod,
                                       const QDate& ma) {
    QVariantList p;
    p << ujKod;
    kozosElejet(p, u, b, ma, false);
    kozosVeget(p, u, b, false, u.Email, u.txtKamaraiTagszam);
    Q_ASSERT(p.size() == kUgyfelRogzitesParameterek);
    return p;
}

QVariantList ugyfelModositParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b, const QDate& ma) {
    const auto kod = kulcsSzam(u.ÜgyfKód.trimmed());
    if (!kod) tipuseltérés();
    QVariantList p;
    p << *kod;
    kozosElejet(p, u, b, ma, true);
    p << datum(u.MegbStorno);
    // A field the installation does not use keeps the client's stored value.
    const QVariant email = u.emailLathato ? QVariant(u.Email) : betoltottErtek(u, QStringLiteral("Email"));
    const QVariant kamara =
        u.kamaraLathato ? QVariant(u.txtKamaraiTagszam) : betoltottErtek(u, QStringLiteral("ugkamara"));
    kozosVeget(p, u, b, true, email, kamara);
    Q_ASSERT(p.size() == kUgyfelModositParameterek);
    return p;
}

bool UjUgyfelMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    int ujKod = 0;
    try {
        if (const auto uzenet = ujUgyfelEllenoriz(u, b)) {
            showMessage(*uzenet);
            return false;
        }
        Homokora homokora;
        db::Transaction tx(conn);
        ugyfelTablaZarol(conn);
        const int sorszam = mandatumSzam(u.MegbSorszáma);
        const auto foglalt = megbizasFoglalt(conn, sorszam, std::nullopt);
        const QVariant max = conn.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel"));
        ujKod = (max.isValid() && !max.isNull()) ? legacy::toInt32(max) + 1 : 1;
        if (foglalt) {
            tx.rollback();
            homokora.done();
            showMessage(foglaltSzoveg(u.MegbSorszáma, *foglalt));
            return false;
        }
        db::Procedures::call(conn, QStringLiteral("UgyfelRogzites"), ugyfelRogzitesParameterek(u, b, ujKod));
        if (!b.oldalasElrendezes()) {
            for (const UzletkotoSor& sor : u.racs.sorok()) {
                if (sor.allapot == kTorolt) continue;
                db::Procedures::call(conn, QStringLiteral("D_UgyfelUzkotRogzit"),
                                     QVariantList{ujKod, sor.kod, 1, szam(sor.resz)});
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        hibaUzenet(e.description());
        return false;
    } catch (const legacy::RuntimeError& e) {
        hibaUzenet(e.description());
        return false;
    }
    showMessage(QStringLiteral("Az ügyfél kódja: %1").arg(ujKod));
    u.ÜgyfKód = QString::number(ujKod);
    try {
        ugyfelKodKeres(conn, u, b);
    } catch (const db::DbError& e) {
        hibaUzenet(e.description());
    }
    return true;
}

bool UgyfelModositasMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    try {
        if (const auto uzenet = ugyfelModositasEllenoriz(u, b)) {
            showMessage(*uzenet);
            return false;
        }
    } catch (const legacy::RuntimeError& e) {
        hibaUzenet(e.description());
        return false;
    }
    try {
        const QVariantList p = ugyfelModositParameterek(u, b);
        const int kod = p.first().toInt();
        db::Transaction tx(conn);
        ugyfelTablaZarol(conn);
        // A mandate number changed to one that another client holds is refused as for a new client.
        if (!u.MegbSorszáma.isEmpty() &&
            u.MegbSorszáma.trimmed() != mezoSzoveg(betoltottErtek(u, QStringLiteral("MegbízásiSorszáma")))) {
            if (const auto foglalt = megbizasFoglalt(conn, mandatumSzam(u.MegbSorszáma), kod)) {
                tx.rollback();
                showMessage(foglaltSzoveg(u.MegbSorszáma, *foglalt));
                return false;
            }
        }
        db::Procedures::call(conn, QStringLiteral("UgyfelModosit"), p);
        if (!b.oldalasElrendezes()) {
            for (const UzletkotoSor& sor : u.racs.sorok()) {
                if (sor.allapot == kUj) {
                    db::Procedures::call(conn, QStringLiteral("D_UgyfelUzkotRogzit"),
                                         QVariantList{kod, sor.kod, 1, szam(sor.resz)});
                } else if (sor.allapot == kModositva) {
                    conn.execute(
                        QStringLiteral(
                            "UPDATE D_UgyfelUzkot SET UzkotResz = ? WHERE UgyfelID = ? AND UkKod = ?"),
                        {szam(sor.resz), kod, legacy::toInt32(QVariant(sor.kod))});
                } else if (sor.allapot == kTorolt) {
                    conn.execute(QStringLiteral("DELETE FROM D_UgyfelUzkot WHERE UgyfelID = ? AND UkKod = ?"),
                                 {kod, legacy::toInt32(QVariant(sor.kod))});
                }
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        hibaUzenet(e.description());
        return false;
    } catch (const legacy::RuntimeError& e) {
        hibaUzenet(e.description());
        return false;
    }
    try {
        ugyfelKodKeres(conn, u, b);
    } catch (const db::DbError& e) {
        hibaUzenet(e.description());
    }
    return true;
}

}  // namespace kelvora::clients
