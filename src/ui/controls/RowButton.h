#pragma once

#include <QAbstractButton>

namespace vantrel {

// A list line that is one plain button over its whole rectangle: the content draws the line, and
// every click anywhere on it is the button's. No bezel, no pressed or hover look of its own.
class RowButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RowButton(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

} // namespace vantrel
