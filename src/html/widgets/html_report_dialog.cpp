#include "html/widgets/html_report_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "html/folder_emptying.h"
#include "html/group_choices.h"
#include "html/html_report.h"
#include "html/widgets/html_attributes_dialog.h"
#include "html/widgets/html_template_dialog.h"
#include "html/widgets/look_widgets.h"
#include "platform/busy_cursor.h"
#include "platform/help_window.h"
#include "platform/line_edit_text.h"
#include "platform/progress_window.h"
#include "store/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace numora::html {

namespace {

using Change = std::function<void(HtmlReportDefinition &)>;

// Ties a control to one member of the definition: the control's change edits the member,
// and the presenter shows the member again after any edit.
struct Binder {
    HtmlReportDefinition &shown;
    std::vector<std::function<void()>> &presenters;
    std::function<void(const Change &)> edit;

    template <typename Member>
    void check(QAbstractButton *box, Member member, bool inverted = false)
    {
        QObject::connect(box, &QAbstractButton::toggled, box, [edit = edit, member, inverted](bool on) {
            edit([&](HtmlReportDefinition &definition) { member(definition) = on != inverted; });
        });
        presenters.push_back([box, member, inverted, &definition = shown] {
            box->setChecked(member(definition) != inverted);
        });
    }

    template <typename Member>
    void text(QLineEdit *line, Member member)
    {
        QObject::connect(line, &QLineEdit::textChanged, line, [edit = edit, member](const QString &text) {
            edit([&](HtmlReportDefinition &definition) { member(definition) = text; });
        });
        presenters.push_back([line, member, &definition = shown] {
            if (line->text() != member(definition))
                line->setText(member(definition));
        });
    }

    // "Start ... Names With (a..z):": one letter or none.
    template <typename Member>
    void letter(QLineEdit *line, Member member)
    {
        line->setMaxLength(1);
        line->setMaximumWidth(40);
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), line));
        QObject::connect(line, &QLineEdit::textEdited, line, [edit = edit, member](const QString &text) {
            edit([&](HtmlReportDefinition &definition) {
                member(definition) = text.isEmpty() ? quint8(0) : quint8(text.front().toLatin1());
            });
        });
        presenters.push_back([line, member, &definition = shown] {
            const QString letter = nameLetter(member(definition));
            if (line->text() != letter)
                line->setText(letter);
        });
    }

    template <typename Member>
    void choice(QComboBox *box, Member member)
    {
        QObject::connect(box, &QComboBox::activated, box, [edit = edit, member](int index) {
            edit([&](HtmlReportDefinition &definition) {
                using Value = std::remove_reference_t<decltype(member(definition))>;
                member(definition) = Value(index);
            });
        });
        presenters.push_back([box, member, &definition = shown] { box->setCurrentIndex(int(member(definition))); });
    }
};

// Shows the wizard's work in the wait window: the generator names its caption once the
// report folder and main page are settled, and from then on the wizard is out of sight,
// the hourglass up, until the report is done.
class WaitWindow : public Progress {
public:
    WaitWindow(QWidget &wizard, platform::ProgressWindow &window) : wizard_(wizard), window_(window) {}
    ~WaitWindow() override
    {
        if (!busy_)
            return;
        window_.end();
        busy_.reset();
        wizard_.show();
    }
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

    void setCaption(const QString &caption) override
    {
        if (!busy_) {
            wizard_.hide();
            busy_.emplace();
        }
        window_.begin(caption);
    }
    void setTotal(int total) override { window_.setTotal(total); }
    void step() override { window_.step(); }
    void setPosition(int position) override { window_.setPosition(position); }

private:
    QWidget &wizard_;
    platform::ProgressWindow &window_;
    std::optional<platform::BusyCursor> busy_;
};

const char *const kPartCaptions[] = {"Page Attributes:", "Page Header:", "Page Body:", "Page Footer:"};

bool &includeFlag(PageParts &parts, PagePart part)
{
    switch (part) {
    case PagePart::Attributes: return parts.attributes;
    case PagePart::Header: return parts.header;
    case PagePart::Body: return parts.body;
    case PagePart::Footer: break;
    }
    return parts.footer;
}

QPushButton *button(const QString &caption, QLayout *layout)
{
    auto *made = new QPushButton(caption);
    layout->addWidget(made);
    return made;
}

// The caption over a control, which a screen reader reads as the control's name.
QLabel *namingLabel(const QString &caption, QWidget *control)
{
    auto *label = new QLabel(caption);
    label->setBuddy(control);
    return label;
}

} // namespace

THtmlRepDlg::THtmlRepDlg(HtmlReportSources sources, Prompt &prompt, QWidget *parent)
    : QDialog(parent), sources_(std::move(sources)), prompt_(prompt),
      groupChoices_(std::make_unique<GroupByChoices>(sources_.table.fields(), sources_.fieldNames))
{
    setWindowTitle(QStringLiteral("HTML Report Wizard"));
    chooseMainPage_ = [this](const QString &folder) -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Save Main Page As"), QDir(folder).filePath(QString::fromLatin1(kMainPageSuggestion)),
            QStringLiteral("HTML Files (*.htm *.html)"));
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    runAttributes_ = [](THtmlAttributesDlg &dialog) { return dialog.exec(); };

    (void)definition_.loadCurrent(sources_.settingsFolder);
    definition_.useDefaultFolderIfEmpty(sources_.settingsFolder);
    definition_.dropVanishedFields(sources_.fieldNames);

    pages_ = new QStackedWidget;
    pages_->addWidget(makeGeneralPage());
    pages_->addWidget(makeDataPage());
    pages_->addWidget(makeReportElementsPage());
    pages_->addWidget(makeHyperlinksPage());

    auto *buttons = new QHBoxLayout;
    auto *load = button(QStringLiteral("&Load"), buttons);
    auto *save = button(QStringLiteral("&Save"), buttons);
    clear_ = button(QStringLiteral("Cl&ear"), buttons);
    viewInBrowser_ = new QCheckBox(QStringLiteral("View in Browser"));
    viewInBrowser_->setChecked(sources_.viewInBrowser);
    buttons->addWidget(viewInBrowser_);
    buttons->addStretch();
    previous_ = button(QStringLiteral("<< &Previous"), buttons);
    next_ = button(QStringLiteral("&Next >>"), buttons);
    auto *go = button(QStringLiteral("&Go"), buttons);
    auto *close = button(QStringLiteral("&Close"), buttons);
    auto *help = button(QStringLiteral("Help"), buttons);
    go->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    connect(load, &QPushButton::clicked, this, &THtmlRepDlg::loadTemplate);
    connect(save, &QPushButton::clicked, this, &THtmlRepDlg::saveTemplate);
    connect(clear_, &QPushButton::clicked, this, &THtmlRepDlg::clearSettings);
    connect(viewInBrowser_, &QCheckBox::toggled, this, [this](bool on) { sources_.viewInBrowser = on; });
    connect(previous_, &QPushButton::clicked, this, [this] { showStep(step() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showStep(step() + 1); });
    connect(go, &QPushButton::clicked, this, &THtmlRepDlg::go);
    connect(close, &QPushButton::clicked, this, &THtmlRepDlg::accept);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::HtmlReport); });

    fitTexts();
    for (QLineEdit *line : findChildren<QLineEdit *>())
        platform::showStartWhenLeft(*line);
    fitLargestPage();
    present();
    showStep(GeneralSettings);
}

void THtmlRepDlg::fitTexts()
{
    // Field names and the display names they start as, whole in the default font.
    const int listWidth = allFields_->sizeHintForColumn(0) + 2 * allFields_->frameWidth()
                        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, allFields_);
    allFields_->setMinimumWidth(listWidth);
    selected_->setMinimumWidth(listWidth);
    int nameWidth = 0;
    for (const QString &name : sources_.fieldNames)
        nameWidth = std::max(nameWidth, platform::widthToShow(*displayName_, name));
    displayName_->setMinimumWidth(nameWidth);
}

void THtmlRepDlg::fitLargestPage()
{
    // Sized for every page with everything it can show (a chosen numeric field, three
    // levels, both step buttons), so neither stepping nor a choice resizes the window.
    const std::vector<QWidget *> shownAtTimes{previous_, next_, fieldAttributes_, numericAttributes_,
                                              tableBackgroundRow_, levelBoxes_[1], levelBoxes_[2]};
    std::vector<bool> hidden;
    for (QWidget *widget : shownAtTimes) {
        hidden.push_back(widget->isHidden());
        widget->setVisible(true);
    }
    // The least size any page needs is the window's minimum, so a small screen still
    // holds it; it opens at the size the largest page asks for.
    const QSize least = minimumSizeHint();
    const QSize largest = sizeHint().expandedTo(least);
    for (std::size_t index = 0; index < shownAtTimes.size(); ++index)
        shownAtTimes[index]->setHidden(hidden[index]);
    setMinimumSize(least);
    resize(largest);
}

THtmlRepDlg::~THtmlRepDlg() = default;

void THtmlRepDlg::run()
{
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
}

void THtmlRepDlg::setMainPageChooser(std::function<std::optional<QString>(const QString &)> chooser)
{
    chooseMainPage_ = std::move(chooser);
}

void THtmlRepDlg::setAttributesRunner(std::function<int(THtmlAttributesDlg &)> runner)
{
    runAttributes_ = std::move(runner);
}

void THtmlRepDlg::showStep(int page)
{
    page = std::clamp(page, int(GeneralSettings), int(Hyperlinks));
    pages_->setCurrentIndex(page);
    previous_->setVisible(page > GeneralSettings);
    next_->setVisible(page < Hyperlinks);
}

int THtmlRepDlg::step() const
{
    return pages_->currentIndex();
}

QWidget *THtmlRepDlg::makeGeneralPage()
{
    auto *page = new QGroupBox(QStringLiteral("General Settings"));
    auto *form = new QFormLayout(page);
    Binder bind{definition_, presenters_, [this](const Change &change) { edit(change); }};

    folder_ = new QLineEdit;
    bind.text(folder_, [](HtmlReportDefinition &d) -> QString & { return d.reportFolder; });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    auto *browse = button(QStringLiteral("..."), folderRow);
    browse->setFixedWidth(28);
    deleteFiles_ = button(QStringLiteral("&Delete"), folderRow);
    deleteFiles_->setToolTip(QStringLiteral("Delete all files in this directory"));
    form->addRow(namingLabel(QStringLiteral("Generate HTML Report in this directory:"), folder_));
    form->addRow(folderRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select Directory"),
                                                                 definition_.reportFolder);
        if (!folder.isEmpty())
            folder_->setText(QDir::toNativeSeparators(folder));
    });
    connect(deleteFiles_, &QPushButton::clicked, this, &THtmlRepDlg::deleteFiles);

    auto *format = new QComboBox;
    format->addItems({QStringLiteral("GIF"), QStringLiteral("JPEG")});
    bind.choice(format, [](HtmlReportDefinition &d) -> ImageFormat & { return d.imageFormat; });
    form->addRow(QStringLiteral("Images Format:"), format);

    auto *generate = new QRadioButton(QStringLiteral("Generate Image Files"));
    auto *dontGenerate = new QRadioButton(QStringLiteral("Do Not Generate Image Files"));
    bind.check(generate, [](HtmlReportDefinition &d) -> bool & { return d.generateImageFiles; });
    bind.check(dontGenerate, [](HtmlReportDefinition &d) -> bool & { return d.generateImageFiles; }, true);
    auto *files = new QVBoxLayout;
    files->addWidget(generate);
    files->addWidget(dontGenerate);
    form->addRow(QStringLiteral("Image Files:"), files);

    auto *letter = new QLineEdit;
    bind.letter(letter, [](HtmlReportDefinition &d) -> quint8 & { return d.imageLetter; });
    form->addRow(QStringLiteral("Start Image Names With (a..z):"), letter);
    return page;
}

QWidget *THtmlRepDlg::makeDataPage()
{
    auto *page = new QGroupBox(QStringLiteral("Data"));
    auto *columns = new QHBoxLayout(page);
    Binder bind{definition_, presenters_, [this](const Change &change) { edit(change); }};

    auto *left = new QVBoxLayout;
    allFields_ = new QListWidget;
    left->addWidget(namingLabel(QStringLiteral("All Data Fields:"), allFields_));
    allFields_->addItems(sources_.fieldNames);
    if (allFields_->count() > 0)
        allFields_->setCurrentRow(0);
    left->addWidget(allFields_);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    include_ = button(QStringLiteral("Include"), moves);
    includeAll_ = button(QStringLiteral("Include All"), moves);
    exclude_ = button(QStringLiteral("Exclude"), moves);
    excludeAll_ = button(QStringLiteral("Exclude All"), moves);
    moveUp_ = button(QStringLiteral("Move Up"), moves);
    moveDown_ = button(QStringLiteral("Move Down"), moves);
    moves->addStretch();
    auto *middle = new QVBoxLayout;
    selected_ = new QListWidget;
    middle->addWidget(namingLabel(QStringLiteral("Selected Fields:"), selected_));
    middle->addWidget(selected_);
    auto *grouping = new QFormLayout;
    groupBy1_ = new QComboBox;
    groupBy2_ = new QComboBox;
    groupBy1_->addItems(groupChoices_->names());
    groupBy2_->addItems(groupChoices_->names());
    grouping->addRow(QStringLiteral("Group By (1st Level):"), groupBy1_);
    grouping->addRow(QStringLiteral("Group By (2nd Level):"), groupBy2_);
    middle->addLayout(grouping);

    connect(include_, &QPushButton::clicked, this, [this] {
        int row = allFields_->currentRow();
        edit([&](HtmlReportDefinition &d) { row = includeField(d.fields, sources_.fieldNames, row); });
        allFields_->setCurrentRow(row);
    });
    connect(includeAll_, &QPushButton::clicked, this,
            [this] { edit([this](HtmlReportDefinition &d) { includeAllFields(d.fields, sources_.fieldNames); }); });
    connect(exclude_, &QPushButton::clicked, this, [this] {
        edit([this](HtmlReportDefinition &d) { d.fields.remove(chosenField_); });
    });
    connect(excludeAll_, &QPushButton::clicked, this, [this] { edit([](HtmlReportDefinition &d) { d.fields.clear(); }); });
    connect(moveUp_, &QPushButton::clicked, this,
            [this] { edit([this](HtmlReportDefinition &d) { chosenField_ = d.fields.moveUp(chosenField_); }); });
    connect(moveDown_, &QPushButton::clicked, this,
            [this] { edit([this](HtmlReportDefinition &d) { chosenField_ = d.fields.moveDown(chosenField_); }); });
    connect(selected_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (presenting_)
            return;
        chosenField_ = row;
        present();
    });
    connect(groupBy1_, &QComboBox::activated, this,
            [this](int position) { edit([position](HtmlReportDefinition &d) { chooseFirstGroup(d, position); }); });
    connect(groupBy2_, &QComboBox::activated, this,
            [this](int position) { edit([position](HtmlReportDefinition &d) { chooseSecondGroup(d, position); }); });
    presenters_.push_back([this] {
        selected_->clear();
        for (const FieldDefinition &field : definition_.fields)
            selected_->addItem(field.fieldName);
        chosenField_ = std::min(chosenField_, definition_.fields.count() - 1);
        if (chosenField_ < 0 && definition_.fields.count() > 0)
            chosenField_ = 0;
        selected_->setCurrentRow(chosenField_);
        include_->setEnabled(allFields_->count() > 0);
        includeAll_->setEnabled(allFields_->count() > 0);
        const bool any = definition_.fields.count() > 0;
        for (QPushButton *needsFields : {exclude_, excludeAll_, moveUp_, moveDown_})
            needsFields->setEnabled(any);
        groupBy1_->setCurrentIndex(groupChoices_->at(definition_.groupBy1).column < 0 ? 0 : definition_.groupBy1);
        groupBy2_->setCurrentIndex(groupChoices_->at(definition_.groupBy2).column < 0 ? 0 : definition_.groupBy2);
        groupBy2_->setEnabled(groupBy1_->currentIndex() != 0);
    });

    auto *right = new QVBoxLayout;
    fieldAttributes_ = new QGroupBox(QStringLiteral("Field Attributes:"));
    auto *fieldForm = new QFormLayout(fieldAttributes_);
    displayName_ = new QLineEdit;
    width_ = new QSpinBox;
    width_->setRange(0, 10000);
    fieldForm->addRow(QStringLiteral("Name:"), displayName_);
    fieldForm->addRow(QStringLiteral("Width in Pixels (0 - Browser Decides):"), width_);
    numericAttributes_ = new QGroupBox(QStringLiteral("Numeric Field Attributes:"));
    auto *numericForm = new QFormLayout(numericAttributes_);
    decimals_ = new QSpinBox;
    decimals_->setRange(0, 15);
    total_ = new QCheckBox(QStringLiteral("Calculate Total"));
    numericForm->addRow(QStringLiteral("Digits After Decimal Point:"), decimals_);
    numericForm->addRow(total_);
    fieldForm->addRow(numericAttributes_);
    right->addWidget(fieldAttributes_);
    auto fieldEdit = [this](const std::function<void(FieldDefinition &)> &change) {
        if (presenting_ || !chosenField())
            return;
        change(*chosenField());
    };
    connect(displayName_, &QLineEdit::textEdited, this,
            [fieldEdit](const QString &name) { fieldEdit([&](FieldDefinition &f) { f.displayName = name; }); });
    connect(width_, &QSpinBox::valueChanged, this,
            [fieldEdit](int width) { fieldEdit([&](FieldDefinition &f) { f.width = width; }); });
    connect(decimals_, &QSpinBox::valueChanged, this,
            [fieldEdit](int decimals) { fieldEdit([&](FieldDefinition &f) { f.decimals = quint8(decimals); }); });
    connect(total_, &QCheckBox::toggled, this,
            [fieldEdit](bool on) { fieldEdit([&](FieldDefinition &f) { f.total = on; }); });

    individual_ = new QCheckBox(QStringLiteral("Use Individual Field Attributes"));
    bind.check(individual_, [](HtmlReportDefinition &d) -> bool & { return d.body.individualFieldLooks; });
    right->addWidget(individual_);
    auto *which = new QHBoxLayout;
    labelAttributes_ = new QRadioButton(QStringLiteral("Label Attributes"));
    dataAttributes_ = new QRadioButton(QStringLiteral("Data Attributes"));
    labelAttributes_->setChecked(true);
    which->addWidget(labelAttributes_);
    which->addWidget(dataAttributes_);
    right->addLayout(which);
    connect(dataAttributes_, &QRadioButton::toggled, this, [this] {
        if (!presenting_)
            present();
    });
    look_ = new LookEditor(LookCaptions::plain(true));
    right->addWidget(look_);
    tableBackgroundRow_ = new QWidget;
    auto *backgroundRow = new QFormLayout(tableBackgroundRow_);
    backgroundRow->setContentsMargins(0, 0, 0, 0);
    tableBackground_ = new ColourBox;
    backgroundRow->addRow(QStringLiteral("Table Background Color:"), tableBackground_);
    right->addWidget(tableBackgroundRow_);
    right->addStretch();
    connect(look_, &LookEditor::lookEdited, this, [this] {
        if (TextLook *look = editedLook())
            *look = look_->look();
    });
    connect(tableBackground_, &ColourBox::colourChosen, this, [this](ColourValue colour) {
        edit([&](HtmlReportDefinition &d) {
            if (ColourValue *background = editedBackground())
                *background = colour;
            if (dataAttributes_->isChecked())
                d.body.transparentTable = false;
        });
    });
    presenters_.push_back([this] { presentFieldAttributes(); });

    columns->addLayout(left, 2);
    columns->addLayout(moves);
    columns->addLayout(middle, 2);
    columns->addLayout(right, 3);
    return page;
}

FieldDefinition *THtmlRepDlg::chosenField()
{
    return chosenField_ >= 0 && chosenField_ < definition_.fields.count() ? &definition_.fields.at(chosenField_)
                                                                          : nullptr;
}

TextLook *THtmlRepDlg::editedLook()
{
    return editedMember<TextLook>({&RecordBodySettings::labelLook, &RecordBodySettings::dataLook},
                                  {&FieldDefinition::labelLook, &FieldDefinition::dataLook});
}

ColourValue *THtmlRepDlg::editedBackground()
{
    return editedMember<ColourValue>({&RecordBodySettings::labelBackground, &RecordBodySettings::dataBackground},
                                     {&FieldDefinition::labelBackground, &FieldDefinition::dataBackground});
}

template <typename Value>
Value *THtmlRepDlg::editedMember(std::pair<Value RecordBodySettings::*, Value RecordBodySettings::*> reportWide,
                                 std::pair<Value FieldDefinition::*, Value FieldDefinition::*> fieldOwn)
{
    const bool forData = dataAttributes_->isChecked();
    RecordBodySettings &body = definition_.body;
    if (!body.individualFieldLooks)
        return &(body.*(forData ? reportWide.second : reportWide.first));
    FieldDefinition *field = chosenField();
    return field ? &(field->*(forData ? fieldOwn.second : fieldOwn.first)) : nullptr;
}

void THtmlRepDlg::presentFieldAttributes()
{
    const FieldDefinition *field = chosenField();
    fieldAttributes_->setVisible(field != nullptr);
    if (field) {
        const int index = int(sources_.fieldNames.indexOf(field->fieldName));
        numericAttributes_->setVisible(fieldKind(sources_.table.fields(), index) == ValueKind::Number);
        if (displayName_->text() != field->displayName)
            displayName_->setText(field->displayName);
        width_->setValue(field->width);
        decimals_->setValue(field->decimals);
        total_->setChecked(field->total);
    }
    const TextLook *look = editedLook();
    look_->setEnabled(look != nullptr);
    look_->showLook(look ? *look : TextLook());
    tableBackgroundRow_->setVisible(definition_.body.format == BodyFormat::Tabular);
    const ColourValue *background = editedBackground();
    tableBackground_->setEnabled(background != nullptr);
    tableBackground_->setColour(background ? *background : kSilver);
}

QWidget *THtmlRepDlg::makeReportElementsPage()
{
    auto *page = new QGroupBox(QStringLiteral("Report Elements"));
    auto *layout = new QVBoxLayout(page);
    levels_ = new QComboBox;
    levels_->addItems({QStringLiteral("1- Level"), QStringLiteral("2- Level"), QStringLiteral("3- Level")});
    auto *typeForm = new QFormLayout;
    typeForm->addRow(QStringLiteral("Report Type:"), levels_);
    layout->addLayout(typeForm);
    connect(levels_, &QComboBox::activated, this, [this](int levels) {
        edit([&](HtmlReportDefinition &d) { (void)chooseLevels(d, ReportLevels(levels), prompt_); });
    });
    presenters_.push_back([this] {
        levels_->setCurrentIndex(int(definition_.levels));
        levelBoxes_[1]->setVisible(definition_.levels != ReportLevels::One);
        levelBoxes_[2]->setVisible(definition_.levels == ReportLevels::Three);
    });
    auto *levels = new QHBoxLayout;
    for (int level = 0; level < 3; ++level)
        levels->addWidget(makeLevelBox(level), 1, Qt::AlignTop);
    layout->addLayout(levels);
    layout->addStretch();
    return page;
}

QWidget *THtmlRepDlg::makeLevelBox(int level)
{
    static const char *const titles[] = {"Main Page:", "2nd Level Pages:", "3rd Level Pages:"};
    auto *box = new QGroupBox(QString::fromLatin1(titles[level]));
    levelBoxes_[level] = box;
    auto *grid = new QGridLayout(box);
    Binder bind{definition_, presenters_, [this](const Change &change) { edit(change); }};
    grid->addWidget(new QLabel(QStringLiteral("Include")), 0, 0);
    for (int index = 0; index < 4; ++index) {
        const PagePart part = PagePart(index);
        auto *include = new QCheckBox(QString::fromLatin1(kPartCaptions[index]));
        auto *define = new QPushButton(QStringLiteral("Define"));
        includeBoxes_[level][index] = include;
        defineButtons_[level][index] = define;
        grid->addWidget(include, index + 1, 0);
        grid->addWidget(define, index + 1, 1);
        bind.check(include, [level, part](HtmlReportDefinition &d) -> bool & {
            return includeFlag(d.page(level).include, part);
        });
        presenters_.push_back([include, define] { define->setEnabled(include->isChecked()); });
        connect(define, &QPushButton::clicked, this, [this, level, part] { defineAttributes(level, part); });
    }
    auto *templatePage = new QLineEdit;
    bind.text(templatePage, [level](HtmlReportDefinition &d) -> QString & { return d.page(level).templatePage; });
    auto *select = new QPushButton(QStringLiteral("Select"));
    connect(select, &QPushButton::clicked, this, [this, templatePage] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select"), templatePage->text(),
                                                          QStringLiteral("HTML Files (*.htm *.html)"));
        if (!file.isEmpty())
            templatePage->setText(file);
    });
    grid->addWidget(namingLabel(QStringLiteral("Insert into this HTML Page:"), templatePage), 5, 0, 1, 2);
    grid->addWidget(templatePage, 6, 0);
    grid->addWidget(select, 6, 1);
    if (level > 0) {
        auto *letter = new QLineEdit;
        if (level == 1)
            bind.letter(letter, [](HtmlReportDefinition &d) -> quint8 & { return d.secondLevelLetter; });
        else
            bind.letter(letter, [](HtmlReportDefinition &d) -> quint8 & { return d.thirdLevelLetter; });
        grid->addWidget(namingLabel(QStringLiteral("Start File Names With (a..z):"), letter), 7, 0);
        grid->addWidget(letter, 7, 1);
    }
    return box;
}

QPushButton *THtmlRepDlg::defineButton(int level, PagePart part) const
{
    return defineButtons_[level][int(part)];
}

QCheckBox *THtmlRepDlg::includeBox(int level, PagePart part) const
{
    return includeBoxes_[level][int(part)];
}

QWidget *THtmlRepDlg::makeHyperlinksPage()
{
    auto *page = new QGroupBox(QStringLiteral("Hyperlinks"));
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    linkField_ = new QComboBox;
    linkField_->addItems(linkFieldChoices(sources_.table.fields(), sources_.fieldNames));
    linkTarget_ = new QComboBox;
    linkTarget_->addItems(linkTargetChoices(sources_.table.fields(), sources_.fieldNames));
    form->addRow(QStringLiteral("Use As a URL Link:"), linkField_);
    form->addRow(QStringLiteral("Target for URL Link:"), linkTarget_);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    addLink_ = button(QStringLiteral("Add"), buttons);
    deleteLink_ = button(QStringLiteral("Delete"), buttons);
    buttons->addStretch();
    layout->addLayout(buttons);
    pairs_ = new QTreeWidget;
    pairs_->setAccessibleName(QStringLiteral("URL Links"));
    pairs_->setHeaderLabels({QStringLiteral("URL Link"), QStringLiteral("Target")});
    pairs_->setRootIsDecorated(false);
    // A field name is shown whole however long the names of the database are.
    pairs_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(pairs_, 1);

    connect(addLink_, &QPushButton::clicked, this, [this] {
        const LinkPair pair{linkField_->currentText(), linkTarget_->currentText()};
        edit([&](HtmlReportDefinition &d) { (void)addLinkPair(d.links, pair, prompt_); });
    });
    connect(deleteLink_, &QPushButton::clicked, this, [this] {
        const int row = pairs_->indexOfTopLevelItem(pairs_->currentItem());
        if (row < 0 || !prompt_.confirm(QString::fromLatin1(kDeleteLinkPairMessage)))
            return;
        edit([row](HtmlReportDefinition &d) { d.links.erase(d.links.begin() + row); });
    });
    presenters_.push_back([this] {
        pairs_->clear();
        for (const LinkPair &pair : definition_.links)
            pairs_->addTopLevelItem(new QTreeWidgetItem(QStringList{pair.field, pair.target}));
        if (pairs_->topLevelItemCount() > 0)
            pairs_->setCurrentItem(pairs_->topLevelItem(0));
        deleteLink_->setEnabled(!definition_.links.empty());
    });
    return page;
}

void THtmlRepDlg::edit(const Change &change)
{
    if (presenting_)
        return;
    change(definition_);
    present();
}

void THtmlRepDlg::present()
{
    presenting_ = true;
    for (const auto &presenter : presenters_)
        presenter();
    presenting_ = false;
}

void THtmlRepDlg::deleteFiles()
{
    (void)emptyReportFolder({definition_.reportFolder, sources_.protectedFolders, sources_.homeFolder}, prompt_);
}

void THtmlRepDlg::clearSettings()
{
    if (!prompt_.confirm(QString::fromLatin1(kClearSettingsMessage)))
        return;
    edit([this](HtmlReportDefinition &d) {
        d = HtmlReportDefinition();
        d.useDefaultFolderIfEmpty(sources_.settingsFolder);
    });
}

void THtmlRepDlg::loadTemplate()
{
    THtmlDlg window(THtmlDlg::Mode::Load, sources_.settingsFolder, definition_, prompt_, this);
    if (window.exec() != QDialog::Accepted)
        return;
    edit([this](HtmlReportDefinition &d) { d.dropVanishedFields(sources_.fieldNames); });
    showStep(GeneralSettings);
}

void THtmlRepDlg::saveTemplate()
{
    THtmlDlg window(THtmlDlg::Mode::Save, sources_.settingsFolder, definition_, prompt_, this);
    window.exec();
}

void THtmlRepDlg::defineAttributes(int level, PagePart part)
{
    THtmlAttributesDlg dialog({definition_, level, part, sources_.settingsFolder}, prompt_, this);
    hide();
    const bool accepted = runAttributes_(dialog) == QDialog::Accepted;
    show();
    if (!accepted)
        return;
    edit([&](HtmlReportDefinition &d) {
        d = dialog.definition();
        d.page(level) = dialog.page();
    });
}

platform::ProgressWindow &THtmlRepDlg::progressWindow()
{
    if (!progress_)
        progress_ = std::make_unique<platform::ProgressWindow>(this);
    return *progress_;
}

void THtmlRepDlg::go()
{
    const HtmlReportJob job{
        .definition = definition_,
        .table = sources_.table,
        .fieldNames = sources_.fieldNames,
        .dateFormatOf = sources_.dateFormatOf,
        .locale = QLocale::system(),
        .palette = palette(),
        .chooseMainPage = chooseMainPage_,
        .liftRange = sources_.liftRange,
        .restoreRange = sources_.restoreRange,
        .processEvents = [] { QCoreApplication::processEvents(); },
    };
    HtmlReportResult result;
    {
        WaitWindow wait(*this, progressWindow());
        result = generateHtmlReport(job, prompt_, wait);
    }
    if (!result.generated || !sources_.viewInBrowser)
        return;
    QTimer::singleShot(kBrowserDelayMs, qApp, [page = result.mainPage, open = sources_.openUrl, &prompt = prompt_] {
        (void)web::BrowserHandOff(prompt, open).openLocalFile(page);
    });
}

void THtmlRepDlg::done(int result)
{
    if (!definition_.saveCurrent(sources_.settingsFolder))
        prompt_.inform(QString::fromLatin1(kSettingsNotWrittenMessage)
                           .arg(QDir(sources_.settingsFolder).filePath(QString::fromLatin1(kCurrentHtmlFile))),
                       MessageKind::Error);
    QDialog::done(result);
}

} // namespace numora::html
