#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;

namespace vantrel {

// A row of joined segments of which exactly one is selected, at the small control size and its
// natural width. A click selects a segment and reports it; setting the selection reports nothing.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QStringList titles = {}, QWidget* parent = nullptr);

    // New segment titles, keeping the selection by position.
    void setTitles(const QStringList& titles);
    void setSelectedIndex(int index);
    int selectedIndex() const;
    QAbstractButton* segment(int index) const;
    int count() const { return static_cast<int>(segments_.size()); }

signals:
    void selected(int index);

private:
    QButtonGroup* group_;
    std::vector<QAbstractButton*> segments_;
};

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
