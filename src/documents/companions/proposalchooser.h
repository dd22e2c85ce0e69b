#pragma once

// The proposal PDFs of a contract: named after its file identifier ("ABCD123.pdf",
// "ABCD123-1.pdf", ...) in the folder that D_FajlMappak gives its first four characters, or in
// the default proposals folder.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

namespace kelvora {
namespace db {
class Connection;
}
namespace documents {

// The workstation setting naming the default proposals folder.
inline const QString kProposalFolderSetting = QStringLiteral("AjanlatokMappa");

// The folder of an identifier's proposals: the Mappa of the one D_FajlMappak row of its prefix,
// else the default proposals folder.
QString proposalFolder(db::Connection& conn, const QString& fileId);
// The candidates found in the folder, in order: the identifier, then "-1", "-2", ... up to the
// first one missing. An identifier or a folder that would lead out of its folder (a separator,
// "..", a control character) finds nothing.
QStringList proposalCandidates(const QString& folder, const QString& fileId);
// The full path of a candidate.
QString proposalPath(const QString& folder, const QString& candidate);

// "Fájl kiválasztása": opens the chosen proposal PDF in the workstation's PDF viewer.
class FileKivalaszt : public QWidget {
    Q_OBJECT
  public:
    explicit FileKivalaszt(const QString& fileId, QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("FileKivalaszt"); }

    QComboBox* FájlNevek = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Runs when the window opens: finds the candidates; one opens at once, none gives the message.
    void load();
    QString folder() const { return folder_; }

  private:
    void openChosen();
    QString fileId_;
    QString folder_;
};

// How a PDF is opened (the shell's "open"); tests record it instead.
void setPdfOpener(std::function<void(const QString& path)> opener);
void openPdf(const QString& path);

}  // namespace documents
}  // namespace kelvora
