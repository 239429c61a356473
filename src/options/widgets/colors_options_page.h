#pragma once
// The Options window's "Colors" page: the element list, the colour grid and the colour
// templates. It edits the run's scheme in place; the Options window decides when it
// closes whether the change is kept or put back.

#include "core/prompt.h"
#include "settings/colour_editing.h"
#include "settings/colour_scheme.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace numora::options {

class TColorGrid;

class ColorsOptionsPage : public QWidget {
    Q_OBJECT
public:
    // A `readOnly` user's page changes the scheme for the run but no template of
    // `settingsFolder`.
    ColorsOptionsPage(settings::ColourScheme &scheme, const QString &settingsFolder, Prompt &prompt,
                      bool readOnly = false, QWidget *parent = nullptr);
    ~ColorsOptionsPage() override;

    // An index differs from the one the page found.
    bool changed() const;
    // Puts back the indexes the page found.
    void restore();

private:
    void saveAsTemplate();
    void loadTemplate();

    settings::ColourScheme &scheme_;
    settings::SchemeSnapshot found_;
    QString settingsFolder_;
    bool readOnly_;
    Prompt &prompt_;
    QListWidget *elements_;
    TColorGrid *grid_;
    QPushButton *save_;
    QPushButton *load_;
};

} // namespace numora::options
