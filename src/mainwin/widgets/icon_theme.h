#pragma once

namespace numora::mainwin {

// Icons come from the desktop's icon theme by their freedesktop names. Where that theme
// lacks them (a desktop without one, the offscreen platform) the Adwaita theme installed
// with the program stands in, so no button is left blank.
void useFallbackIconTheme();

} // namespace numora::mainwin
