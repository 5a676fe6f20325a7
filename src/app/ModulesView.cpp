#include "app/ModulesView.h"

#include "app/ModuleGridView.h"
#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/NoticeBanner.h"
#include "ui/ScreenPage.h"
#include "ui/Theme.h"
#include "ui/UiText.h"

#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

ModulesView::ModulesView(AppViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), deploymentNotice_(new NoticeBanner), settingsNotice_(new NoticeBanner),
      saveNotice_(new NoticeBanner), stack_(new QStackedLayout), grid_(new ModuleGridView(viewModel, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* noticeRow = new QVBoxLayout;
    noticeRow->setContentsMargins(16, 12, 16, 0);
    noticeRow->setSpacing(8);
    for (NoticeBanner* notice : {deploymentNotice_, settingsNotice_, saveNotice_})
        noticeRow->addWidget(notice);
    column->addLayout(noticeRow);
    column->addLayout(stack_, 1);
    connect(deploymentNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissUnusableDeployment(); });
    connect(settingsNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissSettingsSetAside(); });
    connect(saveNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissSettingsSaveNotice(); });

    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(grid_);
    showSelection();
    showNotices();
    followModel(this, viewModel_, [this] {
        showSelection();
        showNotices();
    });
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void ModulesView::showNotices()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const QString dismiss = uiText(l10n.noticeDismiss);
    const auto shown = [](const std::optional<std::string>& text) {
        return text ? std::optional(uiText(*text)) : std::nullopt;
    };
    deploymentNotice_->setNotice(shown(viewModel_.unusableDeploymentNotice()), dismiss);
    std::optional<std::string> setAside;
    if (viewModel_.settingsSetAside())
        setAside = setAsideNotice(*viewModel_.settingsSetAside(), l10n.settingsSetAsideFormat, l10n.settingsKeptFormat);
    settingsNotice_->setNotice(shown(setAside), dismiss);
    saveNotice_->setNotice(shown(viewModel_.settingsSaveNotice()), dismiss);
}

void ModulesView::showSelection()
{
    const std::optional<AgentModule> selected = viewModel_.selectedModule();
    if (selected == shown_ && (!selected || screen_))
        return;
    // The stack turns the area's updates off and on again around each change of its page, and each
    // time walks every widget of both screens: once around the whole switch is enough.
    setUpdatesEnabled(false);
    showScreen(selected);
    setUpdatesEnabled(true);
}

void ModulesView::showScreen(std::optional<AgentModule> selected)
{
    const QPointer<QWidget> left = screen_;
    shown_ = selected;
    if (!selected) {
        screen_ = nullptr;
        grid_->verticalScrollBar()->setValue(0);
        stack_->setCurrentWidget(grid_);
    } else {
        QPointer<QWidget>& kept = screens_[static_cast<std::size_t>(*selected)];
        if (!kept) {
            const ViewFactory factory = screenFactory(*selected);
            kept = factory ? factory(viewModel_) : nullptr;
            if (kept)
                stack_->addWidget(kept);
        }
        // A module without a screen yet shows an empty area, made anew each time so that a screen
        // registered since is built.
        screen_ = kept ? kept.data() : new QWidget;
        if (!kept)
            stack_->addWidget(screen_);
        stack_->setCurrentWidget(screen_);
    }
    if (!left)
        return;
    if (auto* page = qobject_cast<ScreenPage*>(left.data())) {
        page->discardViewState();
    } else if (!std::count(screens_.begin(), screens_.end(), left)) {
        // Later, not now: the change may come from a click inside the area itself.
        stack_->removeWidget(left);
        left->deleteLater();
    }
}

void ModulesView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
