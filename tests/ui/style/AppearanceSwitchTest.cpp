/*
 * Renders one card with a tile and an icon button in the dark appearance, switches the theme, and
 * renders the same widgets again. Sampled pixels, label colours and the button's icon then show
 * whether the existing views took on the new colours.
 */
#include "support-qt/QtTestHelpers.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/style/Glyphs.h"
#include "ui/text/ThemedLabel.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A switch of appearance recolours the views that are already on screen; nothing is rebuilt.
TEST(AppearanceSwitch, RecoloursViewsInPlace)
{
    testing::ScopedAppearance scoped(Appearance::dark);
    SectionCard card(QStringLiteral("行业强度"), QStringLiteral("按 20 日相对强度"));
    auto* tile = new KPITile(QStringLiteral("上涨家数"), QStringLiteral("3821"), ThemeColor::up);
    auto* button = new SmallButton(QStringLiteral("doc.on.doc"));
    card.body()->addWidget(tile);
    card.body()->addWidget(button);
    const QImage darkImage = testing::render(card, 360);
    // The icon is copied before the switch, because the button will hold the light one afterwards.
    const QImage darkIcon = button->icon().pixmap(12).toImage();

    Theme::forceAppearance(Appearance::light);
    const QImage lightImage = testing::render(card, 360);

    for (const auto& [image, appearance] :
         {std::pair{darkImage, Appearance::dark}, std::pair{lightImage, Appearance::light}}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        // A point 4 pixels below the top edge, halfway across, shows the card's own fill and no
        // text.
        EXPECT_EQ(image.pixelColor(card.width() / 2, 4).rgb(), Theme::color(ThemeColor::surface, appearance).rgb());
        // The point lies 6 pixels in from the tile's right edge at half its height, clear of the
        // figure. The tile's geometry is read after the second render but applied to both images,
        // so the switch must not move the layout.
        const QPoint insideTile = tile->geometry().topLeft() + QPoint(tile->width() - 6, tile->height() / 2);
        EXPECT_EQ(image.pixelColor(insideTile).rgb(), Theme::color(ThemeColor::background, appearance).rgb());
        EXPECT_TRUE(testing::containsColor(image, Theme::color(ThemeColor::up, appearance), 8))
            << "the figure's colour";
    }
    EXPECT_EQ(testing::textColor(*card.titleText()), Theme::color(ThemeColor::text, Appearance::light));
    EXPECT_EQ(testing::textColor(*card.subtitleText()), Theme::color(ThemeColor::muted, Appearance::light));
    EXPECT_NE(button->icon().pixmap(12).toImage(), darkIcon) << "the glyph icon is redrawn";
}

} // namespace
} // namespace vantrel
