#include "app/ModulesView.h"

#include "app/ModuleGridView.h"
#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>

namespace vantrel {

ModulesView::ModulesView(AppViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), stack_(new QStackedLayout(this)), grid_(new ModuleGridView(viewModel, this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(grid_);
    showSelection();
    followModel(this, viewModel_, [this] { showSelection(); });
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void ModulesView::showSelection()
{
    const std::optional<AgentModule> selected = viewModel_.selectedModule();
    if (selected == shown_ && (!selected || screen_))
        return;
    if (screen_) {
        // Later, not now: the change may come from a click inside the screen itself.
        stack_->removeWidget(screen_);
        screen_->hide();
        screen_->deleteLater();
        screen_ = nullptr;
    }
    shown_ = selected;
    if (!selected) {
        grid_->verticalScrollBar()->setValue(0);
        stack_->setCurrentWidget(grid_);
        return;
    }
    const ViewFactory factory = screenFactory(*selected);
    QWidget* built = factory ? factory(viewModel_) : nullptr;
    screen_ = built ? built : new QWidget;
    stack_->addWidget(screen_);
    stack_->setCurrentWidget(screen_);
}

void ModulesView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
