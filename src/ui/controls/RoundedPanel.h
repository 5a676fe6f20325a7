#pragma once

#include "ui/style/Theme.h"

#include <QWidget>

#include <optional>

namespace vantrel {

// A widget drawn as a rounded rectangle with continuous corners: a theme fill and, optionally, a
// 1-point outline. Cards, tiles, chips and banners are built on it.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(Tint fill, std::optional<Tint> outline, qreal radius, QWidget* parent = nullptr);

    void setFill(Tint fill);
    Tint fill() const { return fill_; }
    std::optional<Tint> outline() const { return outline_; }
    qreal radius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tint fill_;
    std::optional<Tint> outline_;
    qreal radius_;
};

} // namespace vantrel
