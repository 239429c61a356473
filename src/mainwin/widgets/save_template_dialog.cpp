#include "mainwin/widgets/save_template_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "mainwin/record_templates.h"
#include "platform/help_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

// The boxes stand in a column inside their group: the first at (10, 20), 8 pixels apart.
constexpr int kBoxLeft = 10;
constexpr int kFirstBoxTop = 20;
constexpr int kBoxGap = 8;

} // namespace

SaveRecordTemplateDialog::SaveRecordTemplateDialog(RecordTemplates &templates, Prompt &prompt,
                                                   const QList<DateFieldChoice> &dateFields,
                                                   QWidget *parent)
    : QDialog(parent), templates_(templates), prompt_(prompt), name_(new QLineEdit(this)),
      list_(new QListWidget(this)), delete_(new QPushButton(QStringLiteral("&Delete"), this))
{
    setWindowTitle(QStringLiteral("Save Record As Template"));
    auto *nameCaption = new QLabel(QStringLiteral("Template Name:"), this);
    nameCaption->setBuddy(name_);
    name_->setToolTip(QStringLiteral("Enter New Or Existing Template Name"));
    auto *listCaption = new QLabel(QStringLiteral("Existing Templates:"), this);
    listCaption->setBuddy(list_);
    list_->setToolTip(QStringLiteral("Double Click To Change"));
    delete_->setToolTip(QStringLiteral("Delete Selected Template"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(delete_, QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SaveRecordTemplateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &SaveRecordTemplateDialog::deleteSelected);
    connect(list_, &QListWidget::itemDoubleClicked, this, &SaveRecordTemplateDialog::takeTemplate);
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { delete_->setEnabled(row > 0); });
    connect(help, &QPushButton::clicked, this, [this] {
        platform::showHelp(this, help::SaveRecordTemplate);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameCaption);
    layout->addWidget(name_);
    layout->addWidget(listCaption);
    layout->addWidget(list_, 1);
    layout->addWidget(createDateGroup(dateFields));
    layout->addWidget(buttons);
    listTemplates();
}

QGroupBox *SaveRecordTemplateDialog::createDateGroup(const QList<DateFieldChoice> &dateFields)
{
    auto *group = new QGroupBox(QStringLiteral("Set Date To System Date:"), this);
    int top = kFirstBoxTop;
    for (const DateFieldChoice &field : dateFields) {
        auto *box = new QCheckBox(field.label, group);
        box->move(kBoxLeft, top);
        box->resize(box->sizeHint());
        top += box->height() + kBoxGap;
        dateBoxes_ << box;
        dateColumns_ << field.column;
    }
    group->setMinimumHeight(top);
    return group;
}

void SaveRecordTemplateDialog::listTemplates()
{
    list_->clear();
    list_->addItem(kBlankTemplate);
    list_->addItems(templates_.names());
    list_->setCurrentRow(0);
    delete_->setEnabled(false);
}

QString SaveRecordTemplateDialog::templateName() const { return name_->text(); }

QList<int> SaveRecordTemplateDialog::todayColumns() const
{
    QList<int> columns;
    for (qsizetype i = 0; i < dateBoxes_.size(); ++i)
        if (dateBoxes_[i]->isChecked())
            columns << dateColumns_[i];
    return columns;
}

void SaveRecordTemplateDialog::accept()
{
    // A name of spaces only would look like no name in every menu.
    if (name_->text().trimmed().isEmpty() || name_->text() == kBlankTemplate) {
        prompt_.inform(QStringLiteral("You must enter Template Name (\"Blank\" is not allowed)!"),
                       MessageKind::Warning);
        name_->setFocus();
        return;
    }
    QDialog::accept();
}

void SaveRecordTemplateDialog::takeTemplate(const QListWidgetItem *item)
{
    if (!item || list_->row(item) == 0)
        return;
    name_->setText(item->text());
    const QList<int> marked = templates_.todayColumns(item->text());
    for (qsizetype i = 0; i < dateBoxes_.size(); ++i)
        dateBoxes_[i]->setChecked(marked.contains(dateColumns_[i]));
}

void SaveRecordTemplateDialog::deleteSelected()
{
    const int row = list_->currentRow();
    if (row <= 0
        || !prompt_.confirm(QStringLiteral("Are you sure you want to Delete selected Template?")))
        return;
    // A template that stays (its row could not be deleted) has been told; the list shows
    // the names as they are now either way.
    (void)templates_.remove(list_->item(row)->text());
    listTemplates();
}

} // namespace numora::mainwin
