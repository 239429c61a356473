#include "search/widgets/find_dialog.h"

#include "core/help_topics.h"
#include "mainwin/pass_guard.h"
#include "search/widgets/pass_hold.h"
#include "platform/help_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::search {

namespace {

constexpr int kMaxTextLength = 128;

} // namespace

TFindDlg::TFindDlg(FindContext context, std::vector<FieldChoice> choices,
                   FindSettings &settings, mainwin::PassGuard &guard, QWidget *parent)
    : QDialog(parent, Qt::Tool), settings_(settings), guard_(guard)
{
    setWindowTitle(QStringLiteral("Search"));
    setAttribute(Qt::WA_DeleteOnClose);
    context.processEvents = [this] { eventTurn(); };
    context.runningChanged = [this](bool running) { runningChanged(running); };
    engine_ = std::make_unique<FindEngine>(std::move(context), std::move(choices), settings_);

    fieldList_ = new QComboBox(this);
    fieldList_->setObjectName(QStringLiteral("ComboBox1"));
    fieldList_->setToolTip(QStringLiteral("Select Which Fields Should Be Searched"));
    for (const FieldChoice &choice : engine_->choices())
        fieldList_->addItem(choice.name);
    skipMemos_ = new QCheckBox(QStringLiteral("Don't Search Multiline Fields"), this);
    skipMemos_->setObjectName(QStringLiteral("CheckBox1"));
    skipMemos_->setToolTip(QStringLiteral("Search is Faster if Checked"));
    nonStop_ = new QCheckBox(QStringLiteral("Non-Stop Search Mode"), this);
    nonStop_->setObjectName(QStringLiteral("CheckBox2"));
    nonStop_->setToolTip(QStringLiteral("Search Through Entire Database In One Pass"));

    startFrom_ = new QGroupBox(QStringLiteral("Start From"), this);
    startFrom_->setObjectName(QStringLiteral("RadioGroup1"));
    startFrom_->setToolTip(QStringLiteral("Determines Search Direction"));
    fromBeginning_ = new QRadioButton(QStringLiteral("Beginning"), startFrom_);
    fromEnd_ = new QRadioButton(QStringLiteral("End"), startFrom_);
    auto *directions = new QHBoxLayout(startFrom_);
    directions->addWidget(fromBeginning_);
    directions->addWidget(fromEnd_);

    searchText_ = new QComboBox(this);
    searchText_->setObjectName(QStringLiteral("Edit1"));
    searchText_->setEditable(true);
    searchText_->setInsertPolicy(QComboBox::NoInsert); // the history is kept by the engine
    searchText_->lineEdit()->setMaxLength(kMaxTextLength);
    searchText_->setToolTip(QStringLiteral("Enter Text You Want To Search For"));
    searchText_->setMinimumContentsLength(24);

    place_ = new QFrame(this);
    QFrame *place = place_;
    place->setFrameShape(QFrame::StyledPanel);
    place->setFrameShadow(QFrame::Sunken);
    letter_ = new QLabel(place);
    letter_->setObjectName(QStringLiteral("Label5"));
    counter_ = new QLabel(place);
    counter_->setObjectName(QStringLiteral("Label4"));
    auto *placeLine = new QHBoxLayout(place);
    placeLine->setSpacing(0);
    placeLine->addWidget(new QLabel(QStringLiteral("Current Record:"), place));
    placeLine->addSpacing(4);
    placeLine->addWidget(letter_);
    placeLine->addSpacing(16);
    placeLine->addWidget(counter_);
    placeLine->addStretch();

    find_ = makeButton(QStringLiteral("&Find"), "BitBtn1", QStringLiteral("Start Search From Beginning or End of File"));
    find_->setDefault(true);
    next_ = makeButton(QStringLiteral("Find &Next"), "BitBtn2", QStringLiteral("Find Next Record"));
    previous_ = makeButton(QStringLiteral("Find &Previous"), "BitBtn3", QStringLiteral("Find Previous Record"));
    help_ = makeButton(QStringLiteral("Help"), "BitBtn5", QStringLiteral("Display Help Window"));
    stop_ = makeButton(QStringLiteral("&Stop"), "BitBtn4", QStringLiteral("Stop Searching"));
    close_ = makeButton(QStringLiteral("&Close"), "OKBtn", QStringLiteral("Close Search Window"));

    auto *choicesColumn = new QVBoxLayout;
    auto *fieldCaption = new QLabel(QStringLiteral("Search In:"), this);
    fieldCaption->setBuddy(fieldList_);
    choicesColumn->addWidget(fieldCaption);
    choicesColumn->addWidget(fieldList_);
    choicesColumn->addWidget(skipMemos_);
    choicesColumn->addWidget(nonStop_);
    choicesColumn->addWidget(startFrom_);
    auto *textCaption = new QLabel(QStringLiteral("Text To Find:"), this);
    textCaption->setBuddy(searchText_);
    choicesColumn->addWidget(textCaption);
    choicesColumn->addWidget(searchText_);
    choicesColumn->addWidget(place);
    choicesColumn->addStretch();
    auto *buttonColumn = new QVBoxLayout;
    for (QPushButton *button : {find_, next_, previous_, help_, stop_, close_})
        buttonColumn->addWidget(button);
    buttonColumn->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(choicesColumn, 1);
    layout->addLayout(buttonColumn);

    // What the last window of the run was left with.
    (settings_.startFromEnd ? fromEnd_ : fromBeginning_)->setChecked(true);
    fieldList_->setCurrentIndex(settings_.fieldEntry);
    showHistory();
    searchText_->setEditText(settings_.lastText);
    next_->setEnabled(false);
    previous_->setEnabled(false);
    stop_->setEnabled(false);
    fieldChosen(settings_.fieldEntry);

    connect(fieldList_, &QComboBox::currentIndexChanged, this, &TFindDlg::fieldChosen);
    connect(skipMemos_, &QCheckBox::clicked, this, [this](bool checked) { settings_.skipMemos = checked; });
    connect(nonStop_, &QCheckBox::toggled, this, &TFindDlg::nonStopToggled);
    connect(fromEnd_, &QRadioButton::toggled, this, [this](bool checked) { settings_.startFromEnd = checked; });
    connect(searchText_, &QComboBox::editTextChanged, this, [this] {
        engine_->backToIdle();
        afterButton();
    });
    connect(find_, &QPushButton::clicked, this, [this] { runButton([this] { engine_->find(searchText_->currentText()); }); });
    connect(next_, &QPushButton::clicked, this, [this] { runButton([this] { engine_->findNext(); }); });
    connect(previous_, &QPushButton::clicked, this, [this] { runButton([this] { engine_->findPrevious(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { engine_->requestStop(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        platform::showHelp(this, help::Find);
    });
    searchText_->setFocus(Qt::OtherFocusReason);
}

TFindDlg::~TFindDlg() = default;

QPushButton *TFindDlg::makeButton(const QString &caption, const char *name, const QString &hint)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// A close request that arrives while the button's walk runs waits for the walk.
void TFindDlg::runButton(const std::function<void()> &press)
{
    {
        const mainwin::PassGuard::Pass pass(guard_, [this] { engine_->requestStop(); });
        press();
    }
    afterButton();
}

void TFindDlg::sortOrderChanged()
{
    engine_->backToIdle();
    afterButton();
}

// The window system's turn during a walk: the counters move and Stop answers.
void TFindDlg::eventTurn()
{
    showCounters();
    QCoreApplication::processEvents();
}

// Only Stop and the place the walk has reached answer while a walk runs.
void TFindDlg::runningChanged(bool running)
{
    if (running)
        hold_ = std::make_unique<PassHold>(*this, QList<QWidget *>{stop_, place_});
    else
        hold_.reset();
    showCounters();
}

void TFindDlg::afterButton()
{
    next_->setEnabled(engine_->findNextEnabled());
    previous_->setEnabled(engine_->findPreviousEnabled());
    showCounters();
    showHistory();
}

void TFindDlg::showCounters()
{
    const QChar letter = engine_->currentLetter();
    letter_->setText(letter.isNull() ? QString() : QString(letter));
    const int counter = engine_->recordCounter();
    counter_->setText(counter < 0 ? QString() : QString::number(counter + 1));
}

// The list follows the history; the typed text stays as it is.
void TFindDlg::showHistory()
{
    const QSignalBlocker quiet(searchText_);
    const QString typed = searchText_->currentText();
    searchText_->clear();
    searchText_->addItems(settings_.history);
    searchText_->setEditText(typed);
}

// One chosen field is tested whatever its kind, so the memo switch means nothing then;
// "ALL FIELDS" gets back what the user last chose.
void TFindDlg::fieldChosen(int entry)
{
    settings_.fieldEntry = entry;
    const bool allFields = entry == 0;
    skipMemos_->setEnabled(allFields);
    skipMemos_->setChecked(allFields && settings_.skipMemos);
}

void TFindDlg::nonStopToggled(bool on)
{
    engine_->setNonStop(on);
    fromBeginning_->setChecked(true);
    startFrom_->setEnabled(!on);
    afterButton();
}

void TFindDlg::rememberOnClose()
{
    settings_.lastText = searchText_->currentText();
    engine_->hooks = {};
}

// Escape closes as the close box does, so a walk under way is stopped first.
void TFindDlg::reject() { close(); }

// A close during a walk stops the walk and closes afterwards: the walk still uses this
// window and the engine.
void TFindDlg::closeEvent(QCloseEvent *event)
{
    if (guard_.deferClose([window = QPointer<TFindDlg>(this)] {
            if (window)
                window->close();
        })) {
        event->ignore();
        return;
    }
    rememberOnClose();
    event->accept();
}

} // namespace numora::search
