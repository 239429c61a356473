#pragma once
// The filter windows' one-line edit ("TFilterEdit"): it takes only the characters of its
// ValidChars set (see search::AllowedCharacters), beeps at a key outside the set, and
// never takes Enter for itself, so Enter reaches the window's default button. Pasted or
// set text keeps only the allowed characters. Alignment is QLineEdit's own.

#include "search/valid_chars.h"

#include <QLineEdit>

namespace numora::editors {

class TFilterEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString ValidChars READ validChars WRITE setValidChars)
public:
    explicit TFilterEdit(QWidget *parent = nullptr);

    QString validChars() const { return validChars_; }
    // A literal that does not read keeps the old set; a set that limits the characters
    // takes every other character out of the text at once.
    void setValidChars(const QString &literal);
    const search::AllowedCharacters &allowed() const { return allowed_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString validChars_ = QStringLiteral("[]");
    search::AllowedCharacters allowed_;
};

} // namespace numora::editors
