#pragma once

#include "ui/style/Theme.h"

#include <QWidget>

#include <vector>

namespace vantrel {

// A bare line of a short series, stretched over the box it is given.
class SparkLine : public QWidget {
    Q_OBJECT
public:
    explicit SparkLine(std::vector<double> values = {}, Tint color = ThemeColor::accent, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    const std::vector<double>& values() const { return values_; }
    void setColor(Tint color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> values_;
    Tint color_;
};

} // namespace vantrel
