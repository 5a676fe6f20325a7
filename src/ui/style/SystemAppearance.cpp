/*
 * Tells the theme whether the desktop is light or dark. The desktop portal's colour scheme over
 * D-Bus comes first, and the lightness of the desktop's palette stands in while there is no usable
 * answer. The constructor, the reply to the first read and later change signals all go through
 * apply(), which alone sets the theme.
 */
#include "ui/style/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vantrel {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

SystemAppearance::SystemAppearance(QPalette desktopPalette, QDBusConnection bus, QObject* parent)
    : QObject(parent), desktopPalette_(std::move(desktopPalette)), bus_(std::move(bus))
{
    // The portal answers later, through the event loop; until then the palette decides.
    apply(std::nullopt);
    readPortal();
}

std::optional<Appearance> SystemAppearance::fromColorScheme(std::uint32_t value)
{
    // 0 states no preference and leaves the choice to the palette; any value but 0 and 1 counts as
    // light.
    switch (value) {
    case 0:
        return std::nullopt;
    case 1:
        return Appearance::dark;
    default:
        return Appearance::light;
    }
}

Appearance SystemAppearance::fromPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255; a window colour of grey 43 is dark, one of 240 light.
    return palette.color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

std::optional<std::uint32_t> SystemAppearance::colorSchemeValue(const QVariant& reply)
{
    QVariant value = reply;
    // Read() wraps the value in a second variant; ReadOne() and the change signal do not.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
        return value.toUInt();
    default:
        // Another type, such as a string, counts as no answer.
        return std::nullopt;
    }
}

void SystemAppearance::readPortal()
{
    // Without a bus the palette's choice stays.
    if (!bus_.isConnected())
        return;
    // QtDBus finds the slot's parameter types by name; QDBusVariant's name is only known once registered.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the read is sent, so a change in between is not missed.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        // A failed read, for instance with no portal running, leaves the current appearance alone.
        if (!reply.isError())
            apply(colorSchemeValue(reply.value()));
        call->deleteLater();
    });
}

void SystemAppearance::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The signal reports other settings too.
    if (group == appearanceGroup && key == colorSchemeKey)
        apply(colorSchemeValue(value.variant()));
}

void SystemAppearance::apply(std::optional<std::uint32_t> colorScheme)
{
    const std::optional<Appearance> preferred = colorScheme ? fromColorScheme(*colorScheme) : std::nullopt;
    // Both a missing value and a stated 0 end at the palette.
    Theme::setSystemAppearance(preferred.value_or(fromPalette(desktopPalette_)));
}

} // namespace vantrel
