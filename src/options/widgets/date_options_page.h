#pragma once
// The Options window's "Date" page: the date format of each date field of the record
// form, chosen by the field's name. Without date fields there is nothing to choose and
// both groups are disabled.

#include "settings/date_formats.h"

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace numora::options {

class ChoiceGroup;

class DateOptionsPage : public QWidget {
    Q_OBJECT
public:
    // `dateFieldNames`: the names of the form's date fields in form order.
    DateOptionsPage(const QStringList &dateFieldNames, const settings::DateFormatList &formats,
                    QWidget *parent = nullptr);

    // Every date field gets a code, also those an older date.dat had no line for.
    void store(settings::DateFormatList &formats) const;

    QListWidget *dateFields() const { return dateFields_; }
    ChoiceGroup *dateFormat() const { return dateFormat_; }

private:
    QList<settings::DateFormat> formats_;
    QListWidget *dateFields_;
    ChoiceGroup *dateFormat_;
};

} // namespace numora::options
