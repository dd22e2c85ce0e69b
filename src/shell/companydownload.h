#pragma once

#include <QDateTime>
#include <QString>

namespace kelvora {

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
void DokumentumokLetoltese(ProgressSink& progress);

namespace companydownload {

// What the download ends with when the user declined to retry the failed list request.
QString abandonedText();

// The parts of an uploaded file's Name ("anything_id.ext"): the extension from its first point
// (the point included) and the file id (before the first point, after the last underscore).
struct UploadName {
    QString extension;
    QString fileId;
};
UploadName splitUploadName(const QString& name);

// The stored file's name: Nev, Rendszam, Modozat, InsuranceCompany, each followed by "_", the time
// stamp (Hungarian date and time without points, colons and spaces), the extension; double
// quotes removed, "*" as "x", "M:R:G:" as "MRG", and what a file name cannot hold made safe.
QString downloadFileName(const QString& nev, const QString& rendszam, const QString& modozat,
                         const QString& biztosito, const QDateTime& when, const QString& extension);

// The local folder of a fax folder setting: an absolute path as it is, a Windows-style relative
// path under the data folder; empty for an empty setting.
QString faxFolderPath(const QString& faxMappa);

}  // namespace companydownload
}  // namespace kelvora
