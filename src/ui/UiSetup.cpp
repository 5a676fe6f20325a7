/*
 * Installs the application-wide style, font, palette and input helpers, then optionally starts
 * following the desktop.
 */
#include "ui/UiSetup.h"

#include "ui/input/AccessibleNames.h"
#include "ui/input/ButtonKeys.h"
#include "ui/input/FocusMark.h"
#include "ui/style/FlatScrollBarStyle.h"
#include "ui/style/SystemAppearance.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace vantrel {

void installUiDefaults(QApplication& application, AppearanceSource source)
{
    // Read first, because once setPalette has run below this call would return the theme's
    // palette.
    const QPalette desktopPalette = QApplication::palette();
    // create returns null for a style it cannot make; the current style then stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new FlatScrollBarStyle(fusion));
    QApplication::setFont(TextStyles::applicationFont());
    QApplication::setPalette(Theme::palette(Theme::appearance()));
    FocusMark::install(application);
    AccessibleNames::install();
    ButtonKeys::install(application);
    if (source == AppearanceSource::desktop)
        new SystemAppearance(desktopPalette, QDBusConnection::sessionBus(), &application);
}

} // namespace vantrel
