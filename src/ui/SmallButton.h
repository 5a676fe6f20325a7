#pragma once

#include "ui/Theme.h"

#include <QPushButton>

namespace vantrel {

// A standard push button of the small control size, with an optional glyph before its title.
class SmallButton : public QPushButton {
    Q_OBJECT
public:
    explicit SmallButton(QString glyph = {}, QWidget* parent = nullptr);

    void setGlyph(const QString& glyph);
    const QString& glyph() const { return glyph_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;

private:
    void applyIcon();

    QString glyph_;
};

} // namespace vantrel
