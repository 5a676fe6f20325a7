#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QString>

#include <optional>

namespace vantrel {

class SmallButton;
class ThemedLabel;

// Something the user is told once: a line in a tinted banner with a button that closes it for good.
// The banner is hidden, taking no room, while there is nothing to tell.
class NoticeBanner : public RoundedPanel {
    Q_OBJECT
public:
    explicit NoticeBanner(QWidget* parent = nullptr);

    // Shows `text` (none hides the banner) with `dismissTitle` on the close button.
    void setNotice(const std::optional<QString>& text, const QString& dismissTitle);

    ThemedLabel* label() const { return label_; }
    SmallButton* dismissButton() const { return dismiss_; }

signals:
    // The user closed the notice; its owner drops what it tells.
    void dismissed();

private:
    ThemedLabel* label_;
    SmallButton* dismiss_;
};

} // namespace vantrel
