// The sort dialog offscreen, driven as the user drives it: what its lists offer, how a
// change of one control shows in the others, and what OK hands back.

#include "search/widgets/sort_dialog.h"

#include "platform/help_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace numora::search {
namespace {

using store::FieldType;
using database::SortDescriptor;

// Record table columns of the fields below.
constexpr int Descr = 2, Country = 3, Year = 4, Picture = 6;

const QList<mainwin::ListField> kFields = {
    {"Description", FieldType::Character}, {"Country", FieldType::Character},
    {"Year", FieldType::Numeric},          {"Notes", FieldType::Memo},
    {"Picture", FieldType::Binary},        {"Bought", FieldType::Date},
};

QStringList entries(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QRadioButton *choice(const QGroupBox *order, const QString &caption)
{
    for (QRadioButton *button : order->findChildren<QRadioButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

void chooseField(QComboBox *list, const QString &text) { list->setCurrentIndex(list->findText(text)); }

TEST(SortDialogTest, OffersTheSortFieldsUnderTheirCaptions)
{
    TSortDlg dialog(kFields, SortDescriptor{Year, true, Descr, false});
    EXPECT_EQ(dialog.windowTitle(), "Sort Options");
    EXPECT_EQ(entries(dialog.primaryField()), QStringList({"Entry Order", "Description", "Country", "Year", "Bought"}));
    EXPECT_EQ(entries(dialog.secondaryField()), QStringList({"NONE", "Description", "Country", "Year", "Bought"}));
    EXPECT_EQ(dialog.primaryField()->objectName(), "Sort_CB");
    EXPECT_EQ(dialog.secondaryField()->objectName(), "Sort2_CB");
    EXPECT_EQ(dialog.primaryField()->maxVisibleItems(), 12);
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"Primary Sort Field:", "Secondary Sort Field:"}));
    for (const QGroupBox *order : {dialog.primaryOrder(), dialog.secondaryOrder()})
        EXPECT_EQ(order->title(), "Sort Order");
    QStringList buttons;
    for (const QPushButton *button : dialog.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
        buttons << button->text();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"&Cancel", "&OK", "Help"}));
    EXPECT_EQ(dialog.chosen(), (SortDescriptor{Year, true, Descr, false}));
    EXPECT_TRUE(dialog.secondaryOrder()->isEnabled());
}

TEST(SortDialogTest, EachChangeCarriesOverToTheSecondaryControls)
{
    struct Case {
        const char *name;
        SortDescriptor opened;
        std::function<void(TSortDlg &)> change;
        SortDescriptor shown;
        bool secondaryOrderEnabled;
    };
    const Case cases[] = {
        {"the primary field chosen as secondary", {Descr, false, Year, true},
         [](TSortDlg &d) { chooseField(d.secondaryField(), "Description"); }, {Descr, false, 0, false}, false},
        {"the secondary field chosen as primary", {Descr, false, Year, true},
         [](TSortDlg &d) { chooseField(d.primaryField(), "Year"); }, {Year, false, 0, false}, false},
        {"entry order as primary", {Descr, false, Year, true},
         [](TSortDlg &d) { chooseField(d.primaryField(), "Entry Order"); }, {0, false, 0, false}, false},
        {"a descending text primary takes the text secondary along", {Descr, false, Country, false},
         [](TSortDlg &d) { choice(d.primaryOrder(), "Descending")->click(); }, {Descr, true, Country, true}, false},
        {"and back", {Descr, true, Country, true},
         [](TSortDlg &d) { choice(d.primaryOrder(), "Ascending")->click(); }, {Descr, false, Country, false}, false},
        {"a text secondary chosen under a descending text primary", {Descr, true, Year, false},
         [](TSortDlg &d) { chooseField(d.secondaryField(), "Country"); }, {Descr, true, Country, true}, false},
        {"a number secondary under a text primary goes its own way", {Descr, false, Year, false},
         [](TSortDlg &d) {
             choice(d.secondaryOrder(), "Descending")->click();
             choice(d.primaryOrder(), "Descending")->click();
         },
         {Descr, true, Year, true}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSortDlg dialog(kFields, c.opened);
        c.change(dialog);
        const SortDescriptor shown = dialog.chosen();
        EXPECT_EQ(shown.primary, c.shown.primary);
        EXPECT_EQ(shown.primaryDescending, c.shown.primaryDescending);
        EXPECT_EQ(shown.secondary, c.shown.secondary);
        EXPECT_EQ(shown.secondaryDescending, c.shown.secondaryDescending);
        EXPECT_EQ(dialog.secondaryOrder()->isEnabled(), c.secondaryOrderEnabled);
    }
}

// What OK hands back; the sort in force itself when nothing was changed, even where the
// dialog shows it tidied up, so the window rebuilds nothing and keeps its filter.
TEST(SortDialogTest, OkHandsBackTheChoiceAndUnchangedTheSortInForce)
{
    struct Case {
        const char *name;
        SortDescriptor current;
        std::function<void(TSortDlg &)> change;
        bool ok;
        std::optional<SortDescriptor> handedBack;
    };
    const SortDescriptor directionBehindNone{Descr, false, 0, true};
    const SortDescriptor pictureSecondary{Year, false, Picture, false};
    const auto nothing = [](TSortDlg &) {};
    const Case cases[] = {
        {"a direction behind NONE", directionBehindNone, nothing, true, directionBehindNone},
        {"a secondary field the list does not offer", pictureSecondary, nothing, true, pictureSecondary},
        {"a new secondary", directionBehindNone, [](TSortDlg &d) { chooseField(d.secondaryField(), "Year"); },
         true, SortDescriptor{Descr, false, Year, false}},
        {"Cancel", directionBehindNone, [](TSortDlg &d) { chooseField(d.secondaryField(), "Year"); }, false,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&c] {
            auto *dialog = qobject_cast<TSortDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            c.change(*dialog);
            c.ok ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(TSortDlg::ask(nullptr, kFields, c.current), c.handedBack);
    }
}

TEST(SortDialogTest, HelpOpensTheDialogsOwnPage)
{
    TSortDlg dialog(kFields, SortDescriptor{});
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
    auto *help = dialog.findChild<platform::HelpWindow *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->findChild<QTextBrowser *>()->documentTitle(), "The Sort Options dialog");
}

} // namespace
} // namespace numora::search
