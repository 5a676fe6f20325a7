#pragma once

#include <QWidget>

namespace vantrel {

class AppViewModel;

// The settings window: the registered settings view over the application model, 760 × 520, a dialog
// titled 设置 / Settings. Escape (when no control takes it, as an open list does) or Ctrl+W closes it;
// closing it does not end the application.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{760, 520};

    explicit SettingsWindow(AppViewModel& viewModel, QWidget* parent = nullptr);

    // The registered settings view; null while none is registered.
    QWidget* content() const { return content_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

} // namespace vantrel
