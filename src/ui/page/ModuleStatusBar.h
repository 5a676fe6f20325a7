#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vantrel {

class ModuleModel;
struct L10nStrings;
class PlainButton;
class RoundedPanel;
class Spinner;
class TextClipboard;
class ThemedLabel;

// What the status bar shows of a module model's load cycle.
struct ModuleStatus {
    bool isLoading = false;
    std::optional<QString> progressText;
    std::optional<QString> errorText;
    bool operator==(const ModuleStatus&) const = default;
};

// The loading row (spinner and progress line) and the error banner of a module screen. The loading
// row's place is kept while no load runs, so that a load coming and going moves nothing below the bar;
// an error banner takes that place (it then goes with the banner, and comes back with the next load).
//
// The banner shows at most `maximumErrorLines` lines of the error, broken anywhere a line is full, so
// an error of any length never widens the page; an error cut short gets a button that copies all of
// it. Only the opening that can show is laid out.
class ModuleStatusBar : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        // The caption shown while loading without a progress line.
        QString loading;
        QString copyError;
    };
    static constexpr int maximumErrorLines = 3;

    static ModuleStatus status(const ModuleModel& model);
    static Texts texts(const L10nStrings& l10n);

    explicit ModuleStatusBar(Texts texts, QWidget* parent = nullptr);

    // Shows the model's status now and after every change the model publishes.
    void follow(ModuleModel& model);

    void setStatus(const ModuleStatus& status);
    void retranslate(const Texts& texts);
    void setClipboard(TextClipboard* clipboard);
    // The gap between the loading row and the banner when both show; the page's own spacing.
    void setSpacing(int spacing);

    const ModuleStatus& status() const { return status_; }
    QWidget* loadingRow() const { return loadingRow_; }
    ThemedLabel* loadingCaption() const { return caption_; }
    RoundedPanel* errorBanner() const { return banner_; }
    // While the banner is hidden the label holds the opening of the error; shown, the lines that fit.
    ThemedLabel* errorLabel() const { return error_; }
    // Shown only while the banner cannot show the whole error.
    PlainButton* copyErrorButton() const { return copy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showError();

    ModuleStatus status_;
    Texts texts_;
    TextClipboard* clipboard_;
    QVBoxLayout* stack_;
    QWidget* loadingRow_;
    Spinner* spinner_;
    ThemedLabel* caption_;
    RoundedPanel* banner_;
    ThemedLabel* error_;
    PlainButton* copy_;
};

} // namespace vantrel
