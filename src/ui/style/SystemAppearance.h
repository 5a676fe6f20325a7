#pragma once

#include "ui/style/Theme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QPalette>

#include <optional>

class QVariant;

namespace vantrel {

// Learns the desktop's colour scheme and reports it to Theme: the freedesktop appearance portal
// ("org.freedesktop.appearance" / "color-scheme", read once and then followed through its change
// signal), or, when no portal answers with a preference, the lightness of the desktop's own palette.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    // `desktopPalette` is the palette the platform gave the application, taken before Theme replaced it.
    SystemAppearance(QPalette desktopPalette, QDBusConnection bus, QObject* parent = nullptr);

    // The portal's "color-scheme" value: 1 prefers dark, 2 prefers light; 0 (no preference) gives no answer.
    // A value outside the portal's range counts as light.
    static std::optional<Appearance> fromColorScheme(std::uint32_t value);
    // Dark exactly when the window colour is darker than mid-grey.
    static Appearance fromPalette(const QPalette& palette);
    // The value of a portal reply or change signal, unwrapped from as many variant layers as it came in.
    static std::optional<std::uint32_t> colorSchemeValue(const QVariant& reply);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void readPortal();
    void apply(std::optional<std::uint32_t> colorScheme);

    QPalette desktopPalette_;
    QDBusConnection bus_;
};

} // namespace vantrel
