#pragma once

#include <QTimer>
#include <QWidget>

namespace vantrel {

// An indeterminate progress indicator of the small control size: twelve spokes fading around a circle.
// It only animates while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int size = 16, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};

} // namespace vantrel
