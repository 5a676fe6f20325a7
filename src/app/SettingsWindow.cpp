/*
 * Builds a fixed-size top-level window around the view that the registered factory makes from the
 * application model, keeps its title in the interface language, and closes it through a Ctrl+W
 * action or a plain Escape that reaches its key handler.
 */
#include "app/SettingsWindow.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/input/AccessibleNames.h"

#include <QAction>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantrel {

SettingsWindow::SettingsWindow(AppViewModel& viewModel, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Qt leaves this window out when it decides whether the last window has closed, so a settings
    // window left open does not keep the application running either.
    setAttribute(Qt::WA_QuitOnClose, false);
    AccessibleNames::setDialog(*this);
    setAutoFillBackground(true);
    setFixedSize(contentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const ViewFactory factory = settingsViewFactory())
        content_ = factory(viewModel);
    if (content_)
        layout->addWidget(content_);

    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    followLanguage(this, viewModel, [this](const L10nStrings& texts) { setWindowTitle(uiText(texts.settingsTitle)); });
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc reaches the window only when no control took it: an open list closes itself alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vantrel
