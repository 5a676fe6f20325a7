#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vantrel {

class RoundedPanel;
class Spinner;
class ThemedLabel;

// What the status bar shows of a module model's load cycle.
struct ModuleStatus {
    bool isLoading = false;
    std::optional<QString> progressText;
    std::optional<QString> errorText;
    bool operator==(const ModuleStatus&) const = default;
};

// The loading row (spinner and progress line) and the error banner of a module screen. An idle bar
// hides itself, so it takes no room and adds no spacing in the page.
class ModuleStatusBar : public QWidget {
    Q_OBJECT
public:
    // `loadingText` is the caption shown while loading without a progress line.
    explicit ModuleStatusBar(QString loadingText, QWidget* parent = nullptr);

    void setStatus(const ModuleStatus& status);
    void retranslate(const QString& loadingText);
    // The gap between the loading row and the banner when both show; the page's own spacing.
    void setSpacing(int spacing);

    const ModuleStatus& status() const { return status_; }
    QWidget* loadingRow() const { return loadingRow_; }
    ThemedLabel* loadingCaption() const { return caption_; }
    RoundedPanel* errorBanner() const { return banner_; }
    ThemedLabel* errorLabel() const { return error_; }

private:
    void refresh();

    ModuleStatus status_;
    QString loadingText_;
    QVBoxLayout* stack_;
    QWidget* loadingRow_;
    Spinner* spinner_;
    ThemedLabel* caption_;
    RoundedPanel* banner_;
    ThemedLabel* error_;
};

} // namespace vantrel
