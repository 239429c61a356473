#pragma once
// The Options window's "Data" page: the field names ("Modify Labels", with field-name
// templates) and which data file opens at start-up. The page edits a copy of the names;
// the window stores it when it closes with "&Close".

#include "core/prompt.h"
#include "settings/database_options.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace numora::settings {
class FieldNameList;
class LabelTemplateList;
} // namespace numora::settings

namespace numora::options {

class ChoiceGroup;

class DataOptionsPage : public QWidget {
    Q_OBJECT
public:
    // `templates` (null: no templates, "&Load" and "&Save" disabled) keeps its templates
    // of `fieldNames`; both must outlive the page.
    DataOptionsPage(settings::FieldNameList &fieldNames, settings::LabelTemplateList *templates,
                    const settings::DatabaseOptions &options, const QString &settingsFolder, Prompt &prompt,
                    QWidget *parent = nullptr);

    const QStringList &names() const { return names_; }
    void store(settings::DatabaseOptions &options) const;

    QListWidget *nameList() const { return nameList_; }
    QLineEdit *newLabel() const { return newLabel_; }

    // "Change": puts the new label in place of the selected one, or says why not.
    void changeLabel();
    void loadTemplate();
    void saveTemplate();

    // Replaceable for tests: asks a template name to save under; picks one to load.
    std::function<std::optional<QString>()> askTemplateName;
    std::function<std::optional<QString>(const QStringList &)> chooseTemplate;

private:
    void showNames();

    settings::FieldNameList &fieldNames_;
    settings::LabelTemplateList *templates_;
    QString settingsFolder_;
    Prompt &prompt_;
    QStringList names_;
    QListWidget *nameList_;
    QLineEdit *newLabel_;
    ChoiceGroup *initialDataFile_;
};

} // namespace numora::options
