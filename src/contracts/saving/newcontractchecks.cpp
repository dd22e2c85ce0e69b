#include "contracts/saving/newcontractchecks.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "contracts/saving/afterstore.h"
#include "contracts/saving/contractchecks.h"
#include "contracts/saving/newcontractlookups.h"

namespace kelvora::contracts {

namespace {

QString m(const char* s) {
    return QString::fromUtf8(s);
}

double szam(const ContractRecord& r, const char* mezo) {
    return legacy::valDecimalComma(r.szoveg(m(mezo)));
}

bool ures(const ContractRecord& r, const char* mezo) {
    return r.szoveg(m(mezo)).trimmed().isEmpty();
}

// A picker with no value, or one that reads as the number 0.
bool jarmuTipus(int t) {
    return t == 21 || t == 22 || t == 55 || t == 56;
}

// One run of the checks: the messages go out one by one, every failure clears the flag.
class Run {
  public:
    Run(Prompter& p, NewContractCheck& out) : p_(p), out_(out) {}
    // `focus`: the field the check sends the focus to after its message (the last such check that
    // fails has it); `field`: the field the message is about, which gets the focus when no failing
    // check sends it anywhere (the first such check that fails).
    void fail(const QString& text, const QString& focus = QString(), const QString& field = QString()) {
        p_.ask({PromptRequest::Message, programTitle(), text, Icon::None});
        passed_ = false;
        if (!focus.isEmpty()) out_.focus = focus;
        if (firstField_.isEmpty()) firstField_ = focus.isEmpty() ? field : focus;
    }
    // The save stops for what failed: the field the clerk finds the focus on.
    void settleFocus() {
        if (out_.focus.isEmpty()) out_.focus = firstField_;
    }
    // a failure whose question already said it all
    void failSilently() { passed_ = false; }
    bool ask(const QString& text, const QString& title = programTitle(), Icon icon = Icon::None) {
        return p_.ask({PromptRequest::YesNo, title, text, icon}) == Answer::Yes;
    }
    bool passed() const { return passed_; }

  private:
    Prompter& p_;
    NewContractCheck& out_;
    bool passed_ = true;
    QString firstField_;
};

}  // namespace

bool offerNumberFormatValid(const QString& s) {
    if (s.isEmpty()) return true;
    const QString elotag = s.left(2);
    const auto egyik = [&](std::initializer_list<const char*> l) {
        for (const char* e : l)
            if (elotag == QLatin1String(e)) return true;
        return false;
    };
    const bool perJel = s.contains(QLatin1Char('/'));
    if (egyik({"la", "le"})) return s.size() >= 6;
    if (egyik({"k9", "c9"})) return s.size() >= 12 && perJel;
    if (egyik({"l9"})) return s.size() >= 9 && perJel;
    if (egyik({"k6", "kc", "kw", "cw", "ca", "ce", "ke"})) return s.size() >= 6;
    if (egyik({"al", "bk", "bc", "ck", "cc"})) return true;
    return false;
}

ShareSums shareSums(const ContractRecord& r) {
    ShareSums s;
    s.binding = szam(r, "Jut1");
    s.maintenance = szam(r, "JutF1");
    if (!isBlankValue(r.ertek(m("ÜK2")))) {
        s.binding += szam(r, "Jut2");
        s.maintenance += szam(r, "JutF2");
    }
    if (!isBlankValue(r.ertek(m("ÜK3")))) {
        s.binding += szam(r, "Jut3");
        s.maintenance += szam(r, "JutF3");
    }
    return s;
}

QString livePlateQuestion(const QStringList& kotvenyek) {
    return m("A rögzíteni kívánt rendszámon már van élő szerződés rögzítve!\n(kötvényszám(ok)") +
           kotvenyek.join(m(", ")) + m(")\nEnnek ellenére rögzítsem a szerződést?");
}

NewContractCheck checkNewContract(db::Connection& conn, const NewContractInput& in, Prompter& prompts) {
    NewContractCheck out;
    out.rekord = in.rekord;
    ContractRecord& r = out.rekord;
    Run run(prompts, out);

    // 1. start date: nothing else runs without it
    if (ures(r, "Kezdete")) {
        run.fail(m("A szerződés kezdete mező kitöltése kötelező!"), {}, m("Kezdete"));
        run.settleFocus();
        out.outcome = NewContractOutcome::Keep;
        return out;
    }
    // 2. commission-free question
    if (in.JutalekmentesNapok != 0 && r.ertek(m("ChkJutment")).toInt() == 0) {
        const auto kezdet = legacy::parseDate(r.szoveg(m("Kezdete")), legacy::DateForms::AllowCompact);
        if (kezdet && kezdet->daysTo(in.today) >= in.JutalekmentesNapok &&
            run.ask(m("Jutalékmentesen akarja rögzíteni a szerződést?"), in.title, Icon::Question))
            r.beallit(m("ChkJutment"), 1);
    }
    // 3. policyholder
    const QVariant szerzodo = r.ertek(m("Szerződő"));
    if (isZeroOrBlankValue(szerzodo) || in.policyholderListRows == 0)
        run.fail(m("Nincs megadva a szerződő! A rögzítés nem sikerült!"), m("Szerződő"));
    // 4. first agent
    if (isZeroOrBlankValue(r.ertek(m("ÜK1"))) && in.agentRows == 0)
        run.fail(m("Nincs megadva az első üzletkötő! A rögzítés nem sikerült!"), m("ÜK1"));
    // 5. mode
    if (r.index(m("ModozatC")) < 0) run.fail(m("A módozatot meg kell adni!!!"), {}, m("ModozatC"));
    // 6. policy number, in the contracts and in the fleet lines
    const QString kotvenyszam = r.szoveg(m("Kötvényszám"));
    if (kotvenyszam.trimmed().isEmpty()) {
        run.fail(m("A kötvényszám mező kitöltése kötelező!!!"), {}, m("Kötvényszám"));
    } else {
        if (kotvenyszamSzerzodesben(conn, kotvenyszam))
            run.fail(m("A kötvényszám már szerepel az adatbázisban!!!"), {}, m("Kötvényszám"));
        if (kotvenyszamFlottaban(conn, kotvenyszam))
            run.fail(m("A kötvényszám már szerepel az adatbázisban!!!"), {}, m("Kötvényszám"));
    }
    // 7. proposal number: a duplicate only when the user says so
    const QString ajanlatszam = r.szoveg(m("Ajánlatszám"));
    if (!ajanlatszam.isEmpty() && ajanlatszamFoglalt(conn, ajanlatszam) &&
        !run.ask(m("Az ajánlatszám már szerepel az adatbázisban! Rögzítsük ennek ellenére?")))
        run.failSilently();
    // 8. first-premium cheque
    const QString csekk = r.szoveg(m("EDCsekk"));
    if (!csekk.isEmpty() && csekkFoglalt(conn, csekk))
        run.fail(m("Az elsődíjas csekk már szerepel az adatbázisban!!! Így nem rögzíthető!"), {},
                 m("EDCsekk"));
    // 9. annual premium
    if (szam(r, "ÉvesDíj") == 0) run.fail(m("Az éves díj mező kitöltése kötelező!"), {}, m("ÉvesDíj"));
    // 10. insurer
    if (r.index(m("BiztositoCB")) < 0)
        run.fail(m("A biztosító kiválasztása kötelező!"), {}, m("BiztositoCB"));
    // 11. offer-number format, and the form number of a tariff-service offer
    const QString sorszam = r.szoveg(m("txtSorszam"));
    if (!offerNumberFormatValid(sorszam))
        run.fail(m("A betöltendő nyomtatvány sorszáma mező kitöltése helytelen!"), {}, m("txtSorszam"));
    else if (const auto hiba = nyomtatvanySzamHiba(sorszam))
        run.fail(*hiba, m("txtSorszam"));
    // 12. policyholder again
    if (isZeroOrBlankValue(szerzodo)) run.fail(m("A szerződő kiválasztása kötelező!"));
    // 13.-14. payment mode and frequency
    if (r.index(m("cmbFizMod")) < 0) run.fail(m("Fizetési mód megadása kötelező!"), {}, m("cmbFizMod"));
    if (r.index(m("cmbFizUtem")) < 0) run.fail(m("Fizetési ütem megadása kötelező!"), {}, m("cmbFizUtem"));
    // 15. premium-collection start
    if (r.ertek(m("SajátDíj")).toInt() != 0 && ures(r, "DíjszKezd"))
        run.fail(m("Díjfizetés kezdetének megadása kötelező!"), {}, m("DíjszKezd"));
    // 16. file identifier
    const QString fajl = r.szoveg(m("FileName"));
    if (!fajl.isEmpty())
        if (const auto ktv = fajlAzonositoKotvenye(conn, fajl))
            run.fail(m("Ilyen fájlazonosító (") + fajl +
                         m(") már létezik a következő azonosítójú kötvénynél: ") + *ktv,
                     {}, m("FileName"));
    // 17. commission-share sums, whatever the installation's agent layout: a sum above its limit is
    // never stored
    {
        const ShareSums s = shareSums(r);
        if (r.ertek(m("chkSMSjut")).toInt() == 0) {
            // (a sum is about the shares: the first agent's share stands for it)
            if (s.binding > 100)
                run.fail(m("A kötési jutalék megosztásának összege maximum 100 lehet!"), {}, m("Jut1"));
            if (s.maintenance > 100)
                run.fail(m("A fenntartási jutalék megosztásának összege maximum 100 lehet!"), {}, m("JutF1"));
        } else {
            if (s.binding > 30)
                run.fail(m("A jutalékmegosztás összege (kötési jutalék) meghaladja a 30-at. Kérem javítsa!"),
                         {}, m("Jut1"));
            if (s.maintenance > 30)
                run.fail(
                    m("A jutalékmegosztás összege (fenntartási jutalék) meghaladja a 30-at. Kérem javítsa!"),
                    {}, m("JutF1"));
        }
    }
    // the other dates must be dates, or they would be stored empty (the editor mode decides which
    // boxes hold dates)
    EditorState allapot;
    allapot.setMod(in.mod);
    if (const auto hiba = datumokEllenorzese(r, allapot)) run.fail(*hiba, {}, hibasDatumMezo(r, allapot));
    // 18. live plate: a vehicle mode and a plate of six characters
    const QString rendszam = r.szoveg(m("Rendszám"));
    if (jarmuTipus(in.ModTipus) && rendszam.size() == 6) {
        const auto elok = eloKotvenyekRendszamon(conn, in.ModTipus, rendszam);
        if (!elok.isEmpty()) {
            QStringList lista;
            for (const LivePolicyOnPlate& k : elok) lista << k.k_ktvszam + m("(") + k.b_ktvszam + m(")");
            if (!run.ask(livePlateQuestion(lista))) {
                out.outcome = NewContractOutcome::Leave;
                return out;
            }
        }
    }
    if (!run.passed()) {
        run.settleFocus();
        out.outcome = NewContractOutcome::Keep;
        return out;
    }

    // pending policy transfers
    const QString fobizt = fobiztositoKod(conn, r.ertek(m("BiztositoCB")));
    if (fuggoOrokitesKotvenyre(conn, kotvenyszam, fobizt)) {
        if (run.ask(
                m("Ez a kötvényszám szerepel az örökítendő szerződések listáján. Átállítható örökítettre?")))
            out.transfer = {PolicyTransfer::Policy, kotvenyszam, QVariant(), 0, fobizt};
    } else if (const auto fomod = fomodozatKod(conn, r.ertek(m("ModozatC")), fobizt)) {
        if (const auto f = fuggoOrokitesUgyfelnek(conn, szerzodo, *fomod, fobizt)) {
            if (run.ask(
                    m("Ennek az ügyfélnek az örökítendő szerződések listáján szerepel egy szerződése "
                      "(kötvényszám: '") +
                    f->ktvszam + m("', rendszám: '") + f->rendszam +
                    m("'), ennek a módozatkódja megegyezik a most rögzítettével. Átállítható örökítettre?")))
                out.transfer = {PolicyTransfer::Client, QString(), szerzodo, *fomod, fobizt};
        }
    }
    out.outcome = NewContractOutcome::Store;
    return out;
}

void applyPolicyTransfer(db::Connection& conn, const PolicyTransfer& t) {
    switch (t.kind) {
        case PolicyTransfer::None:
            break;
        case PolicyTransfer::Policy:
            orokitettreAllit(conn, t.ktvszam, t.fobiztosito);
            break;
        case PolicyTransfer::Client:
            orokitesAllapotModosit(conn, t.ugkod, t.fomodkod, t.fobiztosito);
            break;
    }
}

}  // namespace kelvora::contracts
