/*
 * Tests the theme's colour table, tints, tag colours, change notices and palette, and the static
 * helpers that turn portal values or a palette into an appearance. The theme keeps its appearance
 * in global state, so the tests built on the fixture release a forced one when they end. The
 * helper tests work on plain values and need neither the fixture nor a bus.
 */
#include "ui/style/SystemAppearance.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The colours are written as 0xRRGGBB with a zero alpha byte, so comparisons mask the alpha out
// and check it separately. Most colours are opaque, hence the defaults of 1.
struct ExpectedColor {
    ThemeColor color;
    QRgb dark;
    QRgb light;
    double darkAlpha = 1;
    double lightAlpha = 1;
};

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override { Theme::forceAppearance(std::nullopt); }
};

TEST_F(ThemeTest, EveryNamedColourResolvesPerAppearance)
{
    const ExpectedColor table[] = {
        {ThemeColor::background, 0x0B0E11, 0xFFFFFF},   {ThemeColor::sidebar, 0x181A20, 0xFAFAFA},
        {ThemeColor::surface, 0x181A20, 0xFAFAFA},      {ThemeColor::surface2, 0x1E2329, 0xF5F5F5},
        {ThemeColor::elevated, 0x2B3139, 0xEAECEF},     {ThemeColor::border, 0x2B3139, 0xEAECEF},
        {ThemeColor::text, 0xEAECEF, 0x1E2329},         {ThemeColor::muted, 0x848E9C, 0x707A8A},
        {ThemeColor::disabled, 0x5E6673, 0xB7BDC6},     {ThemeColor::accent, 0xFCD535, 0xFCD535},
        {ThemeColor::accentStrong, 0xF0B90B, 0xF0B90B}, {ThemeColor::up, 0xF6465D, 0xE5303F},
        {ThemeColor::down, 0x0ECB81, 0x0FA968},         {ThemeColor::success, 0x0ECB81, 0x0FA968},
        {ThemeColor::danger, 0xF6465D, 0xE5303F},       {ThemeColor::accentSoft, 0xFCD535, 0xFCD535, 0.12, 0.16},
    };
    // A new ThemeColor makes the counts differ until it gets a row here.
    ASSERT_EQ(std::size(table), themeColorCount);
    for (const auto& row : table) {
        SCOPED_TRACE(Theme::name(row.color).toStdString());
        const QColor dark = Theme::color(row.color, Appearance::dark);
        const QColor light = Theme::color(row.color, Appearance::light);
        EXPECT_EQ(dark.rgb() & 0xFFFFFF, row.dark);
        EXPECT_EQ(light.rgb() & 0xFFFFFF, row.light);
        // The tolerance allows for alpha rounded to 8 bits, which is off by at most 1/510, or
        // 0.00196. For example, 0.12 becomes 31/255 = 0.1216.
        EXPECT_NEAR(dark.alphaF(), row.darkAlpha, 0.002);
        EXPECT_NEAR(light.alphaF(), row.lightAlpha, 0.002);
    }
}

TEST_F(ThemeTest, TintMultipliesTheColoursOwnAlpha)
{
    EXPECT_NEAR(Theme::color(Tint(ThemeColor::danger, 0.08), Appearance::dark).alphaF(), 0.08, 0.002);
    // The light accentSoft has an alpha of 0.16, and 0.16 * 0.5 = 0.08. The dark one would give
    // 0.12 * 0.5 = 0.06, so the result also shows that the right appearance was used.
    EXPECT_NEAR(Theme::color(Tint(ThemeColor::accentSoft, 0.5), Appearance::light).alphaF(), 0.08, 0.002);
    EXPECT_EQ(Theme::color(Tint(ThemeColor::up, 0.3), Appearance::light).rgb() & 0xFFFFFF, 0xE5303Fu);
}

TEST_F(ThemeTest, TagColourPrefersRiseOverFall)
{
    // The third tag contains both the character for fall and the one for rise, with fall first;
    // rise still wins, so the order within the tag does not matter. A tag with neither, or an
    // empty one, is muted.
    const std::pair<QString, ThemeColor> table[] = {
        {QStringLiteral("涨停"), ThemeColor::up},
        {QStringLiteral("跌停"), ThemeColor::down},
        {QStringLiteral("跌后涨"), ThemeColor::up},
        {QStringLiteral("放量"), ThemeColor::muted},
        {QString(), ThemeColor::muted},
    };
    for (const auto& [tag, expected] : table)
        EXPECT_EQ(Theme::tagColor(tag), expected) << tag.toStdString();
}

TEST_F(ThemeTest, ForcingAnAppearanceRecoloursTheApplicationAndNotifies)
{
    // Starting from a forced light makes the later switch to dark a real change, whatever the
    // desktop reports. The callback is registered afterwards, so this call is not counted.
    Theme::forceAppearance(Appearance::light);
    QObject context;
    int notified = 0;
    Theme::onAppearanceChanged(&context, [&notified] { ++notified; });

    Theme::forceAppearance(Appearance::dark);
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Theme::color(ThemeColor::background, Appearance::dark));
    EXPECT_EQ(Theme::color(ThemeColor::up).rgb() & 0xFFFFFF, 0xF6465Du);

    Theme::forceAppearance(Appearance::dark);
    EXPECT_EQ(notified, 1) << "no notification without a change";

    // A forced appearance wins over what the desktop reports until it is released.
    Theme::setSystemAppearance(Appearance::light);
    EXPECT_EQ(Theme::appearance(), Appearance::dark);
    Theme::forceAppearance(std::nullopt);
    EXPECT_EQ(Theme::appearance(), Appearance::light);
    // The second notice comes from the release, which uncovers the light system setting. A count
    // of 2 also shows that setSystemAppearance() sent none while dark was forced.
    EXPECT_EQ(notified, 2);
}

TEST_F(ThemeTest, PaletteGivesStandardWidgetsTheThemeColours)
{
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        // The palette is asked for by appearance, so both can be checked without switching the
        // application.
        const QPalette palette = Theme::palette(appearance);
        const auto c = [appearance](ThemeColor color) { return Theme::color(color, appearance); };
        EXPECT_EQ(palette.color(QPalette::Window), c(ThemeColor::background));
        EXPECT_EQ(palette.color(QPalette::WindowText), c(ThemeColor::text));
        EXPECT_EQ(palette.color(QPalette::Base), c(ThemeColor::surface2));
        EXPECT_EQ(palette.color(QPalette::Button), c(ThemeColor::elevated));
        EXPECT_EQ(palette.color(QPalette::Highlight), c(ThemeColor::accent));
        EXPECT_EQ(palette.color(QPalette::PlaceholderText), c(ThemeColor::muted));
        // Disabled is a colour group of its own and has to be named; the calls above read the
        // palette's current group.
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), c(ThemeColor::disabled));
    }
}

TEST(SystemAppearance, ColorSchemeValues)
{
    EXPECT_EQ(SystemAppearance::fromColorScheme(0), std::nullopt);
    EXPECT_EQ(SystemAppearance::fromColorScheme(1), Appearance::dark);
    EXPECT_EQ(SystemAppearance::fromColorScheme(2), Appearance::light);
    // A number outside 0 to 2 maps to light, whereas 0 alone here means no preference.
    EXPECT_EQ(SystemAppearance::fromColorScheme(7), Appearance::light);
}

TEST(SystemAppearance, UnwrapsPortalReplies)
{
    // The same number is passed bare, in one variant as change signals carry it, and in two as
    // replies to Read do.
    const QVariant plain = QVariant::fromValue(1u);
    const QVariant once = QVariant::fromValue(QDBusVariant(plain));
    const QVariant twice = QVariant::fromValue(QDBusVariant(once));
    EXPECT_EQ(SystemAppearance::colorSchemeValue(plain), 1u);
    EXPECT_EQ(SystemAppearance::colorSchemeValue(once), 1u);
    EXPECT_EQ(SystemAppearance::colorSchemeValue(twice), 1u);
    // QVariant could convert the string "1" to a number, so this result requires a check of the
    // type and not a mere conversion.
    EXPECT_EQ(SystemAppearance::colorSchemeValue(QVariant(QStringLiteral("1"))), std::nullopt);
    EXPECT_EQ(SystemAppearance::colorSchemeValue(QVariant()), std::nullopt);
}

TEST(SystemAppearance, PaletteLightnessDecidesWithoutThePortal)
{
    QPalette dark;
    // The two window colours have a lightness of about 34 and 239 out of 255, far from the middle,
    // so the test does not pin the exact threshold.
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(SystemAppearance::fromPalette(dark), Appearance::dark);
    EXPECT_EQ(SystemAppearance::fromPalette(light), Appearance::light);
}

} // namespace
} // namespace vantrel
