/*
 * Tests the application's scroll bar style by drawing real scroll bars into images and comparing
 * pixels with the theme's colours. The fixture prepares a bar of fixed size and asks the style
 * where the handle lies, so the tests sample points relative to the handle instead of fixed
 * positions. A last test compares pictures of a default and a plain button.
 */
#include "ui/controls/SmallButton.h"
#include "ui/style/FlatScrollBarStyle.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class FlatScrollBarStyleTest : public ::testing::Test {
protected:
    // The forced appearance is global state; releasing it keeps one test's choice from reaching
    // the next.
    void TearDown() override { Theme::forceAppearance(std::nullopt); }

    // A vertical bar 300 high that scrolls 0 to `maximum` (600: a page three times its height) and
    // stands at `value`, drawn on the window's colour.
    static QImage drawn(QScrollBar& bar, int maximum, int value = 0)
    {
        // The bar fills its own background with the window colour, so an unpainted groove shows
        // that colour in the grabbed image.
        bar.setAutoFillBackground(true);
        bar.resize(14, 300);
        // The range is set before the value because setValue() clamps: with the default maximum of
        // 99, a value of 600 would end up as 99.
        bar.setRange(0, maximum);
        bar.setPageStep(300);
        bar.setValue(value);
        return bar.grab().toImage();
    }

    // Fills the style option from the bar's public state and asks the bar's style for the handle's
    // rectangle, as the bar does when it paints. With a page step of 300 and a range of 600 the
    // handle takes about 300 / (600 + 300), a third of the groove.
    static QRect slider(const QScrollBar& bar)
    {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    }
};

TEST_F(FlatScrollBarStyleTest, TheApplicationDrawsItsScrollBarsFlat)
{
    EXPECT_NE(qobject_cast<FlatScrollBarStyle*>(QApplication::style()), nullptr);
}

TEST_F(FlatScrollBarStyleTest, TheHandleIsTintedWithTheTextColourWhereTheBarPutsItAndNothingElseIsFilled)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        Theme::forceAppearance(appearance);
        const QColor window = Theme::color(ThemeColor::background);
        const QColor text = Theme::color(ThemeColor::text);
        for (const int value : {0, 600}) {
            QScrollBar bar(Qt::Vertical);
            const QImage image = drawn(bar, 600, value);
            const QRect handle = slider(bar);
            // At value 0 the free groove lies below the handle and at 600 above it, so the sample
            // point changes sides to stay inside the bar.
            const QPoint offHandle(handle.center().x(), value == 0 ? handle.bottom() + 30 : handle.top() - 30);
            const QColor handleColor = image.pixelColor(handle.center());
            SCOPED_TRACE(::testing::Message() << "appearance " << static_cast<int>(appearance) << ", value " << value);
            EXPECT_EQ(image.pixelColor(offHandle).rgb(), window.rgb()) << "the groove shows what lies behind it";
            EXPECT_EQ(image.pixelColor(handle.left(), handle.center().y()).rgb(), window.rgb())
                << "the handle is inset from the bar's sides";
            // The handle lies between the window's colour and the text's, nearer the window's.
            const int towardsText = std::abs(handleColor.lightness() - window.lightness());
            EXPECT_GT(towardsText, 20);
            // With a white window and near-black text the lightness differs by about 220, so the
            // handle has to lie more than 20 and less than about 110 away from the window.
            EXPECT_LT(towardsText, std::abs(text.lightness() - window.lightness()) / 2);
        }
    }
}

TEST_F(FlatScrollBarStyleTest, ABarWithNothingToScrollShowsNothing)
{
    QScrollBar bar(Qt::Vertical);
    const QImage image = drawn(bar, 0);
    const QRgb window = Theme::color(ThemeColor::background).rgb();
    // ASSERT ends the test at the first wrong pixel; EXPECT could report up to 14 * 300 = 4200 of
    // them.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), window) << "at " << x << ", " << y;
}

TEST_F(FlatScrollBarStyleTest, TheDefaultButtonLooksAsAnyOtherSoThatTheFocusRingIsTheOneRing)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        Theme::forceAppearance(appearance);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* plain = new SmallButton;
        auto* preferred = new SmallButton;
        auto* focused = new SmallButton;
        for (SmallButton* button : {plain, preferred, focused}) {
            button->setText(QStringLiteral("体检"));
            layout->addWidget(button);
        }
        preferred->setDefault(true);
        window.show();
        // Focus goes to a third button, so neither of the two compared buttons has a focus ring
        // and the default flag is their one difference.
        focused->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(preferred->grab().toImage(), plain->grab().toImage()) << "no outline in the highlight colour";
    }
}

} // namespace
} // namespace vantrel
