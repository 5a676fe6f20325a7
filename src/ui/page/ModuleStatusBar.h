#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;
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

// The loading row (spinner and progress line) and the error banner of a module screen. On a page they
// float over the top of the part on show, below the header, so that they take no room and push
// nothing when they come and go; the bar is hidden while it has nothing to show. The banner stays until
// the model holds no error or the user closes it (its close button, or Esc while it has the focus);
// a screen reader is alerted when it shows.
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
        QString closeError;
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
    // The gap between the loading row and the banner when both show, and between the header and the
    // bar; the page's own spacing.
    void setSpacing(int spacing);
    // Stands over `page` from now on, below `header` while that shows and at the top of the view else,
    // as wide as the header.
    void floatOver(QScrollArea& page, QWidget& header);

    const ModuleStatus& status() const { return status_; }
    QWidget* loadingRow() const { return loadingRow_; }
    ThemedLabel* loadingCaption() const { return caption_; }
    RoundedPanel* errorBanner() const { return banner_; }
    // While the banner is hidden the label holds the opening of the error; shown, the lines that fit.
    ThemedLabel* errorLabel() const { return error_; }
    // Shown only while the banner cannot show the whole error.
    PlainButton* copyErrorButton() const { return copy_; }
    PlainButton* closeErrorButton() const { return close_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showError();
    void closeError();
    // Over the page: where the header leaves room, as high as what shows needs.
    void place();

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
    PlainButton* close_;
    // The error the user closed; it stays closed while the model holds that error.
    std::optional<QString> closed_;
    QScrollArea* page_ = nullptr;
    QWidget* header_ = nullptr;
};

} // namespace vantrel
