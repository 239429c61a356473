#pragma once
// The key filter of the dialogs' number fields (widths, margins, page and label sizes,
// counts): a typed character the rule refuses beeps and is dropped, as the user would
// hear. Keys that type nothing (arrows, Delete), shortcuts (Ctrl+A, Ctrl+V ...) and the
// dialog's own keys (Enter, Escape) pass; backspace and tab reach the rule as '\b' and '\t'.

#include <QChar>
#include <QObject>

#include <functional>

class QLineEdit;

namespace numora::reports {

class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(std::function<bool(QChar typed)> accepts, QObject *parent);

    // Filters `edit`'s keys by `accepts`, for as long as the edit lives.
    static void install(QLineEdit *edit, std::function<bool(QChar typed)> accepts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QChar)> accepts_;
};

} // namespace numora::reports
