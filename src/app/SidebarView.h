#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QListWidget;

namespace vantrel {

class AppViewModel;
class FittedText;
class PlainButton;
class ThemedLabel;
struct L10nStrings;

// The left column of the main window: the brand header (a click returns to the module grid), the
// list of the eight modules, whose selection is the application's selected module both ways, and
// the bottom bar with the data-source line and the settings button. Keeps no state of its own and
// follows the interface language in place.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    SidebarView(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent = nullptr);

    // The width the sidebar asks for when nothing else decides.
    void setIdealWidth(int width);
    QSize sizeHint() const override;

    QAbstractButton* brandHeader() const { return brandHeader_; }
    ThemedLabel* brandTitle() const { return brandTitle_; }
    FittedText* tagline() const { return tagline_; }
    ThemedLabel* sectionHeader() const { return sectionHeader_; }
    QListWidget* moduleList() const { return list_; }
    FittedText* dataSourceLine() const { return dataSource_; }
    PlainButton* settingsButton() const { return settings_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildBrandHeader();
    QWidget* buildModuleList();
    QWidget* buildBottomBar();
    void retranslate(const L10nStrings& texts);
    // Moves the list's selection to the selected module without selecting it again.
    void showSelection();
    void onListSelectionChanged();

    AppViewModel& viewModel_;
    std::function<void()> openSettings_;
    QAbstractButton* brandHeader_ = nullptr;
    ThemedLabel* brandTitle_ = nullptr;
    FittedText* tagline_ = nullptr;
    ThemedLabel* sectionHeader_ = nullptr;
    QListWidget* list_ = nullptr;
    FittedText* dataSource_ = nullptr;
    PlainButton* settings_ = nullptr;
    bool showingSelection_ = false;
    int idealWidth_ = 0;
};

} // namespace vantrel
