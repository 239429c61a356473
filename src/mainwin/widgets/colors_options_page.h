#pragma once
// The Options window's "Colors" page: the element list, the colour grid and the colour
// templates. It edits the run's scheme in place; the Options window decides when it
// closes whether the change is kept or put back.

#include "core/prompt.h"
#include "settings/colour_scheme.h"

#include <QWidget>

namespace numora::mainwin {

class ColorsOptionsPage : public QWidget {
    Q_OBJECT
public:
    ColorsOptionsPage(settings::ColourScheme &scheme, const QString &settingsFolder, Prompt &prompt,
                      QWidget *parent = nullptr);
    ~ColorsOptionsPage() override;

    // An index differs from the one the page found.
    bool changed() const;
    // Puts back the indexes the page found.
    void restore();
};

} // namespace numora::mainwin
