// The contract window's save button and the new-contract fields that lead to it: the dispatch
// between the new-contract save and the save of a changed contract, the proposal-number and
// first-premium-cheque fields, and the defaults of a new contract.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "contracts/core/newcontractdefaults.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentspage.h"
#include "contracts/opening/contractopenwindow.h"
#include "contracts/saving/contractchange.h"
#include "contracts/saving/contractchangeprocedure.h"
#include "contracts/saving/contractstore.h"
#include "contracts/saving/firstpremiumcheque.h"
#include "contracts/saving/newcontractchecks.h"
#include "contracts/saving/proposalnumber.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/transaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kelvora::contracts {

namespace {

// Calls back when a field is double-clicked.
class DoubleClick : public QObject {
  public:
    DoubleClick(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

void jelol(QLineEdit* e, bool felkover, const QColor& szin) {
    QFont f = e->font();
    f.setBold(felkover);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, szin);
    e->setPalette(p);
}

// The editor's values as the save of a change reads them: its fields, mode type, work mode, agents
// list and required-attachment checklist.
ChangeInput modositasBemenet(const frmSzerzModosito& w) {
    ChangeInput be;
    be.rekord = w.rekord();
    // the change is the opened contract's: the search picker may hold another search since
    be.rekord.beallit(QStringLiteral("Keresendő"), w.allapot.szerzodesKulcs);
    be.modozatTipus = w.allapot.ModozatTipus;
    be.munkaMod = w.allapot.mod();
    be.uzletkotok = w.uzletkotoLista;
    be.mellekletek = w.mellekletek();
    be.cim = frmSzerzModosito::caption();
    be.rowVersion = w.allapot.szerkeszto.version();
    be.alap = w.allapot.szerkeszto.storedBase();
    return be;
}
}  // namespace

void frmSzerzModosito::bekotMentes() {
    auto* ajanlat = v<QLineEdit>(QStringLiteral("Ajánlatszám"));
    connect(ajanlat, &QLineEdit::textChanged, this, [this] {
        guardAction(
            QStringLiteral("Hiba történt a kötvényszám képzésekor."), [&] { Ajánlatszám_Change(); },
            caption());
    });
    onLeave(ajanlat, [this] {
        guardAction(
            QStringLiteral("Hiba történt az ajánlat keresésekor."), [&] { Ajánlatszám_LostFocus(); },
            caption());
    });
    auto* csekk = v<QLineEdit>(QStringLiteral("EDCsekk"));
    onLeave(csekk, [this] {
        guardAction(
            QStringLiteral("Hiba történt a csekk keresésekor."), [&] { EDCsekk_LostFocus(); }, caption());
    });
    csekk->installEventFilter(new DoubleClick(csekk, [this] {
        guardAction(
            QStringLiteral("Hiba történt a csekkszám képzésekor."), [&] { EDCsekk_DblClick(); }, caption());
    }));
}

// ---- the save button ----

void frmSzerzModosito::Rögzítés_Click() {
    allapot.MentesMegszakitva = false;
    if (allapot.UjSzerzodes)
        UjSzerzodesRogzit();
    else
        SzerzodesModositasRogzit();
    if (!allapot.MentesMegszakitva) {
        v<QLineEdit>(QStringLiteral("txtSorszam"))->clear();
        Kilép_Click();
    }
    allapot.MentesMegszakitva = false;
}

NewContractInput frmSzerzModosito::ujSzerzodesBemenet() const {
    NewContractInput in;
    in.rekord = rekord();
    in.ModTipus = allapot.ModozatTipus;
    in.mod = allapot.mod();
    in.JutalekmentesNapok = allapot.JutalekmentesNapok;
    in.SetErtek16 = munkamenet().SetErtek16;
    in.agentRows = int(uzletkotoLista.sorok.size());
    in.policyholderListRows = v<TobboszlopKombo>(QStringLiteral("Szerződő"))->listCount();
    in.today = clock::today();
    in.title = caption();
    return in;
}

void frmSzerzModosito::UjSzerzodesRogzit() {
    // a look-up or the store that fails ends the save: the editor keeps the contract
    allapot.MentesMegszakitva = true;
    NewContractCheck eredmeny;
    bool ellenorizve = false;
    guardAction(
        QStringLiteral("Hiba történt a szerződés ellenőrzésekor."),
        [&] {
            eredmeny = checkNewContract(munkamenet().fo(), ujSzerzodesBemenet(), prompter());
            ellenorizve = true;
        },
        caption());
    if (!ellenorizve) return;
    // a Yes to the commission-free question ticks the box
    v<QCheckBox>(QStringLiteral("ChkJutment"))
        ->setChecked(eredmeny.rekord.ertek(QStringLiteral("ChkJutment")).toInt());
    if (!eredmeny.focus.isEmpty()) {
        QWidget* w = vezerlo(eredmeny.focus);
        if (auto* t = dynamic_cast<TobboszlopKombo*>(w)) w = t->lineEdit();
        focusField(w);  // on its tab, in view
        if (auto* e = qobject_cast<QLineEdit*>(w); e && eredmeny.focus == QLatin1String("txtSorszam"))
            e->selectAll();
    }
    switch (eredmeny.outcome) {
        case NewContractOutcome::Keep:
            return;
        case NewContractOutcome::Leave:
            allapot.MentesMegszakitva = false;
            return;
        case NewContractOutcome::Store:
            break;
    }
    NewContractStoreOutcome tarolt;
    bool tarolva = false;
    guardAction(
        QStringLiteral("Hiba történt a szerződés rögzítésekor."),
        [&] {
            const UjSzerzodes sz = UjSzerzodes::szerkesztobol(eredmeny.rekord, allapot, allapot.mod(),
                                                              uzletkotoLista, mellekletek());
            NewContractStoreContext k = NewContractStoreContext::munkamenetbol();
            k.szolgaltatasok.faxIktatas = [this](qint32 kulcs) { documents_->fileRecordedFax(kulcs); };
            tarolt = ujSzerzodesRogzit(sz, k);
            tarolva = true;
        },
        caption());
    if (!tarolva) return;
    // the contract is stored: from here on the editor leaves it whatever follows
    allapot.MentesMegszakitva = false;
    // the transfer the user agreed to, right after the store (the store's outside calls follow its
    // own commit, so this cannot join its transaction)
    guardAction(
        QStringLiteral("A szerződés rögzítve, de az örökítés átállítása nem sikerült."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            db::Transaction t(conn);
            applyPolicyTransfer(conn, eredmeny.transfer);
            t.commit();
        },
        caption());
    for (const QString& f : tarolt.figyelmeztetesek) showMessage(f, caption(), Icon::Warning);
    if (tarolt.eredmenyUzenet) showMessage(*tarolt.eredmenyUzenet);
    UjSzerzodesMegtalal(tarolt.kulcs);
}

void frmSzerzModosito::UjSzerzodesMegtalal(qint32 kulcs) {
    SSTab1()->setCurrentIndex(0);
    auto* kerAdat = v<QComboBox>(QStringLiteral("KerAdat"));
    kerAdat->setCurrentIndex(6);  // "Szerződés azonosító"
    auto* keresendo = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    keresendo->setText(QString::number(kulcs));
    guardAction(
        QStringLiteral("Hiba történt a szerződések keresésekor."),
        [&] { KotvenyszamValasztoTolt(*keresendo, 13, 2, qint16(kerAdat->currentIndex())); }, caption());
}

void frmSzerzModosito::SzerzodesModositasRogzit() {
    // the two dates are normalised first, as their leaving would
    datumokIgazit();
    ChangeOutcome e;
    e.RogzitesHibas = true;
    const QVariant kulcs = allapot.szerzodesKulcs;
    // another workstation's change since the contract was opened: asked, and on Yes the contract as
    // it stored it, in a change of it with the fields she changed put back
    storeKeepingTyping(allapot.szerkeszto, urlap_.form.get(),
                       {.store =
                            [&] {
                                guardAction(
                                    QStringLiteral("Hiba történt a szerződés rögzítésekor."),
                                    [&] {
                                        e = contracts::SzerzodesModositasRogzit(
                                            munkamenet().fo(), modositasBemenet(*this), prompter());
                                    },
                                    caption());
                                allapot.MentesMegszakitva = e.RogzitesHibas;
                                if (e.refused) throw db::RowChanged(*e.refused);
                            },
                        .reload =
                            [&] {
                                Kilép_Click();
                                if (opener_) opener_->openContract(kulcs);
                                return allapot.SzerzodesMegnyitva && allapot.mod() == mod::Nyugalom;
                            },
                        .resume = [&] { Cmm_Click(1); },
                        .values = [&] { return mezoErtekek(rekord()); },
                        .put =
                            [&](const EditValues& kept) {
                                if (allapot.mod() != mod::Nyugalom)
                                    putTypedEdits(*urlap_.form, modositasMezok(), kept);
                            }},
                       caption(), this);
    if (e.refused) return;
    if (!e.RogzitesHibas) allapot.szerkeszto.load(e.rowVersion, e.alap, mezoErtekek(rekord()));
    if (!e.fokusz.isEmpty())
        if (QWidget* w = vezerlo(e.fokusz)) {
            if (auto* t = dynamic_cast<TobboszlopKombo*>(w)) w = t->lineEdit();
            focusField(w);  // on its tab, in view
        }
}

// The stored fields of a record, for the comparison of a refused change.
EditValues frmSzerzModosito::mezoErtekek(const ContractRecord& r) {
    EditValues v;
    for (const QString& m : modositasMezok())
        if (r.van(m)) v.insert(m, r.ertek(m));
    return v;
}

// ---- proposal number ----

bool frmSzerzModosito::ujSzerzodesGepeles() const {
    return allapot.UjSzerzodes && allapot.mod() == mod::Biztositas;
}

void frmSzerzModosito::Ajánlatszám_Change() {
    if (!ujSzerzodesGepeles()) return;
    const QString ajanlat = v<QLineEdit>(QStringLiteral("Ajánlatszám"))->text();
    const auto szabaly =
        policyNumberRule(munkamenet().fo(), KomboItemDataOlvas(vezerlo(QStringLiteral("ModozatC"))));
    v<QLineEdit>(QStringLiteral("Kötvényszám"))->setText(policyNumberFromProposal(szabaly, ajanlat));
}

void frmSzerzModosito::Ajánlatszám_LostFocus() {
    if (!ujSzerzodesGepeles()) return;
    auto* e = v<QLineEdit>(QStringLiteral("Ajánlatszám"));
    const auto jel =
        proposalStockMark(munkamenet().fo(), KomboItemDataOlvas(vezerlo(QStringLiteral("BiztositoCB"))),
                          KomboItemDataOlvas(vezerlo(QStringLiteral("ModozatC"))), e->text());
    if (!jel) return;
    switch (*jel) {
        case StockMark::Issued:
            jelol(e, true, QColor(0, 255, 0));
            break;
        case StockMark::OtherState:
            jelol(e, true, QColor(255, 0, 0));
            break;
        case StockMark::NotInStock:
            jelol(e, false, QColor(0, 0, 0));
            break;
    }
}

// ---- first-premium cheque ----

void frmSzerzModosito::EDCsekk_DblClick() {
    auto* e = v<QLineEdit>(QStringLiteral("EDCsekk"));
    if (!e->text().isEmpty()) return;
    const ChequeFromProposal c =
        chequeFromProposal(munkamenet().fo(), KomboItemDataOlvas(vezerlo(QStringLiteral("BiztositoCB"))),
                           v<QLineEdit>(QStringLiteral("Ajánlatszám"))->text());
    if (!c.message.isEmpty()) showMessage(c.message);
    if (!c.number.isEmpty()) e->setText(c.number);
}

void frmSzerzModosito::EDCsekk_LostFocus() {
    if (allapot.mod() != mod::Biztositas) return;
    auto* e = v<QLineEdit>(QStringLiteral("EDCsekk"));
    const QString csekk = e->text();
    if (munkamenet().SetErtek22 == 1) {
        if (const auto kerdes = chequeDigitQuestion(chequeDigit(csekk))) {
            // No sends the user back to the number; either way it is not marked
            if (!askYesNo(*kerdes, programTitle(), Icon::None)) e->setFocus();
            return;
        }
    }
    if (csekk.isEmpty()) return;
    const auto allapotKod = chequeStockState(
        munkamenet().fo(), KomboItemDataOlvas(vezerlo(QStringLiteral("BiztositoCB"))), csekk);
    jelol(e, true, allapotKod ? QColor(0, 255, 0) : QColor(255, 0, 0));
    e->setToolTip(chequeStockTooltip(allapotKod));
}

// ---- defaults of a new contract ----

void frmSzerzModosito::UjSzerzodesAlapertek() {
    for (const DefaultValue& d : UjSzerzodesAlapertekek()) {
        // the agents' running share total is reset between the receipt number and the cancellation date
        if (d.field == QStringLiteral("TörlésDátuma")) allapot.KiosztandoJutalek = 0;
        urlap_.form->setValue(d.field, d.value);
    }
}

}  // namespace kelvora::contracts
