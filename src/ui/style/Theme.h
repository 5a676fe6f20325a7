#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QObject;

namespace vantrel {

enum class Appearance { dark, light };

// The named colours of the interface, in their order of declaration. Views pass the name and resolve
// it when they draw, so an appearance change recolours everything at the next repaint.
enum class ThemeColor {
    background,
    sidebar,
    surface,
    surface2,
    elevated,
    border,
    text,
    muted,
    disabled,
    accent,
    accentStrong,
    up,
    down,
    success,
    danger,
    accentSoft,
};

inline constexpr std::size_t themeColorCount = 16;

// A named colour with an extra opacity of the drawing's own (1 = as the theme gives it).
struct Tint {
    ThemeColor color = ThemeColor::text;
    double opacity = 1.0;

    constexpr Tint() = default;
    constexpr Tint(ThemeColor color, double opacity = 1.0) : color(color), opacity(opacity) {}
    bool operator==(const Tint&) const = default;
};

struct ThemeToken {
    std::string_view name;
    std::uint32_t dark; // 0xRRGGBB
    std::uint32_t light; // 0xRRGGBB
};

// The colour palette of the whole interface. Everything here is constant data except the current
// appearance, which lives on the main thread: the desktop's scheme unless a caller forced one.
class Theme {
public:
    static const std::array<ThemeToken, 12>& tokens();
    static const ThemeToken& token(std::string_view name);

    // The colour for a given appearance; these touch no state and may be called from any thread.
    static QColor color(ThemeColor color, Appearance appearance);
    static QColor color(Tint tint, Appearance appearance);

    // The colour for the current appearance.
    static QColor color(ThemeColor color);
    static QColor color(Tint tint);

    // The rise or fall colour of an anomaly tag: "涨" wins over "跌", anything else is muted.
    static ThemeColor tagColor(const QString& tag);

    static QString name(ThemeColor color);

    static Appearance appearance();
    static bool isDark() { return appearance() == Appearance::dark; }

    // The desktop's appearance as last reported (see SystemAppearance); used unless one is forced.
    static void setSystemAppearance(Appearance appearance);
    // Pins the appearance (tests, the gallery); std::nullopt follows the desktop again.
    static void forceAppearance(std::optional<Appearance> appearance);

    // A palette for the standard widgets (buttons, lists, scroll bars, inputs) in the theme's colours.
    static QPalette palette(Appearance appearance);

    // Calls `action` on the main thread after every change of the current appearance, for as long as
    // `context` lives. The application palette has been replaced by then.
    static void onAppearanceChanged(QObject* context, std::function<void()> action);
};

} // namespace vantrel
