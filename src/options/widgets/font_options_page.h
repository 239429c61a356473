#pragma once
// The Options window's "Fonts" page: the fonts of the record buttons, the one-line and the
// multi-line edit fields, each shown by name, style and size and changed through the
// font dialog.

#include "settings/database_options.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace numora::options {

class FontOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit FontOptionsPage(const settings::DatabaseOptions &options, QWidget *parent = nullptr);

    void store(settings::DatabaseOptions &options) const;

    QComboBox *component() const { return component_; }
    QLabel *fontName() const { return name_; }
    QLabel *fontStyle() const { return style_; }
    QLabel *fontSize() const { return size_; }

    // "Change Font" for the chosen component.
    void changeFont();

    // Replaceable for tests: the font dialog.
    std::function<std::optional<QFont>(const QFont &)> chooseFont;

private:
    void showFont();

    std::array<settings::FontSetting, 3> fonts_;
    QComboBox *component_;
    QLabel *name_;
    QLabel *style_;
    QLabel *size_;
};

} // namespace numora::options
