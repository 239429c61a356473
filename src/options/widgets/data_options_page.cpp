#include "options/widgets/data_options_page.h"

#include "mainwin/field_label_rules.h"
#include "mainwin/template_saving.h"
#include "options/widgets/choice_group.h"
#include "settings/template_list.h"

#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::options {

namespace {

// The templates read and write the run's field-name list; while one works for the page,
// that list holds the page's names and gets its own back afterwards.
class BorrowedNames {
public:
    BorrowedNames(settings::FieldNameList &list, const QStringList &names) : list_(list), kept_(list.names())
    {
        list_.setNames(names);
    }
    ~BorrowedNames() { list_.setNames(kept_); }
    BorrowedNames(const BorrowedNames &) = delete;
    BorrowedNames &operator=(const BorrowedNames &) = delete;

private:
    settings::FieldNameList &list_;
    QStringList kept_;
};

} // namespace

DataOptionsPage::DataOptionsPage(settings::FieldNameList &fieldNames, settings::LabelTemplateList *templates,
                                 const settings::DatabaseOptions &options, const QString &settingsFolder,
                                 Prompt &prompt, QWidget *parent)
    : QWidget(parent), fieldNames_(fieldNames), templates_(templates), settingsFolder_(settingsFolder),
      prompt_(prompt), names_(fieldNames.names()), nameList_(new QListWidget(this)), newLabel_(new QLineEdit(this)),
      initialDataFile_(new ChoiceGroup(QStringLiteral("Initial Data File"),
                                       {QStringLiteral("Load Default File"), QStringLiteral("Load Last Used File")},
                                       this))
{
    askTemplateName = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("Save Labels As Template"),
                                                   QStringLiteral("Template Name:"), QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    chooseTemplate = [this](const QStringList &names) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getItem(this, QStringLiteral("Load Labels From Template"),
                                                   QStringLiteral("Templates:"), names, 0, false, &ok);
        return ok && !name.isEmpty() ? std::optional<QString>(name) : std::nullopt;
    };

    auto *labels = new QGroupBox(QStringLiteral("Modify Labels"), this);
    auto *change = new QPushButton(QStringLiteral("Change"), labels);
    auto *load = new QPushButton(QStringLiteral("&Load"), labels);
    auto *save = new QPushButton(QStringLiteral("&Save"), labels);
    load->setEnabled(templates_ != nullptr);
    save->setEnabled(templates_ != nullptr);
    auto *edit = new QVBoxLayout;
    auto *newLabelCaption = new QLabel(QStringLiteral("New Label:"), labels);
    newLabelCaption->setBuddy(newLabel_);
    nameList_->setAccessibleName(labels->title());
    edit->addWidget(newLabelCaption);
    edit->addWidget(newLabel_);
    edit->addWidget(change);
    edit->addStretch();
    auto *templateButtons = new QHBoxLayout;
    templateButtons->addWidget(load);
    templateButtons->addWidget(save);
    edit->addLayout(templateButtons);
    auto *row = new QHBoxLayout(labels);
    row->addWidget(nameList_, 1);
    row->addLayout(edit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labels, 1);
    layout->addWidget(initialDataFile_);

    showNames();
    initialDataFile_->choose(int(options.initialDataFile));
    connect(nameList_, &QListWidget::currentTextChanged, newLabel_, &QLineEdit::setText);
    connect(change, &QPushButton::clicked, this, &DataOptionsPage::changeLabel);
    connect(load, &QPushButton::clicked, this, &DataOptionsPage::loadTemplate);
    connect(save, &QPushButton::clicked, this, &DataOptionsPage::saveTemplate);
}

void DataOptionsPage::store(settings::DatabaseOptions &options) const
{
    storeChoice(*initialDataFile_, options.initialDataFile);
}

void DataOptionsPage::changeLabel()
{
    const QString text = newLabel_->text();
    // The same rule as renaming a label on the form: dialogs find a field by its name
    // ignoring letter case, so names differing only in case would hide the later field.
    if (const mainwin::LabelCheck check = mainwin::checkLabelText(text, names_);
        check != mainwin::LabelCheck::Accepted) {
        prompt_.inform(mainwin::labelRefusalMessage(check), MessageKind::Error);
        return;
    }
    const QList<QListWidgetItem *> selection = nameList_->selectedItems();
    if (selection.isEmpty()) {
        prompt_.inform(QStringLiteral("Please select the Label first!"), MessageKind::Error);
        return;
    }
    const int selected = nameList_->row(selection.front());
    names_[selected] = text;
    nameList_->item(selected)->setText(text);
}

void DataOptionsPage::loadTemplate()
{
    QStringList offered;
    for (int i = 0; i < templates_->count(); ++i)
        offered << templates_->item(i).name;
    const std::optional<QString> chosen = chooseTemplate(offered);
    if (!chosen)
        return;
    templates_->setSettingsFolder(settingsFolder_);
    std::optional<QStringList> loaded;
    {
        BorrowedNames borrowed(fieldNames_, names_);
        if (templates_->load(*chosen))
            loaded = fieldNames_.names();
    }
    if (!loaded) {
        prompt_.inform(QStringLiteral("Error Loading Template."), MessageKind::Error);
        return;
    }
    names_ = mainwin::namesForFields(names_, *loaded);
    showNames();
}

void DataOptionsPage::saveTemplate()
{
    const std::optional<QString> name = askTemplateName();
    if (!name || name->isEmpty())
        return;
    templates_->setSettingsFolder(settingsFolder_);
    const BorrowedNames borrowed(fieldNames_, names_);
    (void)mainwin::saveAsTemplate(*templates_, *name, prompt_); // the user was told
}

void DataOptionsPage::showNames()
{
    nameList_->clear();
    nameList_->addItems(names_);
}

} // namespace numora::options
