/*
 * Fills multi-column drop-downs with clients, agents or contracts: a database search runs for the
 * typed text or a given code, its result set is turned into rows of cells, and the rows go into
 * the drop-down. Some functions search at once when called, while the Elo and Lenyitaskor ones
 * install a search that the drop-down runs later. The main searches leave their result in the
 * session's shared MunkaRekordhalmaz members, where a later search can overwrite it. Where the
 * first row gets chosen, the typed length is taken beforehand, because the choice replaces the
 * text.
 */
#include "common/widgets/pickers.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/multicombo.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace kelvora {

namespace {

constexpr qint16 kEnter = 13;
constexpr qint16 kCsakCtrl = 2;

// The main window's pointer shows the hourglass while a search runs.
class Homokora {
  public:
    Homokora() : ablak_(munkamenet().FoAblakPeldany) {
        if (ablak_) ablak_->setCursor(Qt::WaitCursor);
    }
    ~Homokora() {
        if (ablak_) ablak_->unsetCursor();
    }
    // A copy would take the hourglass away a second time, possibly while another search still
    // shows it.
    Homokora(const Homokora&) = delete;
    Homokora& operator=(const Homokora&) = delete;

  private:
    // A guarded pointer, as the main window may be destroyed before the search ends; the
    // destructor then finds null.
    QPointer<QWidget> ablak_;
};

}  // namespace

namespace {

// A date as "yyyy.mm.dd": a date of a four-digit year, what the tables give, through the lists'
// own day text (a list of many rows shows two dates a row); any other value through the general
// format.
QString datum(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) {
        // The type was checked just above, so the date is read in place without a conversion.
        // Years outside 1000 to 9999 go on to the general format.
        const QDate d = *static_cast<const QDate*>(v.constData());
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) return legacy::dateText(d);
    }
    return legacy::format(v, QStringLiteral("yyyy.mm.dd"));
}

// A column the result does not have gives an empty text, so the same row builder serves results
// with differing columns.
QString mezo(const db::ResultSet& rs, int sor, const QString& nev) {
    return rs.hasField(nev) ? listText(rs.at(sor, nev)) : QString();
}

QVariant mezoDatum(const db::ResultSet& rs, int sor, const QString& nev) {
    return rs.hasField(nev) ? QVariant(datum(rs.at(sor, nev))) : QVariant(QString());
}

// Chooses the first row and selects the text beyond the first `gepelt` characters.
void elsoKivalaszt(TobboszlopKombo& kombo, int gepelt) {
    // With 3 typed characters and a chosen text of 7, the selection starts at 3 and is 4 long.
    // Going on typing then replaces the completed part.
    kombo.setListIndex(0);
    const int hossz = int(kombo.text().size());
    kombo.setSelStart(gepelt);
    kombo.setSelLength(hossz - gepelt);
}

bool ugyfelListaTolt(TobboszlopKombo& kombo, bool bank) {
    const db::ResultSet rs = bank ? bankUgyfelKereses(kombo.text()) : ugyfelKereses(kombo.text());
    if (rs.recordCount() == 0) return false;
    // Taken before the first row is chosen, since that puts the row's text in place of what was
    // typed.
    const int gepelt = int(kombo.text().size());
    kombo.setRows(ugyfelValasztoSorok(rs, bank));
    // Records without a name are dropped, so the list can be empty although the search found
    // records.
    if (kombo.listCount() > 0) elsoKivalaszt(kombo, gepelt);
    return true;
}

// The client picker's search on Ctrl+Enter: the clients (or bank clients) whose name begins with
// the typed text, the first one chosen; nothing changes when none is found.
void ugyfelBillentyuKereses(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift, bool bank) {
    if (keyCode != kEnter || shift != kCsakCtrl) return;
    Homokora h;
    // The count must match the width of the rows ugyfelValasztoSorok builds: 6 cells for bank
    // clients, 7 with the end of mandate.
    kombo.setColumnCount(bank ? 6 : 7);
    if (!ugyfelListaTolt(kombo, bank)) return;
    kombo.setColumnWidths(
        QString::fromLatin1(bank ? kBankUgyfelOszlopSzelessegek : kUgyfelOszlopSzelessegek));
    kombo.setListWidth(bank ? kBankUgyfelListaSzelesseg : kUgyfelListaSzelesseg);
}

// Gives the number shown in brackets after a failure's description: the database's own code, or
// the runtime error's number. A database failure without a code and any other kind of exception
// give "0".
QString hibaSzam(std::exception_ptr failure) {
    if (const auto d = failureAs<db::DbError>(failure))
        return d->nativeCode().isEmpty() ? QStringLiteral("0") : d->nativeCode();
    if (const auto r = failureAs<legacy::RuntimeError>(failure)) return QString::number(r->number());
    return QStringLiteral("0");
}

}  // namespace

// ---- The hint of a field that searches on Ctrl+Enter ----

namespace {
const char* const kKeresesTipp =
    "Írja be a keresett név (vagy kód) elejét, majd nyomja meg a Ctrl+Enter billentyűket: a "
    "találatok a listába kerülnek, az első ki is választódik.";
}  // namespace

void ctrlEnterKeresesJelol(QLineEdit& mezo) {
    mezo.setPlaceholderText(QString::fromUtf8(kCtrlEnterKereses));
    mezo.setToolTip(QString::fromUtf8(kKeresesTipp));
}

void ctrlEnterKeresesJelol(TobboszlopKombo& kombo) {
    ctrlEnterKeresesJelol(*kombo.lineEdit());
    // The line edit and the drop-down are separate widgets, so the tip is set on both.
    kombo.setToolTip(QString::fromUtf8(kKeresesTipp));
}

bool ctrlEnterKeresesJelolve(const QLineEdit& mezo) {
    // The placeholder itself is the mark; giving the field another placeholder makes it count as
    // unmarked.
    return mezo.placeholderText() == QString::fromUtf8(kCtrlEnterKereses);
}

bool ctrlEnterKeresesJelolve(const TobboszlopKombo& kombo) {
    return ctrlEnterKeresesJelolve(*kombo.lineEdit());
}

// ---- Rows ----

KomboSorok ugyfelValasztoSorok(const db::ResultSet& rs, bool bank) {
    // each column looked up by its name once, not at every row (-1: the result has none)
    const int nevO = rs.fieldIndex(QStringLiteral("UgNev"));
    const int kodO = rs.fieldIndex(QStringLiteral("UgKod"));
    const int iszamO = rs.fieldIndex(QStringLiteral("UgIszam"));
    const int varosO = rs.fieldIndex(QStringLiteral("UgVaros"));
    const int utcaO = rs.fieldIndex(QStringLiteral("UgUtca"));
    const int szDatO = rs.fieldIndex(QStringLiteral("UgSzDat"));
    const int vegeO = rs.fieldIndex(QStringLiteral("MegbízásiMegszűnt"));
    // the rows read where they are, each value taken once
    const QVector<QVector<QVariant>>& rows = rs.rows();
    // The lambda below returns references, so the empty value it falls back on has to outlive each
    // call.
    const QVariant none;
    KomboSorok sorok;
    sorok.reserve(rows.size());
    for (const QVector<QVariant>& row : rows) {
        const auto value = [&row, &none](int o) -> const QVariant& {
            // Covers both a column the result lacks (-1) and a row shorter than the column's
            // position.
            return o < 0 || o >= row.size() ? none : row.at(o);
        };
        const QString nev = listText(value(nevO));
        if (nev.isEmpty()) continue;
        // Cells start as empty texts, so those not filled below hold a text and not an invalid
        // value.
        QVector<QVariant> sor(bank ? 6 : 7, QString());
        sor[0] = QString(nev + QLatin1Char(' '));
        // the address: postcode, town and street; none without a town
        const QString varos = listText(value(varosO));
        if (!varos.isEmpty()) {
            const QString iszam = listText(value(iszamO)), utca = listText(value(utcaO));
            QString cim;
            // The 3 extra characters are the blank after the postcode and the comma and blank
            // after the town. "1011", "Budapest" and "Fő utca 1" become "1011 Budapest, Fő utca
            // 1".
            cim.reserve(iszam.size() + varos.size() + utca.size() + 3);
            cim.append(iszam).append(QLatin1Char(' ')).append(varos).append(QLatin1String(", ")).append(utca);
            sor[1] = cim;
        }
        const QString kod = listText(value(kodO));
        // Without a client code the two dates stay empty as well.
        if (!kod.isEmpty()) {
            sor[3] = kod;
            sor[5] = datum(value(szDatO));
            if (!bank) sor[6] = datum(value(vegeO));
        }
        // Counted from the rows kept so far, starting at 0, so it equals the row's position in the
        // list. If the second of three records has no name, the third gets 1.
        sor[4] = QString::number(sorok.size());
        sorok.append(std::move(sor));
    }
    return sorok;
}

KomboSorok ugyfelUzletkotoreSorok(const db::ResultSet& rs) {
    KomboSorok sorok;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString nev = mezo(rs, r, QStringLiteral("UGNEV"));
        if (nev.isEmpty()) continue;
        QVector<QVariant> sor(7, QString());
        // Unlike the search rows, the name has no blank after it, and town and street keep cells
        // of their own.
        sor[0] = nev;
        sor[1] = mezo(rs, r, QStringLiteral("UGVAROS"));
        sor[2] = mezo(rs, r, QStringLiteral("UGUTCA"));
        sor[3] = mezo(rs, r, QStringLiteral("UGKOD"));
        sor[4] = QString::number(sorok.size());
        sor[5] = mezoDatum(rs, r, QStringLiteral("UgSzDat"));
        sor[6] = mezoDatum(rs, r, QStringLiteral("MegbízásiMegszűnt"));
        sorok.append(sor);
    }
    return sorok;
}

namespace {

// The agent rows of both lists; `titulussal`: the name fields carry the agent's title.
KomboSorok agentRows(const db::ResultSet& rs, int beallitas1, bool titulussal) {
    const QString nevMezo = QStringLiteral("UkNev");
    const QString kodMezo = QStringLiteral("ÜkKódRégi");
    // Decides which field leads the row. A record where that field is empty is skipped, even if
    // the other one is filled.
    const bool nevSzerint = beallitas1 == 1;
    KomboSorok sorok;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString elso = mezo(rs, r, nevSzerint ? nevMezo : kodMezo);
        if (elso.isEmpty()) continue;
        const QString kulcs = mezo(rs, r, QStringLiteral("UKKOD"));
        if (!titulussal) {
            sorok.append({elso, mezo(rs, r, nevSzerint ? kodMezo : nevMezo), kulcs, mezo(rs, r, nevMezo)});
            continue;
        }
        const QString nevTitulus =
            mezo(rs, r, nevMezo) + QLatin1Char(' ') + mezo(rs, r, QStringLiteral("UKTITULUS"));
        // Column 0 stays the bare name or code with a blank; the title appears in column 3, and in
        // column 1 when the list goes by code. An agent without a title keeps the blank after the
        // name.
        sorok.append(
            {elso + QLatin1Char(' '), nevSzerint ? mezo(rs, r, kodMezo) : nevTitulus, kulcs, nevTitulus});
    }
    return sorok;
}

}  // namespace

KomboSorok uzletkotoSorok(const db::ResultSet& rs, int beallitas1) {
    return agentRows(rs, beallitas1, false);
}

KomboSorok uzletkotoSorokTitulussal(const db::ResultSet& rs, int beallitas1) {
    return agentRows(rs, beallitas1, true);
}

KomboSorok kotvenySorok(const db::ResultSet& rs, int setErtek26) {
    const QString nevMezo = setErtek26 != 0 ? QStringLiteral("RovidNev") : QStringLiteral("modneve");
    KomboSorok sorok;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Lets the windows repaint while a long list is built. User input is held back, so a key
        // press or click cannot start another search in the middle of this one; timers and other
        // events can still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The found value and the contract key are read by position, 0 and 2, so the procedure's
        // column order matters here; the other cells go by name.
        const QString talalat = listText(rs.at(r, 0));
        if (talalat.isEmpty()) continue;
        sorok.append({talalat + QStringLiteral("  -  ") + mezo(rs, r, nevMezo), listText(rs.at(r, 2)),
                      mezo(rs, r, QStringLiteral("Kezdet")), mezo(rs, r, QStringLiteral("Storno")),
                      mezo(rs, r, QStringLiteral("D_GEPJ"))});
    }
    return sorok;
}

// ---- Searches ----

db::ResultSet ugyfelKereses(const QString& szoveg) {
    Munkamenet& s = munkamenet();
    // The result is kept in the session as well as returned. The client searches share this
    // member, so each one replaces the result of the one before.
    s.MunkaRekordhalmaz1 =
        db::Procedures::call(s.fo(), QStringLiteral("D_UgyfelTallozo_csoport"),
                             QVariantList{qint16(s.JogSzint), s.CsakSajatAdat,
                                          szoveg.left(kUgyfelKeresoSzovegHossz), s.SajatUkKod});
    return s.MunkaRekordhalmaz1;
}

db::ResultSet bankUgyfelKereses(const QString& szoveg) {
    Munkamenet& s = munkamenet();
    // Takes the same arguments as the group search, except for the user's own agent code at the
    // end.
    s.MunkaRekordhalmaz1 = db::Procedures::call(
        s.fo(), QStringLiteral("D_UgyfelTallozo_Bank"),
        QVariantList{qint16(s.JogSzint), s.CsakSajatAdat, szoveg.left(kUgyfelKeresoSzovegHossz)});
    return s.MunkaRekordhalmaz1;
}

// ---- The pickers ----

void UgyfelValasztoTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift) {
    ugyfelBillentyuKereses(kombo, keyCode, shift, false);
}

void UgyfelValasztoBankTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift) {
    ugyfelBillentyuKereses(kombo, keyCode, shift, true);
}

void UgyfelValasztoUzletkotoreTolt(qint32 ugyfelKod, TobboszlopKombo& kombo) {
    Munkamenet& s = munkamenet();
    s.MunkaRekordhalmaz1 = oneClientForPicker(s.fo(), ugyfelKod, s.CsakSajatAdat);
    if (s.MunkaRekordhalmaz1.recordCount() == 0) return;
    kombo.setRows(ugyfelUzletkotoreSorok(s.MunkaRekordhalmaz1));
    // The value is looked for in the bound column, which the caller must have set to column 3, the
    // client code.
    kombo.setValue(QString::number(ugyfelKod));
    // The caret goes to the end with nothing selected: the name was not typed, so there is no
    // completed part to mark.
    kombo.setSelStart(int(kombo.text().size()));
    kombo.setSelLength(0);
    kombo.setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
}

void UzletkotoValasztoTolt(TobboszlopKombo& kombo, bool teljes, qint32 kulcsAlapjan, qint32 ukKod,
                           bool titulussal) {
    Munkamenet& s = munkamenet();
    Homokora h;
    s.MunkaRekordhalmaz2 =
        uzletkotoKereses(s.fo(), AgentSearchSettings::munkamenetbol(), kombo.text(), kulcsAlapjan, ukKod);
    if (s.MunkaRekordhalmaz2.recordCount() == 0) return;
    // Has to be read before the rows are set and the first one is chosen, as the text may change
    // from then on.
    const int gepelt = int(kombo.text().size());
    kombo.setRows(titulussal ? uzletkotoSorokTitulussal(s.MunkaRekordhalmaz2, s.Beallitas1)
                             : uzletkotoSorok(s.MunkaRekordhalmaz2, s.Beallitas1));
    // Without `teljes` the list is filled but no row is chosen here.
    if (teljes && kombo.listCount() > 0) elsoKivalaszt(kombo, gepelt);
}

void KotvenyszamValasztoTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift, qint16 keresesiMod) {
    if (keyCode != kEnter) return;
    Munkamenet& s = munkamenet();
    // Failures of the search or of filling the list end here as a message and do not reach the
    // caller, unlike those of the client and agent pickers above.
    guardAction(
        [&] {
            Homokora h;
            // the first screen now, the rest of the list (the same search whole) when it is scrolled
            QVariantList args{
                qint16(1), s.CsakSajatAdat,  keresesiMod, kombo.text(), qint16(kKotvenyElsoKepernyo),
                shift,     s.FelhasznaloKod, s.SajatUkKod};
            s.MunkaRekordhalmaz7 = db::Procedures::call(s.fo(), QStringLiteral("D_Kotvenyszamok"), args);
            if (s.MunkaRekordhalmaz7.recordCount() == 0) {
                kombo.clear();
            } else {
                kombo.clear();
                kombo.setColumnCount(5);
                kombo.setColumnWidths(QString::fromLatin1(kKotvenyOszlopSzelessegek));
                kombo.setListWidth(kKotvenyListaSzelesseg);
                // The typed text survives clear(), which empties the list, so its length can still
                // be taken here.
                const int gepelt = int(kombo.text().size());
                kombo.setRows(kotvenySorok(s.MunkaRekordhalmaz7, s.SetErtek26));
                // Fewer records than a full screen means that everything has arrived. With exactly
                // 100 there may be no more, and the later fetch then adds nothing.
                if (s.MunkaRekordhalmaz7.recordCount() >= kKotvenyElsoKepernyo) {
                    // Argument 4 is the row limit, and 0 asks for the whole list. It is changed
                    // before the lambda copies the arguments; the rest, including the typed text,
                    // stays as it was for the first screen.
                    args[4] = qint16(0);
                    // `shown` counts list rows and not records, because rows without a found value
                    // are dropped: 100 records with 2 dropped give 98, and the rest starts at row
                    // 98 of the full list. This relies on the search giving its rows in the same
                    // order again. Setting 26 is copied too, so the later rows use the same name
                    // field.
                    kombo.setRestOfRows([args, shown = kombo.listCount(), setErtek26 = s.SetErtek26] {
                        KomboSorok rest;
                        // The fetch runs when the list is scrolled, long after the outer guard has
                        // returned, so it needs one of its own. After a failure `rest` is still
                        // empty and no rows are added.
                        guardAction(QStringLiteral("Hiba történt a szerződések keresése közben."), [&] {
                            Homokora h;
                            rest = kotvenySorok(db::Procedures::call(munkamenet().fo(),
                                                                     QStringLiteral("D_Kotvenyszamok"), args),
                                                setErtek26);
                        });
                        return rest.mid(shown);
                    });
                }
                // The caller's change handler opens the contract even while its window counts as loading.
                const ScopedValue leengedve(s.BetoltesFolyamatban, 0);
                // The list can be empty here if no record had a found value.
                if (kombo.listCount() > 0) elsoKivalaszt(kombo, gepelt);
            }
            kombo.setLocked(false);
        },
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            return {{describeFailure(failure) + QStringLiteral(" (") + hibaSzam(failure) + QLatin1Char(')'),
                     Icon::Critical}};
        });
}

// ---- Searching while typing ----

void uzletkotoValasztoElo(TobboszlopKombo& kombo, const QString& work) {
    ctrlEnterKeresesJelol(kombo);
    // The drop-down is handed a search that points back at itself, so the pointer is good whenever
    // the drop-down runs it. `work` is captured by copy, as the caller's text may be gone by then.
    TobboszlopKombo* k = &kombo;
    kombo.setRowSearch([k, work] {
        guardAction(work, [k] {
            Munkamenet& s = munkamenet();
            s.MunkaRekordhalmaz2 =
                uzletkotoKereses(s.fo(), AgentSearchSettings::munkamenetbol(), k->text(), 0, 0);
            // The rows are set even when nobody was found, so a list from an earlier text does not
            // stay. No row is chosen either, which leaves the text to the user while typing.
            k->setRows(uzletkotoSorok(s.MunkaRekordhalmaz2, s.Beallitas1));
        });
    });
}

void ugyfelListaLenyitaskor(TobboszlopKombo& kombo, std::function<bool()> bank, const QString& work) {
    TobboszlopKombo* k = &kombo;
    kombo.setDropSearch([k, bank = std::move(bank), work] {
        guardAction(work, [k, &bank] {
            // Asked at each drop-down, so a switch between clients and bank clients in the window
            // takes effect the next time the list opens. Calling an empty std::function throws,
            // hence the test before it.
            const bool b = bank && bank();
            Homokora h;
            k->setColumnCount(b ? 6 : 7);
            const db::ResultSet rs = b ? bankUgyfelKereses(k->text()) : ugyfelKereses(k->text());
            // An empty result empties the list, where the Ctrl+Enter search would have left it
            // alone.
            k->setRows(ugyfelValasztoSorok(rs, b));
            k->setColumnWidths(
                QString::fromLatin1(b ? kBankUgyfelOszlopSzelessegek : kUgyfelOszlopSzelessegek));
            k->setListWidth(b ? kBankUgyfelListaSzelesseg : kUgyfelListaSzelesseg);
        });
    });
}

void ugyfelValasztoElo(TobboszlopKombo& kombo, bool bank, const QString& work) {
    ctrlEnterKeresesJelol(kombo);
    TobboszlopKombo* k = &kombo;
    kombo.setRowSearch([k, bank, work] {
        // An empty or blank text is not sent to the database; rows of an earlier text are removed
        // so that they do not stand beside an empty field.
        if (k->text().trimmed().isEmpty()) {
            if (k->listCount() > 0) k->setRows({});
            return;
        }
        guardAction(work, [k, bank] {
            // Column count, rows and widths all follow `bank`, which is fixed when the search is
            // installed, unlike the function asked at each opening in ugyfelListaLenyitaskor.
            k->setColumnCount(bank ? 6 : 7);
            const db::ResultSet rs = bank ? bankUgyfelKereses(k->text()) : ugyfelKereses(k->text());
            k->setRows(ugyfelValasztoSorok(rs, bank));
            k->setColumnWidths(
                QString::fromLatin1(bank ? kBankUgyfelOszlopSzelessegek : kUgyfelOszlopSzelessegek));
            k->setListWidth(bank ? kBankUgyfelListaSzelesseg : kUgyfelListaSzelesseg);
        });
    });
}

}  // namespace kelvora
