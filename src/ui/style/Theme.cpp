/*
 * Resolves the interface's named colours and announces changes between the light and dark
 * appearance. A ThemeColor indexes a table that names a token and an alpha, and the token table
 * gives that token's RGB value for each appearance. Both setters of the appearance write one
 * shared state and then go through publishIfChanged(), which replaces the application palette and
 * emits the notifier's signal.
 */
#include "ui/style/Theme.h"

#include <QApplication>
#include <QObject>
#include <QPointer>

#include <stdexcept>

namespace vantrel {
namespace {

// Each row holds the name, the dark value and the light value. "up" is a red and "down" a green in
// both appearances.
constexpr std::array<ThemeToken, 12> tokenTable{{
    {"background", 0x0B0E11, 0xFFFFFF},
    {"surface", 0x181A20, 0xFAFAFA},
    {"surface2", 0x1E2329, 0xF5F5F5},
    {"elevated", 0x2B3139, 0xEAECEF},
    {"border", 0x2B3139, 0xEAECEF},
    {"text", 0xEAECEF, 0x1E2329},
    {"muted", 0x848E9C, 0x707A8A},
    {"disabled", 0x5E6673, 0xB7BDC6},
    {"accent", 0xFCD535, 0xFCD535},
    {"accentStrong", 0xF0B90B, 0xF0B90B},
    {"up", 0xF6465D, 0xE5303F},
    {"down", 0x0ECB81, 0x0FA968},
}};

// Names may share a token: with rises in red, "success" borrows the green of "down" and "danger"
// the red of "up". A token missing from the table above makes token() throw once the colour is
// resolved.
struct NamedColor {
    std::string_view name;
    std::string_view token;
    double darkAlpha;
    double lightAlpha;
};

// Indexed by ThemeColor.
constexpr std::array<NamedColor, themeColorCount> namedColors{{
    {"background", "background", 1, 1},
    {"sidebar", "surface", 1, 1},
    {"surface", "surface", 1, 1},
    {"surface2", "surface2", 1, 1},
    {"elevated", "elevated", 1, 1},
    {"border", "border", 1, 1},
    {"text", "text", 1, 1},
    {"muted", "muted", 1, 1},
    {"disabled", "disabled", 1, 1},
    {"accent", "accent", 1, 1},
    {"accentStrong", "accentStrong", 1, 1},
    {"up", "up", 1, 1},
    {"down", "down", 1, 1},
    {"success", "down", 1, 1},
    {"danger", "up", 1, 1},
    {"accentSoft", "accent", 0.12, 0.16},
}};

// 0xF6465D splits into red 246, green 70 and blue 93. Alpha runs from 0, transparent, to 1,
// opaque.
QColor fromRgb(std::uint32_t value, double alpha)
{
    QColor color = QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Light stands until the desktop reports. The forced value is kept beside the system's, not over
// it, so lifting it returns to the latest report.
struct AppearanceState {
    Appearance system = Appearance::light;
    std::optional<Appearance> forced;
    Appearance current() const { return forced.value_or(system); }
};

AppearanceState& state()
{
    static AppearanceState instance;
    return instance;
}

} // namespace

// Theme is no QObject, so this single object sends the signal for it. Q_OBJECT in a source file
// needs the moc include at its end.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier& instance()
    {
        static ThemeNotifier notifier;
        return notifier;
    }
signals:
    void appearanceChanged();
};

namespace {

// Call it after writing the state, with the appearance read before. While dark is forced, a
// desktop going from light to dark leaves dark on both sides, and nothing is sent.
void publishIfChanged(Appearance before)
{
    if (state().current() == before)
        return;
    // The palette is replaced only under a QApplication; the signal goes out either way.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setPalette(Theme::palette(state().current()));
    emit ThemeNotifier::instance().appearanceChanged();
}

} // namespace

const std::array<ThemeToken, 12>& Theme::tokens()
{
    return tokenTable;
}

const ThemeToken& Theme::token(std::string_view name)
{
    for (const auto& entry : tokenTable)
        if (entry.name == name)
            return entry;
    throw std::out_of_range("unknown theme token");
}

QColor Theme::color(ThemeColor color, Appearance appearance)
{
    const NamedColor& named = namedColors[static_cast<std::size_t>(color)];
    const ThemeToken& source = token(named.token);
    const bool dark = appearance == Appearance::dark;
    return fromRgb(dark ? source.dark : source.light, dark ? named.darkAlpha : named.lightAlpha);
}

QColor Theme::color(Tint tint, Appearance appearance)
{
    // A ThemeColor also converts to a Tint, but the exact overload wins, so this does not call
    // itself. The opacities multiply: accentSoft in light, at 0.5, ends near 0.08.
    QColor resolved = color(tint.color, appearance);
    resolved.setAlphaF(static_cast<float>(resolved.alphaF() * tint.opacity));
    return resolved;
}

QColor Theme::color(ThemeColor color)
{
    // Qualified because the parameter hides the function's name.
    return Theme::color(color, appearance());
}

QColor Theme::color(Tint tint)
{
    return Theme::color(tint, appearance());
}

ThemeColor Theme::tagColor(const QString& tag)
{
    if (tag.contains(QStringLiteral("涨")))
        return ThemeColor::up;
    if (tag.contains(QStringLiteral("跌")))
        return ThemeColor::down;
    return ThemeColor::muted;
}

QString Theme::name(ThemeColor color)
{
    const auto name = namedColors[static_cast<std::size_t>(color)].name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

Appearance Theme::appearance()
{
    return state().current();
}

void Theme::setSystemAppearance(Appearance appearance)
{
    const Appearance before = state().current();
    state().system = appearance;
    publishIfChanged(before);
}

void Theme::forceAppearance(std::optional<Appearance> appearance)
{
    const Appearance before = state().current();
    state().forced = appearance;
    publishIfChanged(before);
}

QPalette Theme::palette(Appearance appearance)
{
    const auto c = [appearance](ThemeColor named) { return color(named, appearance); };
    const bool dark = appearance == Appearance::dark;
    const QColor button = c(ThemeColor::elevated);
    // The accent is the same yellow in both appearances, so the text on it is the dark one from
    // the light column in both.
    const QColor onAccent = fromRgb(token("text").light, 1);

    QPalette palette;
    palette.setColor(QPalette::Window, c(ThemeColor::background));
    palette.setColor(QPalette::WindowText, c(ThemeColor::text));
    palette.setColor(QPalette::Base, c(ThemeColor::surface2));
    palette.setColor(QPalette::AlternateBase, c(ThemeColor::surface));
    palette.setColor(QPalette::Text, c(ThemeColor::text));
    palette.setColor(QPalette::PlaceholderText, c(ThemeColor::muted));
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, c(ThemeColor::text));
    palette.setColor(QPalette::BrightText, c(ThemeColor::background));
    palette.setColor(QPalette::Highlight, c(ThemeColor::accent));
    palette.setColor(QPalette::HighlightedText, onAccent);
    palette.setColor(QPalette::Link, c(ThemeColor::accentStrong));
    palette.setColor(QPalette::LinkVisited, c(ThemeColor::accentStrong));
    palette.setColor(QPalette::ToolTipBase, c(ThemeColor::elevated));
    palette.setColor(QPalette::ToolTipText, c(ThemeColor::text));
    // The bevel roles some styles draw frames and scroll-bar grooves with.
    palette.setColor(QPalette::Light, dark ? button.lighter(130) : QColor(Qt::white));
    palette.setColor(QPalette::Midlight, dark ? button.lighter(115) : button.lighter(104));
    // A factor below 100 makes darker() lighten: in dark the border's brightness of 57 rises to
    // about 63, while in light 239 falls to about 208.
    palette.setColor(QPalette::Mid, c(ThemeColor::border).darker(dark ? 90 : 115));
    palette.setColor(QPalette::Dark, c(ThemeColor::border).darker(dark ? 130 : 150));
    palette.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : c(ThemeColor::muted));

    // setColor() without a group fills every group, so the disabled colours must come after the
    // general ones or be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c(ThemeColor::disabled));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c(ThemeColor::elevated));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, c(ThemeColor::disabled));
    return palette;
}

void Theme::onAppearanceChanged(QObject* context, std::function<void()> action)
{
    // Qt drops the connection when the context is destroyed. Each call adds another, so
    // registering twice runs the action twice.
    QObject::connect(&ThemeNotifier::instance(), &ThemeNotifier::appearanceChanged, context, std::move(action));
}

} // namespace vantrel

#include "Theme.moc"
