#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QString>

#include <optional>

class QVBoxLayout;

namespace vantrel {

class ThemedLabel;

// The titled card that holds one section of a screen. The screen fills `body()` with its content.
class SectionCard : public RoundedPanel {
    Q_OBJECT
public:
    explicit SectionCard(QString title, std::optional<QString> subtitle = std::nullopt, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(std::optional<QString> subtitle);
    QVBoxLayout* body() const { return body_; }

    // While its content is an empty state or a spinner standing where content was (a cleared selection,
    // the next load), the card keeps the height it stands at, so that nothing below it moves under the
    // pointer; released, it takes its content's height again.
    void keepHeight();
    void releaseHeight();

    ThemedLabel* titleText() const { return title_; }
    ThemedLabel* subtitleText() const { return subtitle_; }

private:
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    QVBoxLayout* body_;
};

} // namespace vantrel
