#include "editors/widgets/filter_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

namespace numora::editors {

namespace {

// Pasting, dropping and setText() never bring a character the set refuses; typed keys
// have been judged (and beeped at) before they get here.
class AllowedCharactersValidator : public QValidator {
public:
    explicit AllowedCharactersValidator(const TFilterEdit &edit) : QValidator(nullptr), edit_(edit) {}

    State validate(QString &input, int &position) const override
    {
        const QString kept = edit_.allowed().keepAllowed(input);
        if (kept.size() != input.size()) {
            position = int(edit_.allowed().keepAllowed(input.left(position)).size());
            input = kept;
        }
        return Acceptable;
    }

private:
    const TFilterEdit &edit_;
};

// A key that types a character; shortcuts (Ctrl+V, Ctrl+C ...) and moves pass to the
// line edit unjudged.
bool typesCharacter(const QKeyEvent &event)
{
    if (event.text().isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    return event.text().front().isPrint();
}

} // namespace

TFilterEdit::TFilterEdit(QWidget *parent) : QLineEdit(parent)
{
    resize(120, 22);
    auto *validator = new AllowedCharactersValidator(*this);
    validator->setParent(this);
    setValidator(validator);
}

void TFilterEdit::setValidChars(const QString &literal)
{
    const std::optional<search::AllowedCharacters> parsed = search::AllowedCharacters::parse(literal);
    if (!parsed)
        return;
    validChars_ = literal;
    allowed_ = *parsed;
    const QString kept = allowed_.keepAllowed(text());
    if (kept != text())
        setText(kept);
}

void TFilterEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore(); // the window's default button takes it
        return;
    }
    if (typesCharacter(*event)) {
        using Verdict = search::AllowedCharacters::KeyVerdict;
        switch (allowed_.verdictForKey(event->text().front())) {
        case Verdict::Accept: break;
        case Verdict::SwallowWithBeep: QApplication::beep(); [[fallthrough]];
        case Verdict::Swallow: event->accept(); return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace numora::editors
