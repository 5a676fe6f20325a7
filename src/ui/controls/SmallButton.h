#pragma once

#include "ui/style/Theme.h"

#include <QPushButton>
#include <QStringList>

namespace vantrel {

// A standard push button of the small control size, with an optional glyph before its title.
class SmallButton : public QPushButton {
    Q_OBJECT
public:
    explicit SmallButton(QString glyph = {}, QWidget* parent = nullptr);

    void setGlyph(const QString& glyph);
    const QString& glyph() const { return glyph_; }
    // The titles the button shows at other times (a confirmation for a moment): it is as wide as the
    // widest of them and its own, so that nothing beside it moves when its title changes.
    void setOtherTitles(QStringList titles);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;

private:
    void applyIcon();

    QString glyph_;
    QStringList otherTitles_;
};

} // namespace vantrel
