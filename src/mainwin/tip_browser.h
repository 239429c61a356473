#pragma once
// The tips of hints.txt in the program folder and the Tips window's walk through them.
//
// hints.txt is plain text: the first line is the number of tips N; then each tip is a line
// "[k]" (k from 1 to N) followed by the tip's lines, up to the next line that begins with
// "[" or the end of the file. The file is read again at every change of tip, so a file the
// user edits while the window is open shows the edit.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace numora {
class Prompt;
}

namespace numora::mainwin {

inline constexpr char kHintsFile[] = "hints.txt";

// N from the file's lines: 0 when the first line is not a whole number from 0 up (a
// negative or overflowing one included, which would leave no tip to pick).
int tipCount(const QStringList &hintLines);

// The text of tip `number` (never beyond the last tip, `count`), its lines joined by line
// breaks; nothing when no line names it, or when there are no tips.
std::optional<QString> tipText(const QStringList &hintLines, int count, int number);

// Picks the first tip shown: a number from 1 to `count` (which is above 0).
using TipPicker = std::function<int(int count)>;
TipPicker randomTipPicker();

class TipBrowser {
public:
    // `prompt` must outlive the browser.
    TipBrowser(QString hintsPath, Prompt &prompt, TipPicker pickFirst = randomTipPicker());

    // Reads the number of tips and shows one picked at random (none when there are none).
    void open();
    void previous() { show(number_ - 1); }
    void next() { show(number_ + 1); }

    int number() const { return number_; }
    int count() const { return count_; }
    const QString &text() const { return text_; }
    bool hasPrevious() const { return number_ > 1; }
    bool hasNext() const { return number_ < count_; }

private:
    // Tip `number` becomes current; its text replaces the shown one when the file names
    // it, else the text stays as it was.
    void show(int number);
    // The file's lines; an error message and nothing when it cannot be read.
    std::optional<QStringList> readHints();

    QString path_;
    Prompt &prompt_;
    TipPicker pickFirst_;
    int count_ = 0;
    int number_ = 0;
    QString text_;
};

} // namespace numora::mainwin
