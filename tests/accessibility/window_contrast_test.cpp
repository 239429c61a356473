// Every text of the main window and its record form can be read, in the colour scheme a
// new database starts with and in a darker one, under the desktop's light palette and
// under a dark one: each text against the face it is drawn on, by the WCAG contrast ratio.
//
// With NUMORA_SHOT_DIR set, the windows under the dark palette are also saved there as
// pictures, for the documentation.

#include "core/progress.h"
#include "core/text_contrast.h"
#include "editors/widgets/calculator_dialog.h"
#include "editors/widgets/calendar_popup.h"
#include "editors/widgets/currency_edit.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_row_button.h"
#include "mainwin/widgets/record_list_pane.h"
#include "settings/colour_scheme.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"
#include "support/started_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace numora::mainwin {
namespace {

enum class Theme { Light, Dark };

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    const QColor grey(0x7f, 0x7f, 0x7f);
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, window},
             {QPalette::WindowText, Qt::white},
             {QPalette::Base, base},
             {QPalette::AlternateBase, QColor(0x42, 0x42, 0x42)},
             {QPalette::Text, Qt::white},
             {QPalette::Button, window},
             {QPalette::ButtonText, Qt::white},
             {QPalette::BrightText, Qt::red},
             {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
             {QPalette::HighlightedText, Qt::white},
             {QPalette::ToolTipBase, base},
             {QPalette::ToolTipText, Qt::white},
             {QPalette::PlaceholderText, grey},
             {QPalette::Light, QColor(0x50, 0x50, 0x50)},
             {QPalette::Midlight, QColor(0x45, 0x45, 0x45)},
             {QPalette::Mid, QColor(0x25, 0x25, 0x25)},
             {QPalette::Dark, QColor(0x20, 0x20, 0x20)},
             {QPalette::Shadow, Qt::black},
         })
        dark.setColor(role, colour);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, grey);
    return dark;
}

// The colours a widget's text is drawn in and on, as its kind draws them.
struct TextOnFace {
    QColor text;
    QColor face;
};

// The face a widget without a background of its own is drawn on: the nearest one that
// fills its background.
QColor faceBehind(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    return widget->palette().color(QPalette::Window);
}

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const editors::TMyBtnEdit *>(widget);
}

bool isField(const QWidget *widget) { return isTextField(widget) || qobject_cast<const QComboBox *>(widget); }

std::optional<TextOnFace> shownColours(const QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setCurrentColorGroup(widget->isEnabled() ? QPalette::Active : QPalette::Disabled);
    if (auto *row = qobject_cast<const TFormatedButton *>(widget))
        return TextOnFace{row->textColour(), row->backgroundColour()};
    if (auto *tab = qobject_cast<const TColorButton *>(widget))
        return TextOnFace{tab->letterColour(), tab->faceColour()};
    if (auto *edit = qobject_cast<const editors::TMyBtnEdit *>(widget))
        return TextOnFace{edit->shownTextColour(), edit->shownBackgroundColour()};
    if (isTextField(widget))
        return TextOnFace{palette.color(QPalette::Text), palette.color(QPalette::Base)};
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() ? TextOnFace{palette.color(QPalette::Text), palette.color(QPalette::Base)}
                                   : TextOnFace{palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        return TextOnFace{palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    }
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        return TextOnFace{palette.color(QPalette::WindowText), faceBehind(widget)};
    }
    return std::nullopt;
}

QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u' ' + widget->objectName();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// Every text of `window` its user can see now that does not reach 4.5:1 against its
// face. A disabled control's caption may be dim, as it says the control cannot act, but
// a disabled field still shows the record.
QStringList unreadableTexts(const QWidget *window)
{
    QStringList unreadable;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || (!widget->isEnabled() && !isField(widget)))
            continue;
        const std::optional<TextOnFace> shown = shownColours(widget);
        if (!shown)
            continue;
        const double ratio = contrastRatio(shown->text, shown->face);
        if (ratio < 4.5)
            unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                              .arg(describe(widget), shown->text.name(), shown->face.name())
                              .arg(ratio, 0, 'f', 2);
    }
    return unreadable;
}

class WindowContrastTest : public testing::TestWithParam<Theme> {
protected:
    static void SetUpTestSuite() { lightPalette() = QApplication::palette(); }

    void SetUp() override
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(GetParam() == Theme::Dark ? darkPalette() : lightPalette());
        collection.writeDescriptions({QStringLiteral("Aureus"), QStringLiteral("Denarius")});
        settings.folders = collection.folders();
    }

    void TearDown() override { QApplication::setPalette(lightPalette()); }

    static QPalette &lightPalette()
    {
        static QPalette palette;
        return palette;
    }

    std::unique_ptr<TForm3> startedWindow()
    {
        auto window = test::startedWindow(settings, prompt, progress, settings::LetterTabs::Use, 2);
        window->show();
        // A market value below nought, so both currency colours show.
        constexpr int kMarketValue = 9;
        auto *form = window->findChild<RecordFormPages *>();
        qobject_cast<editors::TCurrencyEdit *>(form->fieldControl(kMarketValue - 1))->setValue(-3.25);
        QApplication::processEvents();
        return window;
    }

    // Every page of the record form in turn, with the window around it.
    QStringList unreadableOnEveryPage(TForm3 &window)
    {
        QStringList unreadable;
        QTabWidget *pages = window.formPages();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            for (const QString &text : unreadableTexts(&window))
                if (!unreadable.contains(text))
                    unreadable << text;
            saveShot(window, page);
        }
        return unreadable;
    }

    void saveShot(TForm3 &window, int page) const
    {
        const QString folder = qEnvironmentVariable("NUMORA_SHOT_DIR");
        if (folder.isEmpty() || shotName_.isEmpty() || GetParam() != Theme::Dark)
            return;
        const QString name = QStringLiteral("dark-%1-page%2.png").arg(shotName_).arg(page + 1);
        ASSERT_TRUE(window.grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    QString shotName_ = QStringLiteral("main-window");
};

TEST_P(WindowContrastTest, EveryTextOfTheDefaultSchemeCanBeRead)
{
    auto window = startedWindow();
    EXPECT_EQ(unreadableOnEveryPage(*window).join(u'\n').toStdString(), "");
}

// Schemes a user may pick: text the colour of its face, light text on light faces, dark
// text on dark faces. The scheme's choice stays where it can be read; where it cannot,
// the text is drawn in a shade of it that can.
TEST_P(WindowContrastTest, TextStaysReadableWhateverTheSchemeSets)
{
    using E = settings::SchemeElement;
    struct Case {
        const char *what;
        std::vector<std::pair<E, int>> indexes; // palette: 0 white, 1 silver, 3 yellow, 12 navy, 14 gray, 15 black
    };
    const std::vector<Case> cases = {
        {"text the colour of its face",
         {{E::RecordButtonText, 1}, {E::TextFieldText, 0}, {E::MultiLineFieldText, 0},
          {E::FormLabelsText, 1}, {E::LetterTabText, 1}, {E::PositiveCurrencyText, 0}}},
        {"dark faces with the default texts",
         {{E::RecordButtonBackground, 12}, {E::TextFieldBackground, 15}, {E::FormLabelsBackground, 15},
          {E::ListPages, 15}, {E::FormPages, 15}, {E::ListSpeedBar, 12}, {E::FormSpeedBar, 12},
          {E::FormWindowBackground, 15}, {E::ListWindowBackground, 15}}},
        {"light text on yellow",
         {{E::TextFieldBackground, 3}, {E::TextFieldText, 0}, {E::NegativeCurrencyText, 0},
          {E::SelectedLetterTabBackground, 3}, {E::SelectedLetterTabText, 0}}},
    };
    shotName_.clear();
    for (const Case &c : cases) {
        settings::ColourScheme scheme;
        for (const auto &[element, index] : c.indexes)
            scheme.setIndex(element, index);
        ASSERT_TRUE(scheme.save(QDir(collection.databaseFolder()).filePath(settings::kColourSchemeFile)));
        auto window = startedWindow();
        EXPECT_EQ(unreadableOnEveryPage(*window).join(u'\n').toStdString(), "") << c.what;
    }
}

TEST_P(WindowContrastTest, AReadOnlyRecordCanBeRead)
{
    // The record in use elsewhere, or a user who may only look, shows every field in the
    // desktop's grey text: it has to be read all the same.
    shotName_ = QStringLiteral("read-only-record");
    auto window = startedWindow();
    window->findChild<RecordFormPages *>()->setEditable(false);
    EXPECT_EQ(unreadableOnEveryPage(*window).join(u'\n').toStdString(), "");
}

// Windows with a face of their own colour beside the main window.
TEST_P(WindowContrastTest, TheSilverWindowsCanBeRead)
{
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<QWidget>()>>> windows = {
        {"Calculator", [] { return std::make_unique<editors::TCalcDlg>(); }},
        {"Calendar", [] { return std::make_unique<editors::TfrmCalPop>(QDate(2026, 12, 14)); }},
    };
    for (const auto &[name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(unreadableTexts(window.get()).join(u'\n').toStdString(), "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, WindowContrastTest, testing::Values(Theme::Light, Theme::Dark),
                         [](const testing::TestParamInfo<Theme> &theme) {
                             return theme.param == Theme::Dark ? "DarkPalette" : "LightPalette";
                         });

} // namespace
} // namespace numora::mainwin
