#pragma once

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/text/ShapedLine.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vantrel {

// One line of text that never wraps and never grows or shrinks vertically. When the width it gets is
// too small it first scales its font down to `minimumScale` of its size, then truncates with an
// ellipsis, its whole text then shown on hover. With no explicit font it takes the font set around it,
// keeping its size and weight.
class FittedText : public QWidget {
    Q_OBJECT
public:
    explicit FittedText(Tint color, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    void setColor(Tint color);
    Tint color() const { return color_; }
    void setDigits(Digits digits);
    Digits digits() const { return digits_; }
    void setMinimumScale(qreal scale);
    void setAlignment(Qt::Alignment alignment);
    // A figure that is never cut: the layout gives it at least the width of its whole text.
    void setCuttable(bool cuttable);

    // The font the text is drawn in at a given width, and what remains of the text there.
    QFont fittedFont(int width) const;
    QString shownText(int width) const;
    // Whether the text is cut at the current width.
    bool isShortened() const { return shownText(width()) != text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // How the text is drawn at one width: the font and what is left of the text.
    struct Fit {
        int width = 0;
        QFont font;
        QString shown;
        // Shaped on the first paint at this width and drawn from on every later one.
        mutable std::optional<ShapedLine> line;
    };

    QFont drawingFont() const;
    qreal fullAdvance() const;
    const Fit& fitAt(int width) const;
    void textGeometryChanged();
    void fitChanged();

    QString text_;
    Tint color_;
    Digits digits_ = Digits::proportional;
    qreal minimumScale_ = 1.0;
    bool cuttable_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    // Layouts ask for the size hint many times a pass, and every paint needs the fit at the width it
    // has; measuring a text shapes it again, so both are kept until the text, font or rules change.
    mutable std::optional<qreal> fullAdvance_;
    mutable std::optional<QSize> sizeHint_;
    mutable std::optional<Fit> fit_;
};

} // namespace vantrel
