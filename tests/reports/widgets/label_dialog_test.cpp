// "Print Labels" offscreen over stock files of its own, a settings folder for label.dat
// and the prompt fake: what the user sees and what the dialog stores and hands over.

#include "reports/widgets/label_dialog.h"

#include "core/value_stream.h"
#include "reports/label_settings.h"
#include "reports/label_stock.h"
#include "reports/report_entries.h"
#include "reports/report_dialog_rules.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/field_list_editor_widget.h"
#include "reports/widgets/load_template_dialog.h"
#include "reports/widgets/spin_edit.h"
#include "platform/help_key.h"
#include "support/help_pages.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

namespace numora::reports {
namespace {

constexpr char kNorthAmerica[] = "[Index]\n"
                                 "AV 12_294\n"
                                 "AV 5160\n"
                                 "\n"
                                 "[AV 12_294]\n"
                                 "Shape=RoundRect\n"
                                 "PageOrientation=Portrait\n"
                                 "Width=2.625\nHeight=1\nSpacingWidth=2.75\nSpacingHeight=1\n"
                                 "SpacingLeft=0.1875\nSpacingTop=0.5\nAcross=3\nDown=10\n"
                                 "\n"
                                 "[AV 5160]\n"
                                 "Shape=Rectangle\n"
                                 "PageOrientation=Portrait\n"
                                 "Width=4\nHeight=2\nSpacingWidth=4.125\nSpacingHeight=2\n"
                                 "SpacingLeft=0.15625\nSpacingTop=0.5\nAcross=2\nDown=5\n";

constexpr char kEurope[] = "[Index]\n"
                           "L7160\n"
                           "\n"
                           "[L7160]\n"
                           "Shape=Round\n"
                           "PageOrientation=Portrait\n"
                           "Width=6,35\nHeight=3,81\nSpacingWidth=6,604\nSpacingHeight=3,81\n"
                           "SpacingLeft=0,72\nSpacingTop=1,51\nAcross=3\nDown=7\n";

const QStringList kFieldNames{"Description", "Country", "Notes", "Cost"};
const std::vector<EntryKind> kFieldKinds{EntryKind::Text, EntryKind::Text, EntryKind::Memo, EntryKind::Number};

struct Printed {
    LabelDefinition definition;
    int copies = 0;
    QString pdfPath;
};

// Answers the text boxes the dialog opens, in order; nothing cancels one.
class InputAnswers : public QObject {
public:
    explicit InputAnswers(std::deque<std::optional<QString>> answers) : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box || answers_.empty())
                return;
            asked << box->windowTitle() + QLatin1Char('|') + box->labelText();
            const std::optional<QString> answer = answers_.front();
            answers_.pop_front();
            if (answer) {
                box->setTextValue(*answer);
                box->accept();
            } else {
                box->reject();
            }
        });
        timer_.start();
    }
    QStringList asked;

private:
    std::deque<std::optional<QString>> answers_;
    QTimer timer_;
};

class LabelDialogTest : public testing::Test {
protected:
    LabelDialogTest()
    {
        writeFile(kNorthAmericaStockFile, kNorthAmerica);
        writeFile(kEuropeStockFile, kEurope);
    }

    void writeFile(const char *name, const QByteArray &text)
    {
        QFile file(programFolder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<TLabelDlg> open(QChar separator = u'.')
    {
        LabelDialogSetup setup{.current = current,
                               .prompt = prompt,
                               .destinations = destinations,
                               .settingsFolder = settingsFolder.path(),
                               .programFolder = programFolder.path(),
                               .fieldNames = kFieldNames,
                               .fieldKinds = kFieldKinds,
                               .decimalSeparator = separator,
                               .print =
                                   [this](const LabelPrintOrder &order, const PrintTarget &target) {
                                       printed.push_back({order.definition, order.copies, target.pdfPath});
                                   },
                               .preview =
                                   [this](const LabelPrintOrder &order) {
                                       previewed.push_back({order.definition, order.copies, {}});
                                   },
                               .chooseFont = [this](const QFont &initial, QWidget *) -> std::optional<QFont> {
                                   fontOffered = initial;
                                   return fontChosen;
                               },
                               .chooseLogo = [this](QWidget *, const QString &) { return logoChosen; },
                               .chooseColour = [this](const QColor &initial, QWidget *) -> std::optional<QColor> {
                                   colourOffered = initial;
                                   return colourChosen;
                               }};
        return std::make_unique<TLabelDlg>(std::move(setup));
    }

    static QStringList texts(const std::vector<QLineEdit *> &fields)
    {
        QStringList result;
        for (const QLineEdit *field : fields)
            result << field->text();
        return result;
    }

    static void include(TLabelDlg &dialog, int field)
    {
        dialog.fields()->allFields()->setCurrentRow(field);
        dialog.fields()->includeButton()->click();
    }

    LabelDefinitionList savedTemplates() const
    {
        LabelDefinitionList templates;
        templates.load(settingsFolder.path());
        return templates;
    }

    void saveTemplates(const QStringList &names)
    {
        LabelDefinitionList templates;
        for (const QString &name : names) {
            LabelDefinition definition;
            definition.name = name;
            definition.labelType = LabelType::Custom; // keeps its own sheet values
            definition.labelsAcross = name;           // marks which template the current one came from
            ASSERT_TRUE(templates.append(definition));
        }
        ASSERT_TRUE(templates.save(settingsFolder.path()));
    }

    test::TempFolder programFolder;
    test::TempFolder settingsFolder;
    test::ScriptedPrompt prompt;
    QString pdfPath = QStringLiteral("/tmp/labels.pdf");
    PrintDestinations destinations{PrinterAccess{
        .printers = [] { return QStringList(); },
        .defaultPrinter = [] { return QString(); },
        .setUp = [](QPrinter &, QWidget *) { return false; },
        .pdfFile = [this](QWidget *, const QString &) { return pdfPath; },
    }};
    LabelDefinition current;
    std::vector<Printed> printed;
    std::vector<Printed> previewed;
    std::optional<QFont> fontChosen;
    QFont fontOffered;
    std::optional<QColor> colourChosen;
    QColor colourOffered;
    QString logoChosen;
};

TEST_F(LabelDialogTest, OpensOnTheFieldsPageWithTheDefaultStockReadOnly)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Labels"));
    EXPECT_EQ(dialog->pages()->currentIndex(), 0);
    EXPECT_TRUE(dialog->previousButton()->isHidden());
    EXPECT_FALSE(dialog->nextButton()->isHidden());
    EXPECT_TRUE(dialog->labelTypeButton(LabelType::AveryNorthAmerica)->isChecked());
    EXPECT_EQ(dialog->stockList()->currentText(), QStringLiteral("AV 12_294"));
    EXPECT_EQ(texts(dialog->geometryFields()),
              (QStringList{"2.625", "1", "2.75", "1", "0.1875", "0.5", "3", "10"}));
    for (const QLineEdit *field : dialog->geometryFields())
        EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(dialog->shapeButton(LabelShape::Rectangle)->isEnabled());
    EXPECT_EQ(dialog->pageWidth()->text(), QStringLiteral("8.5"));
    EXPECT_TRUE(dialog->pageWidth()->isReadOnly());
    EXPECT_TRUE(prompt.shown.empty());

    for (int page = 1; page < 6; ++page)
        dialog->nextButton()->click();
    EXPECT_TRUE(dialog->nextButton()->isHidden());
    EXPECT_FALSE(dialog->previousButton()->isHidden());
}

TEST_F(LabelDialogTest, PrintPreviewAndSaveWaitForAField)
{
    const auto dialog = open();
    for (QPushButton *button : {dialog->printButton(), dialog->previewButton(), dialog->saveButton()})
        EXPECT_FALSE(button->isEnabled());
    include(*dialog, 0);
    include(*dialog, 3);
    for (QPushButton *button : {dialog->printButton(), dialog->previewButton(), dialog->saveButton()})
        EXPECT_TRUE(button->isEnabled());
    dialog->reject();
    EXPECT_EQ(current.entries, (std::vector<LabelEntry>{{0, false}, {3, false}})) << "closing stores";
}

TEST_F(LabelDialogTest, AEuropeanStockIsShownInInchesAndChangingTheStockRefills)
{
    const auto dialog = open();
    dialog->labelTypeButton(LabelType::AveryEurope)->click();
    EXPECT_EQ(dialog->stockList()->currentText(), QStringLiteral("L7160"));
    EXPECT_EQ(texts(dialog->geometryFields()),
              (QStringList{"2.5", "1.5", "2.6", "1.5", "0.283464566929134", "0.594488188976378", "3", "7"}));
    EXPECT_TRUE(dialog->shapeButton(LabelShape::Round)->isChecked());

    dialog->labelTypeButton(LabelType::AveryNorthAmerica)->click();
    dialog->stockList()->setCurrentIndex(1);
    emit dialog->stockList()->activated(1);
    EXPECT_EQ(texts(dialog->geometryFields()),
              (QStringList{"4", "2", "4.125", "2", "0.15625", "0.5", "2", "5"}));

    dialog->labelTypeButton(LabelType::Custom)->click();
    EXPECT_TRUE(dialog->stockList()->isHidden());
    EXPECT_FALSE(dialog->geometryFields().front()->isReadOnly());
    EXPECT_TRUE(dialog->shapeButton(LabelShape::Round)->isEnabled());
    EXPECT_EQ(dialog->geometryFields().front()->text(), QStringLiteral("4")) << "custom starts from the stock";
    dialog->accept();
    EXPECT_EQ(current.labelType, LabelType::Custom);
    EXPECT_EQ(current.stockName, QStringLiteral("AV 5160"));
}

TEST_F(LabelDialogTest, BothStockFileErrorsTurnTheTypeCustom)
{
    QFile::remove(programFolder.file(QString::fromLatin1(kNorthAmericaStockFile)));
    {
        const auto dialog = open();
        EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kCouldNotReadLabelFile) +
                                              stockFilePath(LabelType::AveryNorthAmerica, programFolder.path())});
        EXPECT_EQ(prompt.shown.front().kind, MessageKind::Error);
        EXPECT_TRUE(dialog->labelTypeButton(LabelType::Custom)->isChecked());
        EXPECT_EQ(dialog->stockList()->count(), 0);
        EXPECT_FALSE(dialog->geometryFields().front()->isReadOnly());
    }
    prompt.shown.clear();
    current.labelType = LabelType::AveryEurope;
    current.stockName = QStringLiteral("L7160");
    writeFile(kEuropeStockFile, "[Index]\nL7160\nL7999\n");
    const auto dialog = open();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kCouldNotReadLabelParameters)});
    EXPECT_TRUE(dialog->labelTypeButton(LabelType::Custom)->isChecked());
}

TEST_F(LabelDialogTest, UnitChangesConvertEveryLengthAndPaperSizesStayExact)
{
    current.labelType = LabelType::Custom;
    current.labelWidth = QStringLiteral("2");
    current.labelHeight = QStringLiteral("abc");
    current.labelsAcross = QStringLiteral("3");
    current.paper = LabelPaper::Letter;
    const auto dialog = open();
    dialog->unitButton(MeasureUnit::Centimetres)->click();
    EXPECT_EQ(dialog->geometryFields()[0]->text(), QStringLiteral("5.08"));
    EXPECT_EQ(dialog->geometryFields()[1]->text(), QString()) << "no number, nothing to convert";
    EXPECT_EQ(dialog->geometryFields()[6]->text(), QStringLiteral("3")) << "a count is no length";
    EXPECT_EQ(dialog->bodyLeft()->text(), QStringLiteral("1.27"));
    EXPECT_EQ(dialog->headerTop()->text(), QStringLiteral("0.508"));
    EXPECT_EQ(dialog->logoLeft()->text(), QStringLiteral("5.08"));
    EXPECT_EQ(dialog->pageWidth()->text(), QStringLiteral("21.59"));
    dialog->unitButton(MeasureUnit::Inches)->click();
    EXPECT_EQ(dialog->geometryFields()[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->pageHeight()->text(), QStringLiteral("11"));

    dialog->paperButton(LabelPaper::A4)->click();
    EXPECT_EQ(dialog->pageWidth()->text(), QStringLiteral("8.26771653543307"));
    dialog->unitButton(MeasureUnit::Centimetres)->click();
    EXPECT_EQ(dialog->pageWidth()->text(), QStringLiteral("21"));
    EXPECT_EQ(dialog->pageHeight()->text(), QStringLiteral("29.7"));

    dialog->paperButton(LabelPaper::Custom)->click();
    EXPECT_FALSE(dialog->pageWidth()->isReadOnly());
    dialog->pageWidth()->setText(QStringLiteral("10"));
    dialog->unitButton(MeasureUnit::Inches)->click();
    EXPECT_EQ(dialog->pageWidth()->text(), QStringLiteral("3.93700787401575"));
}

TEST_F(LabelDialogTest, TurningThePageSwapsTheSheetOnce)
{
    const auto dialog = open();
    dialog->orientationButton(print::Orientation::Landscape)->click();
    EXPECT_EQ(texts(dialog->geometryFields()),
              (QStringList{"1", "2.625", "1", "2.75", "0.5", "0.1875", "10", "3"}));
    dialog->orientationButton(print::Orientation::Landscape)->click();
    EXPECT_EQ(dialog->geometryFields()[0]->text(), QStringLiteral("1")) << "the same choice again turns nothing";
    dialog->orientationButton(print::Orientation::Portrait)->click();
    EXPECT_EQ(dialog->geometryFields()[0]->text(), QStringLiteral("2.625"));
}

TEST_F(LabelDialogTest, FieldsDropRefusedKeysAndCopiesAreRepairedWhenLeft)
{
    const auto dialog = open(u',');
    dialog->labelTypeButton(LabelType::Custom)->click();
    QLineEdit *width = dialog->geometryFields()[0];
    width->clear();
    QTest::keyClicks(width, QStringLiteral("1a.2,5"));
    EXPECT_EQ(width->text(), QStringLiteral("12,5"));
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")); // as X11 sends it
    QApplication::sendEvent(width, &selectAll);
    QTest::keyClicks(width, QStringLiteral("3"));
    EXPECT_EQ(width->text(), QStringLiteral("3")) << "shortcuts pass the filter";
    QLineEdit *across = dialog->geometryFields()[6];
    across->clear();
    QTest::keyClicks(across, QStringLiteral("4,x2"));
    EXPECT_EQ(across->text(), QStringLiteral("42"));
    QTest::keyClick(across, Qt::Key_Backspace);
    EXPECT_EQ(across->text(), QStringLiteral("4"));

    TSpinEdit *copies = dialog->copiesSpinner();
    QLineEdit *copiesText = copies->findChild<QLineEdit *>();
    copiesText->clear();
    QTest::keyClicks(copies, QStringLiteral("3-,"));
    EXPECT_EQ(copies->typedText(), QStringLiteral("3"));
    for (const char *typed : {"", "abc", "0"}) {
        copies->setValue(5);
        copiesText->setText(QString::fromLatin1(typed));
        copies->interpretText(); // as leaving the field does
        EXPECT_EQ(copies->value(), 1) << typed;
    }
    copiesText->setText(QStringLiteral("5000"));
    copies->interpretText();
    EXPECT_EQ(copies->value(), 999);
}

TEST_F(LabelDialogTest, PrintAndPreviewHandOverTheStoredDefinitionAndTheCopies)
{
    const auto dialog = open();
    dialog->show();
    include(*dialog, 1);
    dialog->copiesSpinner()->setValue(3);
    dialog->printButton()->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(printed[0].copies, 3);
    EXPECT_EQ(printed[0].pdfPath, pdfPath);
    EXPECT_EQ(printed[0].definition.entries, (std::vector<LabelEntry>{{1, false}}));
    EXPECT_EQ(current.entries, printed[0].definition.entries) << "stored into the current definition first";
    dialog->previewButton()->click();
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].definition.labelsAcross, QStringLiteral("3"));

    dialog->copiesSpinner()->findChild<QLineEdit *>()->setText(QStringLiteral("x"));
    dialog->previewButton()->click(); // as Alt+V does, the spinner keeping the focus
    EXPECT_EQ(previewed.back().copies, 1);

    pdfPath.clear(); // the save dialog cancelled
    dialog->printButton()->click();
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(dialog->isVisible());
}

// Help and F1 open the page on labels, whichever page of the window is shown.
TEST_F(LabelDialogTest, HelpAndF1OpenThePageOnLabels)
{
    platform::installHelpKey(*qApp);
    const auto dialog = open();
    dialog->show();
    QPushButton *help = test::helpButtonIn(*dialog);
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing labels"});

    test::pressF1(dialog->fields()->allFields());
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing labels"});
    test::pressF1(dialog->copiesSpinner());
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Printing labels"});
}

TEST_F(LabelDialogTest, ASheetThatCannotPrintIsRefusedWithAWarning)
{
    current.labelType = LabelType::Custom;
    current.labelWidth = QStringLiteral("2");
    current.labelHeight = QStringLiteral("1");
    current.labelsAcross = QStringLiteral("3");
    current.labelsDown = QString();
    const auto dialog = open();
    include(*dialog, 0);
    dialog->printButton()->click();
    dialog->previewButton()->click();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(prompt.texts(), (QStringList(2, QString::fromLatin1(kLabelCountsRefused))));
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);
}

TEST_F(LabelDialogTest, SaveAsksAgainForAnEmptyOrUsedNameAndAppendsANamedCopy)
{
    saveTemplates({QStringLiteral("Small")});
    const auto dialog = open();
    include(*dialog, 0);
    dialog->headerText()->setPlainText(QStringLiteral("From:\n\nRome\n"));
    InputAnswers answers({QString(), QStringLiteral("Small"), QStringLiteral("Big")});
    dialog->saveTemplate();
    EXPECT_EQ(answers.asked, QStringList(3, QStringLiteral("Save Report Template|Enter Report Name:")));
    EXPECT_EQ(prompt.texts(), QStringList(2, QString::fromLatin1(kNameInUseMessage)));
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Information);
    const LabelDefinitionList templates = savedTemplates();
    ASSERT_EQ(templates.count(), 2);
    EXPECT_EQ(templates.at(1).name, QStringLiteral("Big"));
    EXPECT_EQ(templates.at(1).entries, (std::vector<LabelEntry>{{0, false}}));
    EXPECT_EQ(templates.at(1).headerLines, (QStringList{"From:", " ", "Rome"}))
        << "an empty line is kept as a space; the final line break starts no line";
    EXPECT_TRUE(current.name.isEmpty()) << "the current definition keeps its own name";

    InputAnswers cancel({std::nullopt});
    dialog->saveTemplate();
    EXPECT_EQ(savedTemplates().count(), 2);
}

TEST_F(LabelDialogTest, LoadKeepsDeletionsOnlyOnOkAndOkWithNothingChosenChangesNothingElse)
{
    saveTemplates({QStringLiteral("One"), QStringLiteral("Two")});
    const auto dialog = open();
    const auto inLoadWindow = [](std::function<void(TLoadTemplateDlg &)> act) {
        QTimer::singleShot(0, [act] {
            auto *window = qobject_cast<TLoadTemplateDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Load Label Template"));
            act(*window);
        });
    };

    prompt.answer(Button::Yes);
    inLoadWindow([](TLoadTemplateDlg &window) {
        window.deleteButton()->click();
        window.reject();
    });
    dialog->loadTemplate();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kDeleteTemplateQuestion)});
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);
    EXPECT_EQ(savedTemplates().count(), 2) << "closed without OK: nothing deleted";

    dialog->labelTypeButton(LabelType::Custom)->click();
    dialog->geometryFields()[6]->setText(QStringLiteral("7"));
    prompt.answer(Button::Yes);
    prompt.answer(Button::Yes);
    inLoadWindow([](TLoadTemplateDlg &window) {
        window.deleteButton()->click();
        window.deleteButton()->click();
        window.okButton()->click();
    });
    dialog->loadTemplate();
    EXPECT_EQ(savedTemplates().count(), 0) << "OK writes the list";
    EXPECT_EQ(dialog->geometryFields()[6]->text(), QStringLiteral("7")) << "and changes nothing else";

    saveTemplates({QStringLiteral("One"), QStringLiteral("Two")});
    dialog->nextButton()->click();
    inLoadWindow([](TLoadTemplateDlg &window) {
        window.names()->setCurrentRow(1);
        window.okButton()->click();
    });
    dialog->loadTemplate();
    EXPECT_EQ(current.name, QStringLiteral("Two"));
    EXPECT_EQ(dialog->geometryFields()[6]->text(), QStringLiteral("Two"));
    EXPECT_EQ(dialog->pages()->currentIndex(), 0) << "shown again from the first page";
}

TEST_F(LabelDialogTest, FontsShowNameStyleAndSizeAndKeepTheirColour)
{
    current.bodyFontColour = 0x0000FF;
    const auto dialog = open();
    EXPECT_EQ(dialog->bodyFont()->shownTexts(), (QStringList{"Arial", "Bold ", "10"}));
    EXPECT_EQ(dialog->headerFont()->shownTexts(), (QStringList{"Arial", "Regular", "8"}));
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    fontChosen = chosen;
    dialog->bodyFont()->changeButton()->click();
    EXPECT_TRUE(fontOffered.bold());
    EXPECT_EQ(fontOffered.pointSize(), 10);
    EXPECT_EQ(dialog->bodyFont()->shownTexts(), (QStringList{"DejaVu Serif", "Italic Strikeout", "14"}));
    fontChosen.reset();
    dialog->headerFont()->changeButton()->click();
    EXPECT_EQ(dialog->headerFont()->shownTexts(), (QStringList{"Arial", "Regular", "8"})) << "cancelled";
    dialog->reject();
    EXPECT_EQ(current.bodyFontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(current.bodyFontStyle, 2 | 8);
    EXPECT_EQ(current.bodyFontSize, 14);
    EXPECT_EQ(current.bodyFontColour, 0x0000FF);
}

// Qt's font dialog has no colour, so without "Change Colour" the stored colours of the
// body and the header/footer could never change.
TEST_F(LabelDialogTest, ChangeColourSetsTheColourOfEachFontAndCancelKeepsIt)
{
    current.bodyFontColour = 0x0000FF;
    current.headerFontColour = 0x123456;
    const auto dialog = open();
    colourChosen = QColor(0x11, 0x22, 0x33);
    dialog->headerFont()->colourButton()->click();
    EXPECT_EQ(colourOffered, QColor(0x56, 0x34, 0x12)) << "0x00BBGGRR";
    colourChosen.reset();
    dialog->bodyFont()->colourButton()->click();
    EXPECT_EQ(colourOffered, QColor(Qt::red));
    dialog->reject();
    EXPECT_EQ(current.headerFontColour, 0x332211);
    EXPECT_EQ(current.bodyFontColour, 0x0000FF) << "cancelled";
}

TEST(LabelLogoFile, TheBitmapFilterMatchesAnyLetterCase)
{
    const test::TempFolder folder;
    for (const char *name : {"upper.BMP", "lower.bmp", "mixed.Bmp", "other.png"}) {
        QFile file(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    QString title;
    // Waits for the window and for its folder to be listed (the file model reads it in the
    // background), then takes what it lists and cancels: accepting a file the model has not
    // met yet would open a message box of its own.
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *view = dialog ? dialog->findChild<QListView *>(QStringLiteral("listView")) : nullptr;
        if (!view || (view->model()->rowCount(view->rootIndex()) < 3 && ++ticks < 200))
            return;
        poll.stop();
        title = dialog->windowTitle();
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog->reject();
    });
    poll.start(10);
    EXPECT_TRUE(chooseLogoFile(nullptr, folder.file(QStringLiteral("none.bmp"))).isEmpty());
    EXPECT_EQ(title, QStringLiteral("Select Logo File"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"lower.bmp", "mixed.Bmp", "upper.BMP"}));
}

TEST_F(LabelDialogTest, OnlyARegularFileIsTakenAsTheLogo)
{
    const auto dialog = open();
    logoChosen = programFolder.file(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(logoChosen).constData(), 0600), 0);
    dialog->selectLogo();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kLogoNotAFileMessage) + logoChosen});
    EXPECT_TRUE(dialog->logoFile()->text().isEmpty());
    logoChosen = programFolder.file(QString::fromLatin1(kNorthAmericaStockFile));
    dialog->selectLogo();
    EXPECT_EQ(dialog->logoFile()->text(), logoChosen);
}

} // namespace
} // namespace numora::reports
