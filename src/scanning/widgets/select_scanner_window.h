#pragma once
// The "Select Scanner" window: the scanners SANE finds, with Refresh. Looking for them
// can take seconds (network scanners answer slowly), so it runs on the scanner thread
// while the window shows that it is looking; Cancel closes the window meanwhile. OK
// keeps the choice in the user's settings folder.

#include "scanning/scanner_choice.h"
#include "scanning/scanner_types.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::scanning {

class ScannerSession;

class SelectScannerWindow : public QDialog {
    Q_OBJECT
public:
    SelectScannerWindow(ScannerSession &session, const QString &settingsFolder, Prompt &prompt,
                        QWidget *parent = nullptr);

    QListWidget *deviceList() const { return list_; }
    QString statusText() const;

public slots:
    void refresh();
    void accept() override;

private:
    void listed(const QList<ScannerDevice> &devices);
    void searchFailed(const ScannerFailure &failure);
    void setSearching(bool searching);

    ScannerSession &session_;
    ScannerChoice choice_;
    Prompt &prompt_;
    bool searching_ = false;

    QListWidget *list_;
    QLabel *status_;
    QProgressBar *busy_;
    QPushButton *refresh_;
    QPushButton *ok_;
};

} // namespace numora::scanning
