#pragma once

// The data of the invoice report (report code 10000): the header repeated once per printed copy,
// the lines with what each line invoices, the VAT summary, and the report's parameter fields. The
// report layer hands the three result sets to the main report and its two sub-reports and prints.

#include "common/invoicing/invoicehandover.h"
#include "db/resultset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include "db/error.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The sub-reports of the invoice report.
inline const QString kSzamlaSorAljelentes = QStringLiteral("CRepSzlaSor");
inline const QString kSzamlaAfaAljelentes = QStringLiteral("CRepAFAS");

// Which invoices are printed, and how.
struct SzamlaNyomtatasKeres {
    int szamla = 0;                 // SZLA.AZON, or -1 for the invoices of `szamlaLista`
    QString szamlaLista;            // comma-separated invoice keys, read when `szamla` is -1
    bool masolat = false;           // a copy of an invoice already printed: one copy
    QString sztornozottSzamlaszam;  // number of the invoice this one cancels; empty for an ordinary one
};

// A parameter field of the report, by its position in the report's parameter list. The value's type
// is the field's: bool for a Boolean field, QString for a text field.
struct JelentesParameter {
    int pozicio = 0;
    QVariant ertek;
};

struct SzamlaNyomtatasAdatok {
    // Main report: one row per invoice and copy number, by invoice key. Columns AZON, SZKELT, SZTELJ,
    // SZFHAT, SZLASZ, FMOD, VNEV, SNEV, SVAROS, SCIM, SADOSZAM, SZOVEG, SBANKSZLA, PCIM, PADOSZAM,
    // PBANK, PBANKSZLA, MELLEKLET, MEGJ, BERT, EUADOSZAM, PEUADOSZAM, ARFOLYAM, PELDANY (the copy
    // number as text), CEGSZLPLD (the company's SZLPLD as text), SZLASZAM (the linked invoice's
    // number), Folyamatos, EGYENLEGBERT (Egyenleg + BERT).
    db::ResultSet fejlec;
    // Sub-report kSzamlaSorAljelentes: SZLA, AZON, MEGN, VTSZ, MENNY, AR, NERT, AERT, BERT, SZNEV,
    // SZ1NEV, HIVATKOZAS (the notice, payment or commission invoice the line invoices), MODNEVE,
    // BIZTNEVE, RENDSZAM, Szerződéssorszám, KTVSZAM, DE_KEZD, DE_VEG, VNEV.
    db::ResultSet sorok;
    // Sub-report kSzamlaAfaAljelentes: SZLA, OAERT, ONERT, OBERT, NEV, VNEV.
    db::ResultSet afaOsszesito;
    // In the order they are set: 2, 1, 3, 5, 7.
    QList<JelentesParameter> parameterek;

    QVariant parameter(int pozicio) const;
};

// A failed preparation: the error's number and description, and the last stage reached
// (4 at the start, 5 after the header query ... 34 after parameters 1 and 3).
// The error's number is the native code.
class SzamlaNyomtatasHiba : public Error {
  public:
    SzamlaNyomtatasHiba(const QString& hibaszam, const QString& leiras, int szakasz)
        : Error(leiras, hibaszam), szakasz_(szakasz) {}
    int szakasz() const { return szakasz_; }

  private:
    int szakasz_;
};

// The number of copies an invoice prints: one for a copy print, else the company's SZLPLD, 2 when
// it is 0 (or not set), never more than 9.
int szamlaPeldanyszam(const QVariant& szlpld, bool masolat);

// Builds the three result sets and the parameter fields. Throws SzamlaNyomtatasHiba; invoice keys
// that are not whole numbers are refused with a Hungarian description before any query runs.
SzamlaNyomtatasAdatok szamlaNyomtatasAdatok(db::Connection& conn, const SzamlaNyomtatasKeres& keres);

// The session form, on what the window hands over: the main connection, SzamlaErtek4,
// SzamlaSzuroSzoveg, SzamlaPeldany and SzamlaSzoveg2. A failure shows two boxes (the error number, " : " and
// its description; then the stage reached) and gives nothing; the program goes on.
std::optional<SzamlaNyomtatasAdatok> SzamlaNyomtatasElokeszit(const InvoiceHandover& atadas);

}  // namespace kelvora::invoicing
