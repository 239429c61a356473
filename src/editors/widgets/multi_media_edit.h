#pragma once
// The attachment field: keeps the full path of the attached file and shows only its
// name (also for a record from Windows, whose path uses "\"). The record reads and
// writes the path; nothing can be typed. The button and "Set/Run" open the Attachment
// window, "Clear" drops the attachment.
//
// Read-only (a record another user holds), the window still opens and runs the file,
// but the field keeps its path.

#include "editors/widgets/hand_off_edit.h"

#include <functional>

namespace numora::editors {

class TMultiMediaEdit : public THandOffEdit {
    Q_OBJECT
public:
    explicit TMultiMediaEdit(QWidget *parent = nullptr);

    QString path() const { return path_; }
    // Shows the name; never raises changedByUser.
    void setPath(const QString &path);

    // Where opt.mmf, the window's list of applications, lives; asked each time the
    // window opens, since the open database (and with it the folder) may change.
    void setSettingsFolder(std::function<QString()> folder) { settingsFolder_ = std::move(folder); }

    // The most bytes (UTF-8) of a path the record's column holds; 0: no limit.
    void setPathLimit(int bytes) { pathLimit_ = bytes; }
    void openAttachmentWindow();
    // What the Attachment window gives the field: taken unless the field is read-only
    // or the path is longer than the column holds, which is reported instead of storing
    // a cut path that would lead nowhere.
    void takePath(const QString &path);

protected:
    void buttonClicked() override { openAttachmentWindow(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString path_;
    int pathLimit_ = 0;
    std::function<QString()> settingsFolder_ = [] { return QString(); };
};

} // namespace numora::editors
