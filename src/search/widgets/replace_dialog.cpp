#include "search/widgets/replace_dialog.h"

#include "search/widgets/pass_hold.h"

#include "core/help_topics.h"
#include "editors/widgets/date_edit.h"
#include "platform/help_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <initializer_list>

namespace numora::search {

namespace {

constexpr int kMemoLines = 6;

QGroupBox *radioGroup(const QString &title, const QString &objectName, const QStringList &items,
                      QButtonGroup *buttons, QWidget *window)
{
    auto *box = new QGroupBox(title, window);
    box->setObjectName(objectName);
    auto *layout = new QVBoxLayout(box);
    for (int item = 0; item < items.size(); ++item) {
        auto *button = new QRadioButton(items[item], box);
        buttons->addButton(button, item);
        layout->addWidget(button);
    }
    buttons->button(0)->setChecked(true);
    return box;
}

// Enter in an editor must not start a run nor close the window: no button is a default.
QPushButton *button(const QString &caption, const QString &hint, QWidget *window)
{
    auto *button = new QPushButton(caption, window);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// While a run runs, every control of the window but the kept ones is disabled and the
// hourglass shows; when the run ends each control gets back the state it had, which the
// window's rules (an empty editor, Stop) had given it.
TReplaceDlg::TReplaceDlg(ReplaceContext context, std::vector<FieldChoice> choices,
                         mainwin::PassGuard &guard, QWidget *parent)
    : QDialog(parent), engine_(withCounterTurn(context), std::move(choices)), guard_(guard)
{
    setWindowTitle(QStringLiteral("Replace"));
    // A tool window stays above the main window, its parent, and leaves it usable.
    setWindowFlags(Qt::Tool);
    buildControls();
    dateEdit1_->setPrompt(&context.prompt);

    const store::FieldList &fields = context.browse.fields();
    for (const FieldChoice &choice : engine_.choices())
        field_->addItem(choice.name, int(fields.at(size_t(choice.column)).type));

    engine_.runningChanged = [this](bool running) { runningChanged(running); };
    connect(field_, &QComboBox::currentIndexChanged, this, &TReplaceDlg::adapt);
    connect(modes_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            adapt();
    });
    connect(edit2_, &QLineEdit::textChanged, this, &TReplaceDlg::updateReplaceButton);
    connect(memo1_, &QPlainTextEdit::textChanged, this, &TReplaceDlg::updateReplaceButton);
    connect(dateEdit1_, &QLineEdit::textChanged, this, &TReplaceDlg::updateReplaceButton);
    connect(replace_, &QPushButton::clicked, this, &TReplaceDlg::startReplace);
    connect(stop_, &QPushButton::clicked, this, &TReplaceDlg::stop);
    // The window is sized before it is first shown: hidden editors must not count.
    adapt();
}

TReplaceDlg::~TReplaceDlg() = default;

ReplaceContext TReplaceDlg::withCounterTurn(ReplaceContext context)
{
    context.processEvents = [this] {
        showCounter();
        QCoreApplication::processEvents();
    };
    return context;
}

void TReplaceDlg::buildControls()
{
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("ComboBox1"));
    field_->setToolTip(QStringLiteral("Select Which Fields Should Be Replaced"));
    auto *fieldLabel = new QLabel(QStringLiteral("Field To Be Replaced:"), this);
    fieldLabel->setBuddy(field_);

    modes_ = new QButtonGroup(this);
    QGroupBox *modeBox = radioGroup(
        QStringLiteral("Replace Mode"), QStringLiteral("RadioGroup1"),
        {QStringLiteral("Replace Entire Field Contents"), QStringLiteral("Replace Substring Only"),
         QStringLiteral("Auto-Increment"), QStringLiteral("Auto-Decrement")},
        modes_, this);

    edit1Label_ = new QLabel(this);
    edit1Label_->setObjectName(QStringLiteral("Label2"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1Label_->setBuddy(edit1_);
    startNumber_ = new QRegularExpressionValidator(startNumberPattern(), this);

    valueLabel_ = new QLabel(QStringLiteral("Replace With:"), this);
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setFixedHeight(memo1_->fontMetrics().lineSpacing() * kMemoLines);
    dateEdit1_ = new editors::TDateEdit(this);
    dateEdit1_->setObjectName(QStringLiteral("DateEdit1"));
    dateEdit1_->setDateFormat(settings::DateFormat::MonthDayYear);
    dateEdit1_->hideFontAndColourItems();
    dateEdit1_->setHelpContext(help::Replace);
    // One of the three stands under the caption, by the field's kind.
    for (QWidget *value : std::initializer_list<QWidget *>{edit2_, memo1_, dateEdit1_})
        value->setAccessibleName(QStringLiteral("Replace With"));

    startFrom_ = new QButtonGroup(this);
    QGroupBox *startBox = radioGroup(
        QStringLiteral("Start Replacing From"), QStringLiteral("RadioGroup2"),
        {QStringLiteral("Current Record"), QStringLiteral("First Record")}, startFrom_, this);

    counterLabel_ = new QLabel(QStringLiteral("Current Record:"), this);
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("Label5"));

    replace_ = button(QStringLiteral("&Replace"), QStringLiteral("Start Replacing"), this);
    replace_->setObjectName(QStringLiteral("BitBtn1"));
    stop_ = button(QStringLiteral("&Stop"), QStringLiteral("Stop Replacing"), this);
    stop_->setObjectName(QStringLiteral("BitBtn2"));
    stop_->setEnabled(false);
    QPushButton *close =
        button(QStringLiteral("&Close"), QStringLiteral("Close Search Window"), this);
    close->setObjectName(QStringLiteral("OKBtn"));
    QPushButton *help = button(QStringLiteral("&Help"), {}, this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(help::Replace); });
    connect(dateEdit1_, &editors::TDateEdit::helpRequested, this, &TReplaceDlg::showHelp);

    auto *counterRow = new QHBoxLayout;
    counterRow->addWidget(counterLabel_);
    counterRow->addWidget(counter_, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {replace_, stop_, close, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    for (QWidget *control :
         std::initializer_list<QWidget *>{fieldLabel, field_, modeBox, edit1Label_, edit1_,
                                          valueLabel_, edit2_, memo1_, dateEdit1_, startBox})
        layout->addWidget(control);
    layout->addLayout(counterRow);
    layout->addLayout(buttons);
    // The window is as large as the controls it shows, growing and shrinking as the
    // value editor changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TReplaceDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    adapt();
}

// A close during a run stops it; the window goes once the run has ended, so the user
// sees it end. The close is carried out from the event loop, after the window may have
// gone with the main window.
void TReplaceDlg::closeEvent(QCloseEvent *event)
{
    const QPointer<TReplaceDlg> window(this);
    if (guard_.deferClose([window] {
            if (window)
                window->hide();
        })) {
        event->ignore();
        return;
    }
    event->accept();
}

void TReplaceDlg::reject() { close(); }

void TReplaceDlg::adapt()
{
    const auto type = store::FieldType(field_->currentData().toInt());
    shown_ = replaceControls(type, ReplaceMode(modes_->checkedId()));
    {
        const QSignalBlocker fallingBack(modes_);
        modes_->button(int(shown_.mode))->setChecked(true);
    }
    const bool edit1Shown = !shown_.edit1Caption.isEmpty();
    edit1Label_->setText(shown_.edit1Caption);
    edit1Label_->setVisible(edit1Shown);
    edit1_->setVisible(edit1Shown);
    const QString kept = edit1Text(shown_, edit1_->text());
    if (kept != edit1_->text())
        edit1_->setText(kept);
    edit1_->setValidator(shown_.digitsOnly ? startNumber_ : nullptr);

    valueLabel_->setVisible(shown_.editor != ValueEditor::None);
    edit2_->setVisible(shown_.editor == ValueEditor::Line);
    memo1_->setVisible(shown_.editor == ValueEditor::Lines);
    dateEdit1_->setVisible(shown_.editor == ValueEditor::Date);
    updateReplaceButton();
}

void TReplaceDlg::updateReplaceButton()
{
    replace_->setEnabled(canStartReplace(shown_.editor, shownEditorHoldsValue()));
}

bool TReplaceDlg::shownEditorHoldsValue() const
{
    switch (shown_.editor) {
    case ValueEditor::None:
        break;
    case ValueEditor::Line:
        return !edit2_->text().isEmpty();
    case ValueEditor::Lines:
        return !memo1_->toPlainText().isEmpty();
    case ValueEditor::Date:
        return !dateEdit1_->isEmpty() && dateEdit1_->isReadable();
    }
    return false;
}

ReplaceRequest TReplaceDlg::request() const
{
    ReplaceRequest request;
    request.fieldEntry = field_->currentIndex();
    request.mode = shown_.mode;
    request.substringOrStart = edit1_->text();
    request.replaceWith =
        shown_.editor == ValueEditor::Lines ? memo1_->toPlainText() : edit2_->text();
    request.date = dateEdit1_->date();
    request.fromFirstRecord = startFrom_->checkedId() == 1;
    return request;
}

void TReplaceDlg::startReplace()
{
    const ReplaceRequest wanted = request();
    stopAsked_ = false;
    const mainwin::PassGuard::Pass pass(guard_, [this] { stop(); });
    engine_.replace(wanted);
}

void TReplaceDlg::stop()
{
    stopAsked_ = true;
    engine_.requestStop();
}

void TReplaceDlg::runningChanged(bool running)
{
    if (running) {
        hold_ = std::make_unique<PassHold>(*this, QList<QWidget *>{stop_, counterLabel_, counter_});
        return;
    }
    hold_.reset();
    // A stopped run leaves its count standing, to show how far it went.
    if (stopAsked_)
        showCounter();
    else
        counter_->clear();
}

void TReplaceDlg::showCounter() { counter_->setText(QString::number(engine_.passed() + 1)); }

void TReplaceDlg::showHelp(int context)
{
    platform::showHelp(this, context);
}

} // namespace numora::search
