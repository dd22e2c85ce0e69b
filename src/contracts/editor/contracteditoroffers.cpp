// The offer panel and the tariff-service commands of the contract window: the show button of the
// offer number (the loaders write through the window's controls, so their handlers run), the
// tariff status button. What they decide lives in contracts/offers and contracts/tariffimport.

#include "clients/hourglass.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/combofill.h"
#include "common/widgets/duplicateclient.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentspage.h"
#include "contracts/editor/tabs/maininsurerstab.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/offerdocuments.h"
#include "contracts/tariffimport/statusreport.h"
#include "contracts/tariffimport/uploadlog.h"
#include "db/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace kelvora::contracts {

namespace {

// Adapter between the offer loader and the window: ajanlatMegmutat sees just the OfferTarget
// interface, and each call here ends in a control, the record or the session. It keeps a reference
// to the window, so it must not outlive it; cmbMegmutat_Click builds one on the stack for each
// load.
class EditorOfferTarget final : public OfferTarget {
  public:
    explicit EditorOfferTarget(frmSzerzModosito& w) : w_(w), munkamenet_(OfferSession::munkamenetbol()) {}

    EditorState& allapot() override { return w_.allapot; }
    OfferSession munkamenetErtekek() const override { return munkamenet_; }
    // Writes to the live session, while munkamenetErtekek() hands out the copy taken in the
    // constructor; a choice made during a load therefore does not show up in that copy.
    void setValasztottUzletkoto(qint32 kod) override { munkamenet().ValasztottUkKod = kod; }
    QString cim() const override { return w_.caption(); }
    QString sorszam() const override { return sorszamMezo()->text(); }
    void setSorszam(const QString& szoveg) override { sorszamMezo()->setText(szoveg); }
    void sorszamKijelol() override {
        sorszamMezo()->selectAll();
        sorszamMezo()->setFocus();
    }
    void sorszamTiltas() override { sorszamMezo()->setEnabled(false); }
    // The control wins over the record: a name that belongs to a line edit gives the text on
    // screen, any other name is looked up as text in a record built from the window.
    QString mezo(const QString& nev) const override {
        if (auto* e = w_.v<QLineEdit>(nev)) return e->text();
        return w_.rekord().szoveg(nev);
    }
    void setMezo(const QString& nev, const QString& szoveg) override {
        if (auto* e = w_.v<QLineEdit>(nev)) {
            e->setText(szoveg);
            return;
        }
        // No line edit of that name: a fresh record in which just this field is set goes in
        // through rekordBeallit, the same entry a whole contract uses.
        ContractRecord r;
        r.beallit(nev, szoveg);
        w_.rekordBeallit(r);
    }
    // The multi-column combo is tried first, then the plain one. nev must name one of these two
    // kinds, as the second lookup is used without a check.
    void setListaSor(const QString& nev, int sor) override {
        if (auto* k = w_.v<TobboszlopKombo>(nev)) {
            k->setListIndex(sor);
            return;
        }
        w_.v<QComboBox>(nev)->setCurrentIndex(sor);
    }
    void setListaSzoveg(const QString& nev, const QString& szoveg) override {
        auto* b = w_.v<QComboBox>(nev);
        // Empty text clears the selection without a search, so a blank row is not picked by
        // accident. A text that is not in the list also clears it, because findText then returns
        // -1; the match is case sensitive, so "abc" does not find "ABC".
        b->setCurrentIndex(szoveg.isEmpty() ? -1
                                            : b->findText(szoveg, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    void setBiztositok(const db::ResultSet& agak) override {
        auto* b = w_.v<QComboBox>(QStringLiteral("BiztositoCB"));
        // The filler gets a copy, since agak is const and belongs to the caller.
        db::ResultSet sorok = agak;
        KomboToltesRekordbol(sorok, b, QStringLiteral("biztkod"), 0, QStringLiteral("biztneve"));
        // Qt signals an index change only when the index really changes. If the fill already left
        // row 0 current, setting 0 again would be silent, so the handler is called directly; from
        // -1 the call to setCurrentIndex(0) does signal. With an empty list the index stays -1 and
        // nothing runs.
        if (b->currentIndex() == 0)
            w_.BiztositoCB_Click();
        else
            b->setCurrentIndex(0);
    }
    // Replaces the picker's whole list with this one agent and selects it, so earlier rows are
    // gone afterwards.
    void setUzletkoto(qint32 kod, const QString& nev, const QString& regiKod) override {
        auto* uk = uk1();
        uk->setRows({{nev, regiKod, kod}});
        uk->setListIndex(0);
    }
    QVariant uzletkoto() const override { return uk1()->value(); }
    void uzletkotoValasztas() override { UzletkotoValasztas(uk1(), &w_); }
    // The name has to be set before LetezoUgyfel() runs, because the search takes no argument and
    // leaves its result in UGKod.
    qint32 letezoUgyfel(const QString& nev) override {
        D_Kapcsolat k = D_Kapcsolat::munkamenetbol();
        k.UFNev = nev;
        k.LetezoUgyfel();
        return k.UGKod;
    }
    void setFel(const QString& valaszto, qint32 ugyfelKod) override {
        UgyfelValasztoUzletkotoreTolt(ugyfelKod, *w_.v<TobboszlopKombo>(valaszto));
    }
    // The index becomes part of the control name, so 3 addresses "Label15(3)". An index without
    // such a label is skipped silently.
    void setPanelErtek(int index, const QString& szoveg) override {
        if (QLabel* l = w_.cimke(QStringLiteral("Label15(%1)").arg(index))) l->setText(szoveg);
    }
    // Counterpart of setListaSor, with the same order of lookup; a plain combo with nothing
    // selected gives -1.
    int listaSor(const QString& nev) const override {
        if (auto* k = w_.v<TobboszlopKombo>(nev)) return k->listIndex();
        return w_.v<QComboBox>(nev)->currentIndex();
    }

  private:
    QLineEdit* sorszamMezo() const { return w_.v<QLineEdit>(QStringLiteral("txtSorszam")); }
    TobboszlopKombo* uk1() const { return w_.v<TobboszlopKombo>(QStringLiteral("ÜK1")); }
    frmSzerzModosito& w_;
    const OfferSession munkamenet_;
};

// A click on a check box's separate caption label toggles the box (Label52 beside chkTorolt).
class LabelToggles final : public QObject {
  public:
    // The label is the parent, so Qt deletes this filter together with it.
    LabelToggles(QLabel* label, QCheckBox* box) : QObject(label), box_(box) {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // toggle() emits toggled just as a click on the box does, so the list of tab 9 is rebuilt
        // this way too. The event is then passed on, not swallowed.
        if (event->type() == QEvent::MouseButtonRelease && box_->isEnabled()) box_->toggle();
        return QObject::eventFilter(watched, event);
    }

  private:
    QCheckBox* box_;
};

}  // namespace

// Run once, after the controls exist: lambda connections are not deduplicated, so a second call
// would make every click act twice.
void frmSzerzModosito::bekotAjanlat() {
    connect(v<QPushButton>(QStringLiteral("cmbMegmutat")), &QPushButton::clicked, this,
            [this] { cmbMegmutat_Click(); });
    connect(v<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            [this] { Command2_Click(); });
    connect(v<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { Command1_Click(); });
    connect(v<QPushButton>(QStringLiteral("cmdWPdokuletolt")), &QPushButton::clicked, this,
            [this] { cmdWPdokuletolt_Click(); });
    // the list of in-force rows and Brokka offers without a contract (tab 9)
    connect(v<QPushButton>(QStringLiteral("cmdBetoltListabol")), &QPushButton::clicked, this,
            [this] { hianyListaEpit(false); });
    connect(v<QPushButton>(QStringLiteral("cmdSzures")), &QPushButton::clicked, this,
            [this] { hianyListaEpit(true); });
    connect(v<QCheckBox>(QStringLiteral("chkTorolt")), &QCheckBox::toggled, this,
            [this] { hianyListaEpit(false); });
    if (QLabel* l = cimke(QStringLiteral("Label52")))
        new LabelToggles(l, v<QCheckBox>(QStringLiteral("chkTorolt")));
    connect(v<Racs>(QStringLiteral("grdHianyzoSzerzodesek")), &Racs::dblClick, this,
            [this] { hianyListaAtad(); });
    connect(v<QPushButton>(QStringLiteral("cmbKotvenyszammasolo")), &QPushButton::clicked, this,
            [this] { kotvenyszamMasol(); });
}

void frmSzerzModosito::cmbMegmutat_Click() {
    guardAction(
        QStringLiteral("Hiba történt az ajánlat betöltésekor."),
        [&] {
            EditorOfferTarget cel(*this);
            ajanlatMegmutat(munkamenet().fo(), cel);
        },
        caption());
}

// The offer-number caption of the contract on screen: Label46 where the form shows it, otherwise the
// caption the opened contract brought.
static QString tarifaFeliratOf(frmSzerzModosito& w) {
    if (const QLabel* l = w.cimke(QStringLiteral("Label46"))) return l->text();
    // The stored caption counts only while a contract is open; otherwise the result is an empty
    // string.
    return w.allapot.SzerzodesMegnyitva ? w.allapot.tarifaFelirat : QString();
}

// Works in two steps: the request is put together from the offer number, its caption and the
// cheque field, then sent along with the ChkJutment setting. The reply text is shown inside the
// guarded action, so a failed send does not reach it.
void frmSzerzModosito::Command2_Click() {
    guardAction(
        QStringLiteral("Hiba történt a tarifa státusz küldésekor."),
        [&] {
            const auto keres =
                tarifaStatuszKeres(v<QLineEdit>(QStringLiteral("txtSorszam"))->text(), tarifaFeliratOf(*this),
                                   v<QLineEdit>(QStringLiteral("EDCsekk"))->text());
            const QString uzenet =
                tarifaStatuszKuldes(munkamenet().fo(), munkamenet().TarifaOldalUrl, keres,
                                    v<QCheckBox>(QStringLiteral("ChkJutment"))->isChecked());
            showMessage(uzenet, caption());
        },
        caption());
}

void frmSzerzModosito::hianyListaEpit(bool homokoraval) {
    guardAction(
        QStringLiteral("Hiba történt az állománylista betöltésekor."),
        [&] {
            // The optional creates the hourglass only on request and destroys it when the lambda
            // ends, also when build() throws.
            std::optional<clients::Homokora> homokora;
            if (homokoraval) homokora.emplace();
            mainInsurers_->build();
        },
        caption());
    SSTab1()->setCurrentIndex(9);
}

// An empty number stops before anything changes. Otherwise the order matters: the new contract is
// started first, then the number is written into its field, and only then does cmbMegmutat_Click
// run, because it reads the number from that field.
void frmSzerzModosito::hianyListaAtad() {
    const QString sorszam = mainInsurers_->handOverNumber();
    if (sorszam.isEmpty()) return;
    Cmm_Click(0);
    v<QLineEdit>(QStringLiteral("txtSorszam"))->setText(sorszam);
    urlap_.Frame3->hide();
    urlap_.Frame1->show();
    cmbMegmutat_Click();
    SSTab1()->setCurrentIndex(0);
}

// Both checks come before Cmm_Click(1), so a missing contract or list row leaves the window in the
// mode it was in. The copied number is only an edit on screen; storing it is left to the save.
void frmSzerzModosito::kotvenyszamMasol() {
    auto* keresendo = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    if (keresendo->value().isNull() || keresendo->value().toString().isEmpty()) {
        showMessage(QStringLiteral("Először ki kell választani a szerződést!"), caption());
        focusField(keresendo);
        return;
    }
    const QString kotveny = mainInsurers_->chosenPolicyNumber();
    if (kotveny.isEmpty()) {
        showMessage(QStringLiteral("Az állománylistából ki kell jelölni egy szerződést!"), caption());
        return;
    }
    Cmm_Click(1);
    v<QLineEdit>(QStringLiteral("Kötvényszám"))->setText(kotveny);
    SSTab1()->setCurrentIndex(0);
}

void frmSzerzModosito::Command1_Click() {
    const QString tar = dataPath(QStringLiteral("Dokumentumok"));
    // Native separators are for display only; the call below gets the path as dataPath returned
    // it.
    showMessage(QDir::toNativeSeparators(tar), caption());
    guardAction(
        QStringLiteral("Hiba történt a dokumentumok naplózásakor."),
        [&] { dokumentumokCrmBe(munkamenet().fo(), tar); }, caption());
    showMessage(QStringLiteral("KÉSZ"), caption());
}

// The download is the first operand of the condition, so it runs even without a documents page,
// then with an empty current folder. The fax list is refreshed only if the download returns true
// and the page exists.
void frmSzerzModosito::cmdWPdokuletolt_Click() {
    guardAction(
        QStringLiteral("Hiba történt a dokumentumok letöltésekor."),
        [&] {
            // the offer paths file into the contract's documents: the fax tab is listed again
            if (ajanlatDokumentumok(munkamenet().fo(), munkamenet().TarifaOldalUrl, tarifaFeliratOf(*this),
                                    v<TobboszlopKombo>(QStringLiteral("Keresendő"))->value(),
                                    munkamenet().FaxMappa,
                                    documents_ ? documents_->AktualisFaxMappa : QString()) &&
                documents_)
                documents_->FaxMappaLista();
        },
        caption());
}

}  // namespace kelvora::contracts
