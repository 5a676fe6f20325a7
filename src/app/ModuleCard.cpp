/*
 * Lays out one module's card as a button that paints nothing itself: a child panel draws the
 * surface and holds the glyph and the two labels. Mouse events pass through the panel, so the
 * press, the release and the clicked signal stay with the button. Both the constructor and a
 * language change fill the texts through retranslate.
 */
#include "app/ModuleCard.h"

#include "ui/controls/RoundedPanel.h"
#include "ui/input/ReadingOrder.h"
#include "ui/page/ModuleTable.h"
#include "ui/style/Glyphs.h"
#include "ui/style/Shapes.h"
#include "ui/text/HoverText.h"
#include "ui/text/ThemedLabel.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantrel {
namespace {

constexpr int padding = 18;
constexpr int spacing = 10;
constexpr int glyphSize = 26;
// Shared by the drawn panel and hitButton, so that the clickable shape matches the visible one.
constexpr qreal cornerRadius = 8;

} // namespace

ModuleCard::ModuleCard(AgentModule module, const L10nStrings& texts, QWidget* parent)
    : QAbstractButton(parent), module_(module)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(minimumHeight);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // The panel draws the card; clicks go through it to the button.
    auto* panel = new RoundedPanel(ThemeColor::surface, Tint(ThemeColor::border), cornerRadius, this);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    HoverText::reachContent(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    auto* content = new QVBoxLayout(panel);
    content->setContentsMargins(padding, padding, padding, padding);
    content->setSpacing(spacing);
    content->addWidget(new GlyphView(moduleIcon(module), ThemeColor::accent, glyphSize, panel), 0, Qt::AlignLeft);
    name_ = new ThemedLabel(TextStyle::headline, ThemeColor::text, panel);
    content->addWidget(name_);
    description_ = new ThemedLabel(TextStyle::callout, ThemeColor::muted, panel);
    description_->setWrapping(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->addWidget(description_);
    // Takes up spare height below the description, so the glyph and the name stay at the top.
    content->addStretch(1);
    // Last, because it writes to both labels.
    retranslate(texts);
}

void ModuleCard::retranslate(const L10nStrings& texts)
{
    name_->setText(moduleName(module_, texts));
    description_->setText(moduleSubtitle(module_, texts));
    setAccessibleName(name_->text());
    setAccessibleDescription(description_->text());
}

QSize ModuleCard::sizeHint() const
{
    // Only the height is raised: a layout hint 120 high becomes 150, one 180 high stays.
    return layout()->sizeHint().expandedTo(QSize(0, minimumHeight));
}

void ModuleCard::paintEvent(QPaintEvent*)
{
    // The panel child paints the card.
}

void ModuleCard::keyPressEvent(QKeyEvent* event)
{
    // On the grid the arrows go by direction, to the card below, beside or above; at an edge they stay.
    const int key = event->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right) {
        if (parentWidget())
            ReadingOrder::moveFocusToward(*parentWidget(), key);
        // Returns even when the focus has not moved; the base class would otherwise move it among
        // the buttons by its own rules.
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool ModuleCard::hitButton(const QPoint& position) const
{
    return continuousRoundedRect(QRectF(rect()), cornerRadius).contains(QPointF(position));
}

} // namespace vantrel
