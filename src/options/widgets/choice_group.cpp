#include "options/widgets/choice_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::options {

ChoiceGroup::ChoiceGroup(const QString &title, const QStringList &choices, QWidget *parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i], this);
        buttons_->addButton(button, int(i));
        layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit chosenChanged(id);
    });
}

int ChoiceGroup::chosen() const { return buttons_->checkedId(); }

void ChoiceGroup::choose(int position)
{
    if (QAbstractButton *button = buttons_->button(position))
        button->setChecked(true);
}

} // namespace numora::options
