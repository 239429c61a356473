#include "options/widgets/date_options_page.h"

#include "options/widgets/choice_group.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace numora::options {

namespace {

QStringList formatNames()
{
    QStringList names;
    for (int code = 0; code <= int(settings::DateFormat::Year); ++code)
        names << settings::dateFormatName(settings::DateFormat(code));
    return names;
}

} // namespace

DateOptionsPage::DateOptionsPage(const QStringList &dateFieldNames, const settings::DateFormatList &formats,
                                 QWidget *parent)
    : QWidget(parent), dateFields_(new QListWidget(this)),
      dateFormat_(new ChoiceGroup(QStringLiteral("Date Format"), formatNames(), this))
{
    for (qsizetype i = 0; i < dateFieldNames.size(); ++i)
        formats_ << formats.formats().value(i, settings::DateFormat::MonthDayYear);

    auto *fields = new QGroupBox(QStringLiteral("Date Fields"), this);
    (new QVBoxLayout(fields))->addWidget(dateFields_);
    dateFields_->setAccessibleName(fields->title());
    dateFields_->addItems(dateFieldNames);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fields, 1);
    layout->addWidget(dateFormat_, 0, Qt::AlignTop);
    fields->setEnabled(!dateFieldNames.isEmpty());
    dateFormat_->setEnabled(!dateFieldNames.isEmpty());

    connect(dateFields_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            dateFormat_->choose(int(formats_[row]));
    });
    connect(dateFormat_, &ChoiceGroup::chosenChanged, this, [this](int code) {
        const int row = dateFields_->currentRow();
        if (row >= 0)
            formats_[row] = settings::DateFormat(code);
    });
    dateFields_->setCurrentRow(0);
}

void DateOptionsPage::store(settings::DateFormatList &formats) const
{
    if (formats_.isEmpty())
        return;
    settings::DateFormatList stored;
    stored.fillIfEmpty(int(formats_.size()));
    for (qsizetype i = 0; i < formats_.size(); ++i)
        stored.setFormat(int(i), formats_[i]);
    formats = stored;
}

} // namespace numora::options
