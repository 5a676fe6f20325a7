#pragma once

#include <QScrollArea>

namespace vantrel {

// A scroll area that scrolls sideways only, its indicator always shown unless told otherwise (the room
// for it is kept either way): as tall as its content, as wide as it is given, the content never
// narrower than it needs.
class HorizontalScroller : public QScrollArea {
    Q_OBJECT
public:
    explicit HorizontalScroller(QWidget* content, QWidget* parent = nullptr,
                                Qt::ScrollBarPolicy indicator = Qt::ScrollBarAlwaysOn);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The content's new layout changes the height the area asks for.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantrel
