/*
 * Tests how the desktop's light or dark preference reaches the theme over D-Bus. A fake portal on
 * a private bus answers the initial read, and signals sent from the same connection stand for
 * later changes; the watcher under test listens on a second connection. Messages arrive
 * asynchronously, so the tests wait for the theme to change. The generated moc file included at
 * the end is needed because FakePortal is a QObject declared in a .cpp file.
 */
#include "ui/style/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include "support-qt/PrivateBus.h"
#include "support-qt/QtTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// The same name is repeated as a literal in FakePortal's Q_CLASSINFO, which cannot take this
// constant; the two must match.
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings part of the desktop portal, answering Read with the nested variant real portals send.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The value is 1, which stands for dark, so the first reply differs from the light state that
    // SetUp() leaves.
    uint scheme = 1;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // Requests for other keys are counted as well, so the test's wait for exactly one read
        // also notices surplus requests.
        ++reads;
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QStringLiteral("unknown"))));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
    }

public:
    int reads = 0;
};

QPalette paletteWithWindow(QColor window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Sends the change with the value wrapped in one variant, where Read wraps it in two. The bus
// passed in should be the connection that owns the portal's service name, as a receiver may match
// signals by sender.
void announce(QDBusConnection& bus, QVariant value)
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(value));
    bus.send(signal);
}

bool becomes(Appearance appearance)
{
    return testing::waitUntil([appearance] { return Theme::appearance() == appearance; });
}

class SystemAppearanceOverDBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown() still runs.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        // A forced appearance would hide what the system reports, so it is released before the
        // light starting state is set.
        Theme::forceAppearance(std::nullopt);
        Theme::setSystemAppearance(Appearance::light);
    }
    void TearDown() override { Theme::setSystemAppearance(Appearance::light); }

    testing::PrivateBus bus;
};

TEST_F(SystemAppearanceOverDBus, ReadsThePortalAndFollowsItsChanges)
{
    QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
    FakePortal portal;
    // The portal is fully registered before the watcher exists, so that the watcher's first read
    // finds it. The white palette means light, which leaves the portal as the one source of dark.
    ASSERT_TRUE(portalBus.registerService(portalService));
    ASSERT_TRUE(portalBus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));

    const auto watcher =
        std::make_unique<SystemAppearance>(paletteWithWindow(Qt::white), bus.connect(QStringLiteral("client")));
    EXPECT_TRUE(testing::waitUntil([&portal] { return portal.reads == 1; }));
    EXPECT_TRUE(becomes(Appearance::dark));

    announce(portalBus, QVariant::fromValue(2u));
    EXPECT_TRUE(becomes(Appearance::light));

    announce(portalBus, QVariant::fromValue(1u));
    EXPECT_TRUE(becomes(Appearance::dark));

    // No preference: the desktop palette decides, and it is light here.
    announce(portalBus, QVariant::fromValue(0u));
    EXPECT_TRUE(becomes(Appearance::light));
}

TEST_F(SystemAppearanceOverDBus, WithoutAPortalThePaletteDecides)
{
    const auto watcher = std::make_unique<SystemAppearance>(paletteWithWindow(QColor(0x1E, 0x1E, 0x1E)),
                                                            bus.connect(QStringLiteral("lonely")));
    // Checked without waiting: the palette has to be applied during construction. SetUp() left the
    // theme light, so dark can only come from the palette.
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
    QTest::qWait(200); // the failed Read changes nothing
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
}

} // namespace
} // namespace vantrel

#include "SystemAppearanceTest.moc"
