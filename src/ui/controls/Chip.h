#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QString>

namespace vantrel {

class FittedText;

// A small coloured tag: a board count, a theme name, an anomaly tag, a score.
class Chip : public RoundedPanel {
    Q_OBJECT
public:
    Chip(QString text, Tint color, Tint foreground, QWidget* parent = nullptr);

    // The height of every chip: its line of text and the padding above and below it. A row that holds
    // chips in some of its lines gives the others this height too.
    static int standardHeight();
    // The width of a chip that shows `text` whole.
    static int widthFor(const QString& text);

    void setText(const QString& text);
    void setColors(Tint color, Tint foreground);
    FittedText* label() const { return label_; }

private:
    FittedText* label_;
};

} // namespace vantrel
