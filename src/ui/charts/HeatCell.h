#pragma once

#include "ui/style/Theme.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace vantrel {

// One tile of a heat map: red for a rise and green for a fall, the stronger the larger the value is
// against `scale`, with an optional short text centred on it. Fills the box it is given.
class HeatCell : public QWidget {
    Q_OBJECT
public:
    explicit HeatCell(double value = 0.0, double scale = 1.0, std::optional<QString> text = std::nullopt,
                      QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    void setScale(double scale);
    void setText(std::optional<QString> text);
    const std::optional<QString>& text() const { return text_; }

    // The colours drawn now.
    QColor fillColor() const;
    QColor textColor() const;

    // The font of the text, and the width a tile needs to show `text` whole.
    static QFont textFont();
    static int widthFor(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    double scale_;
    std::optional<QString> text_;

    // What a tile is drawn from.
    struct Look {
        QSize size;
        qreal pixelRatio;
        QRgb fill;
        QRgb text;
        std::optional<QString> label;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    QPixmap drawTile(const Look& look) const;

    // A map repaints its many tiles together, most of them as they were: each keeps its drawn tile
    // and only copies it while its look stays.
    std::optional<Look> drawnLook_;
    QPixmap tile_;
};

} // namespace vantrel
