#include "ui/UiSetup.h"

#include "ui/AccessibleNames.h"
#include "ui/ButtonKeys.h"
#include "ui/FlatScrollBarStyle.h"
#include "ui/FocusMark.h"
#include "ui/SystemAppearance.h"
#include "ui/TextStyles.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace vantrel {

void installUiDefaults(QApplication& application, AppearanceSource source)
{
    const QPalette desktopPalette = QApplication::palette();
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
