#pragma once

#include <QDateTime>
#include <QString>

namespace kelvora::companydownload {

// The files uploaded for the company at the tariff document service, as both of their downloads
// (the toolbar's and the contract window's) name and place them.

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
// The same without the insurer part (the contract window's download).
QString downloadFileName(const QString& nev, const QString& rendszam, const QString& modozat,
                         const QDateTime& when, const QString& extension);

// The local folder of a fax folder setting: an absolute path as it is, a Windows-style relative
// path under the data folder; empty for an empty setting.
QString faxFolderPath(const QString& faxMappa);

// One download of uploaded files at a time, whichever window starts it: a run made while another
// one lives has not started.
class DownloadRun {
  public:
    DownloadRun();
    ~DownloadRun();
    DownloadRun(const DownloadRun&) = delete;
    DownloadRun& operator=(const DownloadRun&) = delete;
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace kelvora::companydownload
