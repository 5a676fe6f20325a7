#pragma once

#include "settings/KeyVault.h"

#include <QWidget>

class QTabWidget;

namespace vantrel {

class AppViewModel;
class DataSettingsView;
class GeneralSettingsView;

// The settings window's content: the general tab and the data tab, labelled in the interface
// language, on the window background. The tab shown is the tab view's own; nothing records it.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(AppViewModel& viewModel, KeyVault vault = KeyVault::keychain(), QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    GeneralSettingsView* generalTab() const { return general_; }
    DataSettingsView* dataTab() const { return data_; }

private:
    void relabel();

    AppViewModel& viewModel_;
    QTabWidget* tabs_;
    GeneralSettingsView* general_;
    DataSettingsView* data_;
};

} // namespace vantrel
