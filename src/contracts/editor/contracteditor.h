#pragma once

#include "common/rules/keptedits.h"
#include "contracts/core/contractagents.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/contractrecord.h"
#include "contracts/core/contractstate.h"
#include "contracts/core/editorload.h"
#include "contracts/editor/contractform.h"
#include "contracts/editor/fleetlines.h"
#include "contracts/editor/tabs/editortab.h"
#include "contracts/saving/newcontractchecks.h"
#include "db/resultset.h"
#include "reports/reportrequest.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::contracts {

class AgentsTab;
class ContractOpener;
class AttachmentsTab;
class DocumentsPage;
class FleetTab;
class InterventionsTab;
class InvoicesTab;
class MainInsurersTab;
class PremiumNoticesTab;

// The contract window "Szerződés módosítás". A thin shell over its field table: it builds its
// controls from the table, copies them into the contract record and back, and forwards its events
// to the plain classes of contracts/ (state, layout table, agents, the opener and the view of an
// opened contract) and to its tabs (editor/tabs/: fleet lines, commission invoices, attachment
// checklist, premium notices, interventions, main insurers). No statement of its own.
class frmSzerzModosito : public QWidget {
    Q_OBJECT

  public:
    explicit frmSzerzModosito(QWidget* parent = nullptr);
    ~frmSzerzModosito() override;

    static QString formName() { return QStringLiteral("frmSzerzModosito"); }
    static QString caption() { return QStringLiteral("Szerződés módosítás"); }

    // The form-level state and the contract's values, which the later parts of the window read
    // and extend.
    EditorState allapot = EditorState::munkamenetbol();
    AgentList uzletkotoLista;
    // The agents tab after uzletkotoLista changed.
    void showAgentList();
    ContractRecord rekord() const;
    void rekordBeallit(const ContractRecord& r);

    // A control by its name in the field table; nullptr for an unknown one.
    QWidget* vezerlo(const QString& nev) const { return urlap_.vezerlo(nev); }
    template <typename W>
    W* v(const QString& nev) const {
        return urlap_.v<W>(nev);
    }
    QLabel* cimke(const QString& nev) const { return urlap_.cimke(nev); }
    QTabWidget* SSTab1() const { return urlap_.SSTab1; }
    // The controls as the form builder made them from the field table.
    const FieldForm& form() const { return *urlap_.form; }
    QTabWidget* SSTab2() const { return urlap_.SSTab2; }
    const QVector<AttachmentRow>& mellekletek() const;

    // The documents page (fax inbox, the contract's documents, the viewer).
    DocumentsPage* documentsPage() const { return documents_; }

    // ---- Operations of the window ----
    void GombAllapot();
    void BiztositoListaTolt();
    void BiztositoCB_Click();
    void ModozatC_Click();
    void ModozatTipusFeliratok(int T);
    void MellekletListaTolt();
    void Kilép_Click();
    // The leave button: asks about edits not stored, and after a change left without its save
    // shows the stored contract again.
    void KilepGomb();
    // The question about edits not stored.
    static QString rogzitetlenKerdes();
    // The contract commands: 0 new insurance contract, 1 change the shown contract, 17 new loan
    // contract (the fleet tab answers its own buttons).
    void Cmm_Click(int index);
    void SzerzodoValaszt();
    void SzerzodoCime();
    void BiztositottCime();
    void UzletkotoValtozas(int hely);
    void SSTab1_Click(int index);
    void CmdCsekk_Click();
    // The show button of the offer number and the tariff status button.
    void cmbMegmutat_Click();
    // "Bedolgozandó ajánlatok": shows the offers awaiting entry modally; the offer chosen there is
    // loaded into a new contract.
    void bedolgozandoAjanlatok();
    void Command2_Click();
    // "Dokumentumok CRM-be" and "Dokumentumok letöltése tarifálóból".
    void Command1_Click();
    void cmdWPdokuletolt_Click();
    // The list of tab 9: built from its filters (with the hourglass for "Szűrés"), a row handed to
    // the show button, its policy number copied into the shown contract.
    void hianyListaEpit(bool homokoraval);
    void hianyListaAtad();
    void kotvenyszamMasol();
    void cmdElsoLevel_Click();
    // Shows the report of a code in the report window.
    void openPrint(int code);
    void openPrint(reports::ReportRequest request);
    // The shared checks of a contract's values; the first failure is shown and keeps the editor as
    // it is (MentesMegszakitva). True when every check passed.
    bool MentesEllenorzes();
    // The save button: the new-contract save for a new contract, otherwise the save of the changed
    // contract; the editor leaves the contract unless the save kept it (MentesMegszakitva).
    void Rögzítés_Click();
    void UjSzerzodesRogzit();
    // After a store: the search row set to the new contract's key, which finds and shows it.
    void UjSzerzodesMegtalal(qint32 kulcs);
    void SzerzodesModositasRogzit();
    // After a change refused over another workstation's and read again: the fields the clerk
    // changed put back where the other left them as she found them, the choice asked where both
    // changed one; the window is then in a change of the contract as stored now.
    static EditValues mezoErtekek(const ContractRecord& r);
    // What the new-contract checks read of the window.
    NewContractInput ujSzerzodesBemenet() const;
    // The proposal-number and first-premium-cheque fields of a new contract.
    void Ajánlatszám_Change();
    void Ajánlatszám_LostFocus();
    void EDCsekk_DblClick();
    void EDCsekk_LostFocus();
    // The values a new contract starts from.
    void UjSzerzodesAlapertek();

    // What the contract opening runs after it has filled the record: the contract `kulcs` is on
    // screen, its grids and tabs follow.
    void SzerzodesMegnyitva(const QVariant& kulcs);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void bekot();
    void FormLoad();
    void RacsFejlecek();
    void BeallitasKapcsolok();
    void elrendezesAlkalmaz(const ModeLayout& e);
    void agentTabAllapot();
    void uzletkotoHelyBeallit(int hely, const AgentSlot& h);
    void bekotFelek();
    void bekotMentes();
    void bekotAjanlat();
    void datumokIgazit();
    bool ujSzerzodesGepeles() const;
    void felCime(const QString& valaszto, const QString& tukor);
    void bekotFulek();
    EditorTabContext tabContext();
    void uresitSzerzodesMezok();
    // The values a contract's work started from, and whether the window holds others.
    void munkaKezdetRogzit();
    bool vanRogzitetlenValtozas() const;
    // True when nothing would be lost, or the user agrees to lose it.
    bool elhagyhato();

    ContractForm urlap_;
    EditorLoadData betoltes_;
    ModeLayout aktualisElrendezes_;
    bool uzletkotoToltes_ = false;
    AgentsTab* agents_ = nullptr;
    AttachmentsTab* attachments_ = nullptr;
    FleetTab* fleet_ = nullptr;
    InvoicesTab* invoices_ = nullptr;
    PremiumNoticesTab* premiumNotices_ = nullptr;
    MainInsurersTab* mainInsurers_ = nullptr;
    InterventionsTab* interventions_ = nullptr;
    ContractOpener* opener_ = nullptr;
    DocumentsPage* documents_ = nullptr;
    ContractRecord munkaKezdet_;
    AgentList munkaKezdetUzletkotok_;
};

void registerContractEditorWindow();

}  // namespace kelvora::contracts
