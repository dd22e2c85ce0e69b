#pragma once

// The window that picks one of a contract's proposal PDFs (proposalfiles.h finds them) and opens it.

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

namespace kelvora::documents {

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

}  // namespace kelvora::documents
