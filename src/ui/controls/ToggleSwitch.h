#pragma once

#include <QAbstractButton>

namespace vantrel {

// A switch-style toggle: a sliding knob in a track, on (the accent colour) or off, with its title after it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& title = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantrel
