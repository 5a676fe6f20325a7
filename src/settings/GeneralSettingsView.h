#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace vantrel {

class AppViewModel;
class FormSection;
class ThemedLabel;

// The general tab: the interface language and the two module defaults (the market trend's sector
// scope, the dragon-tiger watch's window). It keeps no copy of a setting: every pick is written
// through the application model at once (which saves "settings.json"), and every change the model
// publishes, from here or from a screen, is shown at once.
class GeneralSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingsView(AppViewModel& viewModel, QWidget* parent = nullptr);

    QRadioButton* languageButton(int index) const;
    QComboBox* sectorScopePicker() const { return sectorScope_; }
    QComboBox* watchDaysPicker() const { return watchDays_; }
    ThemedLabel* languageTitle() const { return languageTitle_; }
    ThemedLabel* sectorScopeTitle() const { return sectorScopeTitle_; }
    ThemedLabel* watchDaysTitle() const { return watchDaysTitle_; }
    FormSection* defaultsSection() const { return defaults_; }

private:
    void refresh();
    void chooseLanguage(int index);

    AppViewModel& viewModel_;
    ThemedLabel* languageTitle_;
    QButtonGroup* languages_;
    FormSection* defaults_;
    ThemedLabel* sectorScopeTitle_;
    QComboBox* sectorScope_;
    ThemedLabel* watchDaysTitle_;
    QComboBox* watchDays_;
};

} // namespace vantrel
