#pragma once
// A titled group of radio buttons whose choice is a number: the position of the button,
// which is also the value the options files store for it.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace numora::options {

class ChoiceGroup : public QGroupBox {
    Q_OBJECT
public:
    ChoiceGroup(const QString &title, const QStringList &choices, QWidget *parent = nullptr);

    int chosen() const;
    void choose(int position);

signals:
    void chosenChanged(int position);

private:
    QButtonGroup *buttons_;
};

// A stored value outside the choices shows no button chosen and is kept as it was.
template <typename Enum>
void storeChoice(const ChoiceGroup &group, Enum &field)
{
    if (group.chosen() >= 0)
        field = Enum(group.chosen());
}

} // namespace numora::options
