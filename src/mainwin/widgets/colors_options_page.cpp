#include "mainwin/widgets/colors_options_page.h"

#include <map>

// An empty page until the colour grid is built: it only remembers the scheme it found, so
// the Options window can already tell a change and put it back.

namespace numora::mainwin {

namespace {

struct FoundScheme {
    settings::ColourScheme *scheme;
    settings::SchemeIndexes indexes;
};

std::map<const ColorsOptionsPage *, FoundScheme> &foundSchemes()
{
    static std::map<const ColorsOptionsPage *, FoundScheme> found;
    return found;
}

} // namespace

ColorsOptionsPage::ColorsOptionsPage(settings::ColourScheme &scheme, const QString &, Prompt &, QWidget *parent)
    : QWidget(parent)
{
    foundSchemes()[this] = {&scheme, scheme.indexes()};
}

ColorsOptionsPage::~ColorsOptionsPage() { foundSchemes().erase(this); }

bool ColorsOptionsPage::changed() const
{
    const FoundScheme &found = foundSchemes().at(this);
    return found.scheme->indexes() != found.indexes;
}

void ColorsOptionsPage::restore()
{
    const FoundScheme &found = foundSchemes().at(this);
    found.scheme->setIndexes(found.indexes);
}

} // namespace numora::mainwin
