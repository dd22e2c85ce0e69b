#pragma once

#include "services/uploadedfiles.h"

#include <QString>

namespace kelvora {

namespace db {
class Connection;
}

// What the company document download shows of its progress: the main window's progress bar and
// mouse pointer (tests record them).
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setHourglass(bool on) = 0;
};

// The toolbar's "Dokumentumok letöltése": fetches the list of files uploaded for the company to
// the maker's tariff and document service, stores each in the download folder "letöltések" under
// the fax folder (FaxMappa), and marks each stored file as downloaded at the service (except for
// the installation's service user, setting "SzervizFelhasznaloNev"). Every outcome ends in a
// message. A second start while one runs does nothing.
struct CompanyDownloadContext {
    db::Connection* conn = nullptr;  // the database of the company's service user and password
    QString faxMappa;                // the fax folder (FaxMappa)
    QString felhasznaloNev;          // the program user, matched against the service user
    QString tarifaOldal;             // the tariff site's address (TarifaOldalUrl)
    static CompanyDownloadContext munkamenetbol();
};
void DokumentumokLetoltese(ProgressSink& progress, const CompanyDownloadContext& ctx);

namespace companydownload {

// What the download ends with when the user declined to retry the failed list request.
QString abandonedText();

}  // namespace companydownload
}  // namespace kelvora
