/*
 * Puts the sidebar and the module area, both over the same application model, into a horizontal
 * splitter and paints the background behind them. The title is worked out from the model at each
 * call rather than kept, and keyboard focus steps try ReadingOrder before Qt's own tab order.
 */
#include "app/RootView.h"

#include "app/ModulesView.h"
#include "app/SidebarView.h"
#include "models/AppViewModel.h"
#include "ui/UiText.h"
#include "ui/input/ReadingOrder.h"
#include "ui/page/ModuleTable.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>

namespace vantrel {
namespace {

// A one-pixel rule in the border colour; Qt widens its grab area beyond the painted line.
class RuleHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(contentsRect(), Theme::color(ThemeColor::border));
    }
};

class RuleSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new RuleHandle(orientation(), this); }
};

} // namespace

// Both columns are made without a parent; addWidget hands them to the splitter, which owns them
// from then on.
RootView::RootView(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), splitter_(new RuleSplitter(Qt::Horizontal, this)),
      sidebar_(new SidebarView(viewModel, std::move(openSettings))), modules_(new ModulesView(viewModel))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    // The splitter opens each column at its size hint and gives the rest to the module area.
    sidebar_->setIdealWidth(sidebarIdealWidth);
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    sidebar_->setMaximumWidth(sidebarMaximumWidth);
    splitter_->setHandleWidth(1);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(modules_);
    // With stretch 0 against 1, a window widened from 1000 to 1200 gives the extra 200 to the
    // module area, and the sidebar keeps its width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // Colours are looked up at each paint, so a repaint is enough to take on the new appearance.
    Theme::onAppearanceChanged(this, [this] { update(); });
}

bool RootView::isSidebarShown() const
{
    // Asks about the sidebar's own state: isVisible would also be false while the window itself is
    // not shown.
    return !sidebar_->isHidden();
}

void RootView::setSidebarShown(bool shown)
{
    sidebar_->setVisible(shown);
}

QString RootView::title(const AppViewModel& viewModel)
{
    const L10nStrings& texts = viewModel.interfaceTexts();
    if (const auto& module = viewModel.selectedModule())
        return moduleName(*module, texts);
    return uiText(texts.appName);
}

bool RootView::focusNextPrevChild(bool next)
{
    // Qt's tab order is used only when moveFocus returns false.
    return ReadingOrder::moveFocus(*this, next) || QWidget::focusNextPrevChild(next);
}

void RootView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
