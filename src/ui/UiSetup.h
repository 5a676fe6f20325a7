#pragma once

class QApplication;

namespace vantrel {

enum class AppearanceSource {
    desktop, // follow the desktop's colour scheme (the application)
    fixed, // keep whatever Theme was forced to (tests, the gallery)
};

// Gives the application the look every view assumes: the Fusion style (which draws with the palette)
// with flat scroll bars, the interface font and the theme's palette, the keyboard's focus mark and
// Enter pressing buttons; with `desktop`, also starts following the desktop's colour scheme. Call once,
// right after the QApplication is created.
void installUiDefaults(QApplication& application, AppearanceSource source);

} // namespace vantrel
