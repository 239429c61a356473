#pragma once
// Text in the scripts collectors write coin names in, and what the installed fonts can
// draw of it, asked of each font alone (no fallback): a test knows whether the machine
// can print a script at all before it expects the script on paper.

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QString>

namespace numora::test {

// One word of each script. pdftotext gives some CJK characters back as radicals that
// share their glyph and that no normalisation maps back; these words have none of them.
struct ScriptWord {
    const char *script;
    QFontDatabase::WritingSystem writingSystem;
    QString word;
};

inline const ScriptWord kScriptWords[] = {
    {"Latin", QFontDatabase::Latin, QStringLiteral("Morgan")},
    {"Greek", QFontDatabase::Greek, QStringLiteral("Δραχμή")},
    {"Cyrillic", QFontDatabase::Cyrillic, QStringLiteral("Рубль")},
    {"Arabic", QFontDatabase::Arabic, QStringLiteral("دينار")},
    {"Chinese", QFontDatabase::SimplifiedChinese, QStringLiteral("银币")},
    {"Japanese", QFontDatabase::Japanese, QStringLiteral("日本円")},
};

// Why the machine cannot print every script of kScriptWords; empty when it can.
inline QString missingScriptFont()
{
    for (const ScriptWord &word : kScriptWords) {
        if (QFontDatabase::families(word.writingSystem).isEmpty())
            return QStringLiteral("no font for %1 is installed: install fonts-noto-core and fonts-noto-cjk")
                .arg(QString::fromLatin1(word.script));
    }
    return {};
}

// The private-use character the tests print as one that no font has.
inline constexpr char32_t kUncoveredCharacter = 0xE000;

inline QString uncoveredCharacter() { return QString::fromUcs4(&kUncoveredCharacter, 1); }

// Why `character` cannot stand for one no font has on this machine (an installed font
// has a glyph for it); empty when it can.
inline QString uncoveredCharacterDrawn(char32_t character = kUncoveredCharacter)
{
    for (const QString &family : QFontDatabase::families()) {
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        if (QRawFont::fromFont(font).supportsCharacter(character))
            return QStringLiteral("the installed font \"%1\" draws U+%2, printed as a character no font has")
                .arg(family)
                .arg(quint32(character), 4, 16, QChar(u'0'));
    }
    return {};
}

} // namespace numora::test
