#pragma once

#include "ui/ShapedLine.h"
#include "ui/TextStyles.h"
#include "ui/Theme.h"

#include <QLabel>

#include <optional>

namespace vantrel {

// A label in one text style and theme colour. Its text is always plain text: names, reasons and tags
// from the market-data API are shown exactly as they come, never interpreted as markup.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    ThemedLabel(TextStyle style, Tint color, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, TextStyle style, Tint color, QWidget* parent = nullptr);

    void setColor(Tint color);
    Tint color() const { return color_; }
    // Lets the label wrap onto as many lines as it needs at the width it gets.
    void setWrapping(bool wrapping);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();
    // A plain, enabled, unframed line: drawn from kept glyphs instead of being laid out on every paint.
    bool isOneLine() const;

    Tint color_;
    std::optional<ShapedLine> line_;
};

} // namespace vantrel
