#pragma once
// The load window of report and label templates ("Load Label Template", "Label
// Templates:"): lists the template names, lets the user delete some ("&Delete", asked
// "Delete Selected Item?") and choose one with "&OK". It changes no list itself: the
// caller learns which templates remain and which one was chosen, and applies both only
// when the window was closed with "&OK", so closing it otherwise discards the deletions.

#include <QDialog>
#include <QStringList>

#include <algorithm>
#include <vector>

class QListWidget;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::reports {

inline constexpr char kDeleteTemplateQuestion[] = "Delete Selected Item?";

class TLoadTemplateDlg : public QDialog {
    Q_OBJECT
public:
    // `prompt` must outlive the window.
    TLoadTemplateDlg(const QString &title, const QString &listCaption, const QStringList &names, Prompt &prompt,
                     QWidget *parent = nullptr);

    // Positions, in the list given, of the templates not deleted, in their order.
    const std::vector<int> &remaining() const { return remaining_; }
    // The selected template as a position in remaining(); -1 when none is.
    int chosen() const;

    QListWidget *names() const { return names_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *okButton() const { return ok_; }
    void deleteSelected();

private:
    void enableDelete();

    Prompt &prompt_;
    std::vector<int> remaining_;
    QListWidget *names_;
    QPushButton *delete_;
    QPushButton *ok_;
};

// The list as "&OK" leaves it: the templates of `list` the window did not delete.
template <typename List>
List remainingTemplates(const List &list, const std::vector<int> &remaining)
{
    List kept = list;
    for (int position = list.count() - 1; position >= 0; --position)
        if (std::find(remaining.begin(), remaining.end(), position) == remaining.end())
            kept.remove(position);
    return kept;
}

} // namespace numora::reports
