/*
 * Builds the search window for the commissions of one contract and fills its grid, labels and
 * totals. Choosing a client puts that client's contracts into the contract drop-down, and choosing
 * a contract runs the commission query, whose rows jutalekEsemenyek turns into the events and sums
 * shown. Both choice handlers run their query inside guardAction and return at once when it gives
 * false, so a failed query leaves the screen as it was.
 */
#include "masterdata/commissionlookupwindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"

#include "common/procedures/policysearch.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/agentsearch.h"
#include "masterdata/commissionlookup.h"
#include "masterdata/commissionlookupfields.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {

// The hourglass and the connection's time-out for the look-up, both set back whatever happens.
class LekerdezesKorulmenyek {
  public:
    // The time-out in force is read in the initialiser list, before the body sets 0, so the
    // destructor has the real earlier value to put back.
    explicit LekerdezesKorulmenyek(db::Connection& conn) : conn_(conn), idokorlat_(conn.commandTimeout()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        conn_.setCommandTimeout(0);
    }
    // Qt keeps override cursors on a stack, so this one restore has to match the one set in the
    // constructor.
    ~LekerdezesKorulmenyek() {
        conn_.setCommandTimeout(idokorlat_);
        QApplication::restoreOverrideCursor();
    }
    // A copy would run the destructor a second time and take a cursor off the stack that it never
    // put there.
    LekerdezesKorulmenyek(const LekerdezesKorulmenyek&) = delete;
    LekerdezesKorulmenyek& operator=(const LekerdezesKorulmenyek&) = delete;

  private:
    db::Connection& conn_;
    int idokorlat_;
};
}  // namespace

JutKerKtvUj::JutKerKtvUj(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutKerKtvUj"));
    setWindowTitle(caption());

    auto* kereses = new QGroupBox(QStringLiteral("Szerződés keresése"), this);
    auto* kg = new QGridLayout(kereses);
    mezok_ = std::make_unique<FieldForm>(kereses, jutalekKeresesMezok());
    mezok_->layOut(kg, 0, QStringLiteral("kereses"));
    KerAdat = mezok_->as<QComboBox>(QStringLiteral("KerAdat"));
    Keresendő = mezok_->as<TobboszlopKombo>(QStringLiteral("Keresendő"));
    Keresendő->setListWidth(kKotvenyListaSzelesseg);
    KeresettÜgyfél = mezok_->as<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"));
    KeresettÜgyfél->setListWidth(kUgyfelListaSzelesseg);
    lblKeresettUgyfel = mezok_->caption(QStringLiteral("KeresettÜgyfél"));

    lblÜgyfélNeve = nevvel(new QLabel(this), "lblÜgyfélNeve");
    lblMódozat = nevvel(new QLabel(this), "lblMódozat");
    lblSzerzKezd = nevvel(new QLabel(this), "lblSzerzKezd");
    grdJutalékok = nevvel(new Racs(this), "grdJutalékok");

    QFont vastag;
    vastag.setBold(true);
    fraBevétel = nevvel(new QGroupBox(QStringLiteral("Összes bevétel:"), this), "fraBevétel");
    lblBevSzam = nevvel(new QLabel(fraBevétel), "lblBevSzam");
    lblBevSzam->setFont(vastag);
    (new QHBoxLayout(fraBevétel))->addWidget(lblBevSzam);
    fraKiadas = nevvel(new QGroupBox(QStringLiteral("Összes kiadás:"), this), "fraKiadás");
    lblKiadSzam = nevvel(new QLabel(fraKiadas), "lblKiadSzam");
    lblKiadSzam->setFont(vastag);
    (new QHBoxLayout(fraKiadas))->addWidget(lblKiadSzam);

    auto* osszesen = new QHBoxLayout;
    osszesen->addWidget(fraBevétel);
    osszesen->addWidget(fraKiadas);
    osszesen->addStretch();
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereses);
    fo->addWidget(lblÜgyfélNeve);
    fo->addWidget(lblMódozat);
    fo->addWidget(lblSzerzKezd);
    // The grid alone has a stretch factor, so it takes the extra height when the window grows.
    fo->addWidget(grdJutalékok, 1);
    fo->addLayout(osszesen);
    openAtContentSize(this);

    connect(KerAdat, &QComboBox::currentIndexChanged, this, [this] { KerAdat_Click(); });
    // The search kind is read at the moment of the key press, so the list is filled by whatever
    // KerAdat shows then.
    connect(Keresendő, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        KotvenyszamValasztoTolt(*Keresendő, kod, shift, qint16(KerAdat->currentIndex()));
    });
    ctrlEnterKeresesJelol(*KeresettÜgyfél);
    connect(KeresettÜgyfél, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*KeresettÜgyfél, kod, shift); }, caption());
    });
    // A negative index means that no row is chosen, and there is then no client code to read.
    connect(KeresettÜgyfél, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) KeresettUgyfel_Click();
    });
    // The index test matters here because KeresettUgyfel_Click empties this choice before it puts
    // in new rows, and that must not start a commission query.
    connect(Keresendő, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) Keresendo_Click();
    });

    VezerloJogAlkalmaz(this, 0);
    KerAdat->setCurrentIndex(0);
    // QComboBox signals only a real change of index, so a box already standing at 0 would stay
    // silent above. The direct call sets the starting visibility in either case, and a second run
    // does no harm because the handler only shows or hides.
    KerAdat_Click();
    JutalekRacsBeallit();
}

void JutKerKtvUj::JutalekRacsBeallit() {
    jutalekRacsBeallit(*grdJutalékok);
}

void JutKerKtvUj::KerAdat_Click() {
    // Index 4, the fifth entry, is the search by client. At the starting index 0 the client box
    // and its caption are both hidden.
    const bool ugyfel = KerAdat->currentIndex() == 4;
    KeresettÜgyfél->setVisible(ugyfel);
    lblKeresettUgyfel->setVisible(ugyfel);
}

void JutKerKtvUj::KeresettUgyfel_Click() {
    Munkamenet& m = munkamenet();
    const int sor = KeresettÜgyfél->listIndex();
    bool ok = false;
    // Column 3 of the client list is read as the client's key. An empty or non-numeric text sets
    // ok to false, and the contract list then stays as it was.
    const int ugkod = KeresettÜgyfél->listText(sor, 3).toInt(&ok);
    if (!ok) return;
    db::ResultSet szerzodesek;
    if (!guardAction(
            QStringLiteral("Hiba történt a szerződések keresése közben."),
            [&] { szerzodesek = ugyfelSzerzodesei(m.fo(), ugkod); }, caption()))
        return;
    QVector<QVector<QVariant>> sorok;
    for (int i = 0; i < szerzodesek.recordCount(); ++i) {
        const QVariant ktv = szerzodesek.at(i, 0);
        const QVariant id = szerzodesek.at(i, 1);
        // A null contract number gives a row with a single space as its text. A number 123 with
        // the ID 45 becomes the texts "123 " and "45".
        sorok.append({(ktv.isNull() ? QString() : ktv.toString()) + QLatin1Char(' '),
                      QString::number(id.toLongLong())});
    }
    // The old choice is emptied before the rows change, so a contract of the former client does
    // not stay chosen over the new list.
    Keresendő->setValue(QVariant());
    Keresendő->setRows(sorok);
}

void JutKerKtvUj::Keresendo_Click() {
    Munkamenet& m = munkamenet();
    const QVariant szerzodes = kivalasztottErtek(*Keresendő);
    db::ResultSet rs;
    if (!guardAction(
            QStringLiteral("Hiba történt a jutalékok keresése közben."),
            [&] {
                db::Connection& conn = m.fo();
                // Living inside the lambda, it puts the cursor and the time-out back as soon as
                // the query ends, before any of the results are worked up.
                LekerdezesKorulmenyek korulmenyek(conn);
                rs = jutalekKotvenyenkentLekerdez(conn, szerzodes);
            },
            caption()))
        return;
    // An invalid, null or zero setting gives false; any other value gives true.
    const bool csakSajat =
        m.CsakSajatAdat.isValid() && !m.CsakSajatAdat.isNull() && !untypedEquals(m.CsakSajatAdat, 0);
    const JutalekKereses k = jutalekEsemenyek(rs, csakSajat);
    jutalekRacsTolt(*grdJutalékok, k);
    if (k.vanSor) {
        lblÜgyfélNeve->setText(k.ugyfel);
        lblMódozat->setText(k.modozat);
        lblSzerzKezd->setText(k.kezdet);
        lblBevSzam->setText(legacy::generalText(k.bevetelOsszesen));
        lblKiadSzam->setText(legacy::generalText(k.kiadasOsszesen));
    } else {
        lblBevSzam->clear();
        lblKiadSzam->clear();
    }
}

}  // namespace kelvora::masterdata
