#include "exchange/widgets/exp_imp_dialog.h"

#include "exchange/header_line.h"
#include "exchange/widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <iterator>

namespace numora::exchange {

namespace {

QToolButton *speedButton(const QString &text, const QString &hint, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setToolTip(hint);
    button->setObjectName(name);
    button->setFixedWidth(36);
    return button;
}

// Three choices, the last with its edit beside it.
QGroupBox *choiceBox(const QString &title, const std::array<QRadioButton *, 3> &buttons, QLineEdit *edit)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QGridLayout(box);
    for (int row = 0; row < 3; ++row)
        layout->addWidget(buttons[size_t(row)], row, 0);
    layout->addWidget(edit, 2, 1);
    return box;
}

QLineEdit *oneCharacterEdit(const QString &hint)
{
    auto *edit = new QLineEdit;
    edit->setMaxLength(1);
    edit->setToolTip(hint);
    edit->setFixedWidth(28);
    return edit;
}

// The file's first lines: enough to see its separator and whether a header leads it.
constexpr int kPreviewLines = 5;

} // namespace

TExpImpDlg::TExpImpDlg(Direction direction, QList<ExchangeField> fields, const ImportFile &file,
                       QWidget *parent)
    : QDialog(parent), direction_(direction), fields_(std::move(fields)),
      source_(new QListWidget), included_(new QListWidget),
      include_(speedButton(QStringLiteral(">"), QStringLiteral("Click to include selected"),
                           QStringLiteral("IncludeBtn"))),
      exclude_(speedButton(QStringLiteral("<"), QStringLiteral("Click to exclude selected"),
                           QStringLiteral("ExcludeBtn"))),
      includeAll_(speedButton(QStringLiteral(">>"), QStringLiteral("Click to include all"),
                              QStringLiteral("IncAllBtn"))),
      excludeAll_(speedButton(QStringLiteral("<<"), QStringLiteral("Click to exclude all"),
                              QStringLiteral("ExAllBtn"))),
      moveUp_(speedButton(QStringLiteral("\u2191"), QStringLiteral("Move Up"), QStringLiteral("MoveUpBtn"))),
      moveDown_(speedButton(QStringLiteral("\u2193"), QStringLiteral("Move Down"),
                            QStringLiteral("MoveDownBtn"))),
      tabs_(new QRadioButton(QStringLiteral("&TABs"))), commas_(new QRadioButton(QStringLiteral("&Commas"))),
      otherSeparator_(new QRadioButton(QStringLiteral("Other:"))),
      separatorEdit_(oneCharacterEdit(QStringLiteral("Enter field separator"))),
      nothing_(new QRadioButton(QStringLiteral("&Nothing"))), quotes_(new QRadioButton(QStringLiteral("&Quotes"))),
      otherDelimiter_(new QRadioButton(QStringLiteral("Other:"))),
      delimiterEdit_(oneCharacterEdit(QStringLiteral("Enter field delimiter"))),
      encoding_(new QComboBox), option_(new QCheckBox), ok_(nullptr)
{
    const bool exporting = direction_ == Direction::Export;
    setWindowTitle(exporting ? QStringLiteral("Export Options") : QStringLiteral("Import Options"));
    setModal(true);

    source_->setObjectName(QStringLiteral("SrcList"));
    source_->setToolTip(QStringLiteral("List Of All Data Fields"));
    included_->setObjectName(QStringLiteral("DstList"));
    included_->setToolTip(QStringLiteral("Data Fields Selected For Export/Import"));
    for (const ExchangeField &field : fields_)
        source_->addItem(field.name);
    if (source_->count() > 0)
        source_->setCurrentRow(0);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("All Fields:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Fields Included:")), 0, 2);
    lists->addWidget(source_, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QToolButton *button : {include_, exclude_, includeAll_, excludeAll_})
        middle->addWidget(button);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    lists->addWidget(included_, 1, 2);
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(moveUp_);
    right->addWidget(moveDown_);
    right->addStretch();
    lists->addLayout(right, 1, 3);

    tabs_->setChecked(true);
    nothing_->setChecked(true);
    auto *choices = new QHBoxLayout;
    choices->addWidget(choiceBox(QStringLiteral("Fields Separated By:"), {tabs_, commas_, otherSeparator_},
                                 separatorEdit_));
    choices->addWidget(choiceBox(QStringLiteral("Fields Delimited By:"), {nothing_, quotes_, otherDelimiter_},
                                 delimiterEdit_));

    auto *encodingRow = new QHBoxLayout;
    auto *encodingLabel = new QLabel(QStringLiteral("&Encoding:"));
    encodingLabel->setBuddy(encoding_);
    if (exporting) {
        encoding_->addItems({QStringLiteral("UTF-8"), QStringLiteral("UTF-8 with BOM")});
        encoding_->setToolTip(QStringLiteral("Some spreadsheets need the BOM to recognise UTF-8"));
        option_->setText(QStringLiteral("Mark Memo Fields The Old Way (byte 3)"));
        option_->setToolTip(QStringLiteral("Only for older programs that expect it; spreadsheets show the marks as junk"));
    } else {
        encoding_->addItems({QStringLiteral("Automatic"), QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")});
        encoding_->setToolTip(QStringLiteral("Automatic reads UTF-8 files as UTF-8 and others as Windows-1252"));
        option_->setText(QStringLiteral("Add Imported Values To Lookup Lists"));
    }
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(encoding_);
    encodingRow->addStretch();

    QDialogButtonBox *buttons = okCancelHelp(*this);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(choices);
    layout->addLayout(encodingRow);
    layout->addWidget(option_);
    if (!exporting && !file.path.isEmpty())
        layout->addWidget(makeFileView(file));
    layout->addWidget(buttons);

    connect(include_, &QToolButton::clicked, this, &TExpImpDlg::includeSelected);
    connect(exclude_, &QToolButton::clicked, this, &TExpImpDlg::excludeSelected);
    connect(includeAll_, &QToolButton::clicked, this, &TExpImpDlg::includeAll);
    connect(excludeAll_, &QToolButton::clicked, this, &TExpImpDlg::excludeAll);
    connect(moveUp_, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(moveDown_, &QToolButton::clicked, this, [this] { moveSelected(1); });
    connect(source_, &QListWidget::itemDoubleClicked, this, &TExpImpDlg::includeSelected);
    connect(included_, &QListWidget::itemDoubleClicked, this, &TExpImpDlg::excludeSelected);

    // Typing in an "Other:" edit chooses its "Other:"; the fixed choices empty it.
    connect(separatorEdit_, &QLineEdit::textEdited, this, [this] {
        otherSeparator_->setChecked(true);
        updateControls();
    });
    connect(delimiterEdit_, &QLineEdit::textEdited, this, [this] {
        otherDelimiter_->setChecked(true);
        updateControls();
    });
    for (QRadioButton *fixed : {tabs_, commas_})
        connect(fixed, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                separatorEdit_->clear();
            updateControls();
        });
    for (QRadioButton *fixed : {nothing_, quotes_})
        connect(fixed, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                delimiterEdit_->clear();
            updateControls();
        });
    connect(otherSeparator_, &QRadioButton::toggled, this, &TExpImpDlg::updateControls);
    connect(encoding_, &QComboBox::currentIndexChanged, this, &TExpImpDlg::updateControls);
    connect(otherDelimiter_, &QRadioButton::toggled, this, &TExpImpDlg::updateControls);
    // The lists and their buttons in reading order, then the choices.
    QWidget *order[] = {source_, include_, exclude_, includeAll_, excludeAll_, included_, moveUp_, moveDown_,
                        tabs_, separatorEdit_, nothing_, delimiterEdit_, encoding_, option_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    if (header_) {
        setTabOrder(option_, preview_);
        setTabOrder(preview_, header_);
    }
    source_->setFocus();
    updateControls();
}

std::optional<TextLayout> TExpImpDlg::layout() const
{
    const SeparatorChoice separator = tabs_->isChecked()     ? SeparatorChoice::Tabs
                                      : commas_->isChecked() ? SeparatorChoice::Commas
                                                             : SeparatorChoice::Other;
    const DelimiterChoice delimiter = nothing_->isChecked()  ? DelimiterChoice::Nothing
                                      : quotes_->isChecked() ? DelimiterChoice::Quotes
                                                             : DelimiterChoice::Other;
    return chosenLayout(separator, separatorEdit_->text(), delimiter, delimiterEdit_->text());
}

ColumnList TExpImpDlg::columns() const
{
    ColumnList result;
    for (const ExchangeField &field : chosen_)
        result << field.column;
    return result;
}

QStringList TExpImpDlg::chosenNames() const
{
    QStringList result;
    for (const ExchangeField &field : chosen_)
        result << field.name;
    return result;
}

bool TExpImpDlg::byteOrderMark() const
{
    return direction_ == Direction::Export && encoding_->currentIndex() == 1;
}

bool TExpImpDlg::memoMarkers() const { return direction_ == Direction::Export && option_->isChecked(); }

ImportEncoding TExpImpDlg::encoding() const
{
    switch (encoding_->currentIndex()) {
    case 1: return ImportEncoding::Utf8;
    case 2: return ImportEncoding::Windows1252;
    default: return ImportEncoding::Automatic;
    }
}

bool TExpImpDlg::learnLookups() const { return direction_ == Direction::Import && option_->isChecked(); }

bool TExpImpDlg::firstLineIsHeader() const { return header_ && header_->isChecked(); }

QWidget *TExpImpDlg::makeFileView(const ImportFile &file)
{
    head_ = file.head;
    auto *box = new QGroupBox(QStringLiteral("File: %1").arg(QDir::toNativeSeparators(file.path)));
    preview_ = new QPlainTextEdit;
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setToolTip(QStringLiteral("The First Lines Of The File"));
    preview_->setFixedHeight(preview_->fontMetrics().lineSpacing() * (kPreviewLines + 1)
                             + 2 * preview_->frameWidth());
    header_ = new QCheckBox(QStringLiteral("First Line Holds Field Names (Not Imported)"));
    header_->setObjectName(QStringLiteral("HeaderBox"));
    connect(header_, &QCheckBox::clicked, this, [this] { headerChosen_ = true; });
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(preview_);
    layout->addWidget(header_);
    return box;
}

void TExpImpDlg::showFileStart()
{
    const ImportText text = importableText(head_, encoding());
    preview_->setPlainText(leadingLines(text, kPreviewLines).join(u'\n'));
    if (headerChosen_)
        return;
    QStringList names;
    for (const ExchangeField &field : fields_)
        names << field.name << field.columnName;
    const std::optional<TextLayout> chosen = layout();
    header_->setChecked(chosen && isHeaderLine(firstLineItems(text, *chosen), names));
}

void TExpImpDlg::includeSelected()
{
    const int row = source_->currentRow();
    if (row < 0 || row >= fields_.size())
        return;
    const ExchangeField &field = fields_[row];
    qsizetype at = -1;
    for (qsizetype i = 0; i < chosen_.size(); ++i)
        if (chosen_[i].column == field.column)
            at = i;
    if (at < 0) {
        chosen_ << field;
        included_->addItem(field.name);
        at = chosen_.size() - 1;
    }
    included_->setCurrentRow(int(at));
    if (row + 1 < source_->count())
        source_->setCurrentRow(row + 1);
    updateControls();
}

void TExpImpDlg::excludeSelected()
{
    const int row = included_->currentRow();
    if (row < 0 || row >= chosen_.size())
        return;
    chosen_.removeAt(row);
    delete included_->takeItem(row);
    if (included_->count() > 0)
        included_->setCurrentRow(std::min(row, included_->count() - 1));
    updateControls();
}

void TExpImpDlg::includeAll()
{
    chosen_ = fields_;
    included_->clear();
    for (const ExchangeField &field : chosen_)
        included_->addItem(field.name);
    if (included_->count() > 0)
        included_->setCurrentRow(0);
    updateControls();
}

void TExpImpDlg::excludeAll()
{
    chosen_.clear();
    included_->clear();
    updateControls();
}

void TExpImpDlg::moveSelected(int by)
{
    const int row = included_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= chosen_.size())
        return;
    chosen_.move(row, to);
    included_->insertItem(to, included_->takeItem(row));
    included_->setCurrentRow(to);
}

void TExpImpDlg::updateControls()
{
    const bool any = source_->count() > 0;
    const bool chosen = included_->count() > 0;
    include_->setEnabled(any);
    includeAll_->setEnabled(any);
    for (QToolButton *button : {exclude_, excludeAll_, moveUp_, moveDown_})
        button->setEnabled(chosen);
    ok_->setEnabled(chosen && layout().has_value());
    if (preview_)
        showFileStart();
}

} // namespace numora::exchange
