#include "app/ModulesView.h"

#include "app/ModuleGridView.h"
#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/charts/ChartText.h"
#include "ui/controls/NoticeBanner.h"
#include "ui/controls/PlainButton.h"
#include "ui/input/ReadingOrder.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ScreenPage.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace vantrel {
namespace {

// From the area's first show to the first screen built ahead: the window's first frames come first.
constexpr std::chrono::milliseconds firstPauseAhead{400};
// Between two slices: long enough for the main thread to wait for input in between.
constexpr std::chrono::milliseconds pauseAhead{30};
// The glyphs are warmed in shorter slices, with a pause just long enough for a wait for input.
constexpr std::chrono::microseconds warmSlice{2500};
constexpr std::chrono::milliseconds pauseWarm{1};

} // namespace

ModulesView::ModulesView(AppViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), deploymentNotice_(new NoticeBanner), settingsNotice_(new NoticeBanner),
      saveNotice_(new NoticeBanner), area_(new QVBoxLayout), grid_(new ModuleGridView(viewModel, this))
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
    column->addLayout(area_, 1);
    connect(
        deploymentNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissUnusableDeployment(); });
    connect(
        settingsNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissSettingsSetAside(); });
    connect(saveNotice_, &NoticeBanner::dismissed, this, [this] { viewModel_.dismissSettingsSaveNotice(); });

    area_->setContentsMargins(0, 0, 0, 0);
    area_->addWidget(grid_, 1);
    showSelection();
    showNotices();
    followModel(
        this, viewModel_,
        [this] {
            showSelection();
            showNotices();
        });
    Theme::onAppearanceChanged(this, [this] { update(); });
    ahead_.setSingleShot(true);
    connect(&ahead_, &QTimer::timeout, this, &ModulesView::buildNextAhead);
}

void ModulesView::buildScreensAhead()
{
    buildingAhead_ = true;
    if (isVisible())
        ahead_.start(firstPauseAhead);
}

bool ModulesView::isBuildingAhead() const
{
    return buildingAhead_;
}

void ModulesView::buildNextAhead()
{
    if (toLayOut_) {
        // Laid out at the size the shown page has, which is the size it will show at.
        QWidget* page = screen_ ? screen_.data() : grid_;
        toLayOut_->setGeometry(page->geometry());
        toLayOut_->ensurePolished();
        if (QLayout* layout = toLayOut_->layout())
            layout->activate();
        toLayOut_ = nullptr;
        ahead_.start(pauseAhead);
        return;
    }
    const auto next = std::find_if(allAgentModules.begin(), allAgentModules.end(), [this](AgentModule module) {
        return !screens_[static_cast<std::size_t>(module)] && screenFactory(module);
    });
    if (next == allAgentModules.end()) {
        warmNext();
        return;
    }
    QWidget* built = keptScreen(*next);
    built->hide(); // kept out of sight when the area's layout takes it
    area_->addWidget(built, 1);
    toLayOut_ = built;
    ahead_.start(pauseAhead);
}

void ModulesView::warmNext()
{
    if (!warmer_)
        warmer_.emplace(glyphJobs(), devicePixelRatioF());
    if (warmer_->warmFor(warmSlice)) {
        ahead_.start(pauseWarm);
        return;
    }
    warmer_.reset();
    buildingAhead_ = false;
}

std::vector<GlyphWarmer::Job> ModulesView::glyphJobs() const
{
    const QString interfaceCharacters = distinctCharacters(commonSymbols() + allTexts(viewModel_.interfaceTexts()));
    // Names of stocks, industries and concepts come in the charts' name fonts and in the small regular
    // styles of the lists; the larger and bolder styles carry the interface's own texts.
    std::vector<QFont> nameFonts = ChartText::nameFonts();
    std::vector<QFont> otherFonts;
    for (const QFont& font : TextStyles::fontsAskedFor()) {
        const bool listFont =
            font.weight() < QFont::DemiBold && font.pixelSize() <= TextStyles::pixelSize(TextStyle::callout);
        (listFont ? nameFonts : otherFonts).push_back(font);
    }
    std::vector<GlyphWarmer::Job> jobs;
    const QString names = commonHanzi() + interfaceCharacters;
    for (const QFont& font : nameFonts)
        if (std::none_of(jobs.begin(), jobs.end(), [&font](const GlyphWarmer::Job& job) { return job.font == font; }))
            jobs.push_back({font, names});
    for (const QFont& font : otherFonts)
        jobs.push_back({font, interfaceCharacters});
    return jobs;
}

QWidget* ModulesView::keptScreen(AgentModule module)
{
    QPointer<QWidget>& kept = screens_[static_cast<std::size_t>(module)];
    if (!kept) {
        const ViewFactory factory = screenFactory(module);
        kept = factory ? factory(viewModel_) : nullptr;
    }
    return kept;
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
    showScreen(selected);
}

void ModulesView::showScreen(std::optional<AgentModule> selected)
{
    const QPointer<QWidget> left = screen_;
    shown_ = selected;
    screen_ = nullptr;
    if (selected) {
        // A module without a screen yet shows an empty area, made anew each time so that a screen
        // registered since is built.
        QWidget* kept = keptScreen(*selected);
        screen_ = kept ? kept : new QWidget;
    }
    // The focus inside the page that leaves goes to the first control of the one that comes, not on
    // along the leaving page's controls as they hide.
    QWidget* leaving = left ? left.data() : grid_;
    QWidget* focused = QApplication::focusWidget();
    const bool focusLeaves = focused && leaving->isAncestorOf(focused);
    if (focusLeaves)
        focused->clearFocus();
    // Only the page that leaves and the one that comes are touched: the stacked layout's way, which
    // turns the updates of the whole area off and on, would walk every kept screen on each switch.
    leaving->hide();
    if (screen_) {
        if (area_->indexOf(screen_) < 0)
            area_->addWidget(screen_, 1);
        screen_->show();
    } else {
        grid_->verticalScrollBar()->setValue(0);
        grid_->show();
    }
    if (focusLeaves || !QApplication::focusWidget())
        focusFirstControl(screen_ ? screen_.data() : grid_);
    if (!left)
        return;
    if (auto* page = qobject_cast<ScreenPage*>(left.data())) {
        page->discardViewState();
    } else if (!std::count(screens_.begin(), screens_.end(), left)) {
        // Later, not now: the change may come from a click inside the area itself.
        area_->removeWidget(left);
        left->deleteLater();
    }
}

void ModulesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (buildingAhead_ && !ahead_.isActive())
        ahead_.start(firstPauseAhead);
    // The window's focus starts on the first control of the page on show.
    if (!window()->focusWidget())
        focusFirstControl(screen_ ? screen_.data() : grid_);
}

void ModulesView::focusFirstControl(QWidget* page)
{
    if (QLayout* layout = page->layout())
        layout->activate();
    const std::vector<QWidget*> controls = ReadingOrder::controls(*page);
    // A screen's focus starts in its content, not on the header's back button, where a stray Enter
    // would leave the screen: below the header, else on the header's own controls.
    const auto* header = page->findChild<ModuleHeader*>();
    const auto inContent = [header](const QWidget* control) { return !header || !header->isAncestorOf(control); };
    const QWidget* back = header ? header->backButton() : nullptr;
    const auto notBack = [back](const QWidget* control) { return control != back; };
    auto first = std::find_if(controls.begin(), controls.end(), inContent);
    if (first == controls.end())
        first = std::find_if(controls.begin(), controls.end(), notBack);
    if (first != controls.end())
        (*first)->setFocus(Qt::OtherFocusReason);
}

void ModulesView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
