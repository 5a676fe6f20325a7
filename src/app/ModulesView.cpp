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
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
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

// A key that does something of its own, not a modifier held for the next one.
bool actingKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return false;
    default:
        return true;
    }
}

// Whether `control` shows whole on the page of `area` while the page stands at its top.
bool showsAtTop(const QScrollArea& area, const QWidget& control)
{
    return !area.widget() || control.mapTo(area.widget(), QPoint(0, control.height())).y() <= area.viewport()->height();
}

// Whether the user moves the focus or the page: a key, a mouse button, the wheel.
bool userActs(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
        return actingKey(static_cast<const QKeyEvent&>(event));
    default:
        return false;
    }
}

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
        if (auto* screen = qobject_cast<ScreenPage*>(kept.data()))
            connect(screen, &ScreenPage::blockBuilt, this, [this, screen] {
                if (opening_ == screen && screen->isVisible())
                    focusFirstControl(screen);
            });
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
    opening_ = nullptr;
    if (focusLeaves || !QApplication::focusWidget())
        focusOpenedPage(screen_ ? screen_.data() : grid_);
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
        focusOpenedPage(screen_ ? screen_.data() : grid_);
}

void ModulesView::focusShownPage()
{
    QWidget* page = screen_ ? screen_.data() : grid_;
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !page->isAncestorOf(focused))
        focusOpenedPage(page);
}

void ModulesView::focusOpenedPage(QWidget* page)
{
    auto* screen = qobject_cast<ScreenPage*>(page);
    auto* area = screen ? screen->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (area && screen->isBuildingBlock())
        area->setFocus(Qt::OtherFocusReason);
    else
        focusFirstControl(page);
    opening_ = screen;
    if (screen)
        qApp->installEventFilter(this);
}

bool ModulesView::eventFilter(QObject* watched, QEvent* event)
{
    if (userActs(*event)) {
        opening_ = nullptr;
        qApp->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void ModulesView::focusFirstControl(QWidget* page)
{
    if (QLayout* layout = page->layout())
        layout->activate();
    const std::vector<QWidget*> controls = ReadingOrder::controls(*page);
    // A screen's focus starts on its first control below the header where that shows with the page at
    // its top, else on the header's own controls: never out of sight, nor on the back button, where a
    // stray Enter would leave the screen.
    const auto* header = page->findChild<ModuleHeader*>();
    const auto inContent = [header](const QWidget* control) { return !header || !header->isAncestorOf(control); };
    const QWidget* back = header ? header->backButton() : nullptr;
    const auto notBack = [back](const QWidget* control) { return control != back; };
    auto first = std::find_if(controls.begin(), controls.end(), inContent);
    const auto* area = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (first == controls.end() || (area && !showsAtTop(*area, **first)))
        first = std::find_if(controls.begin(), controls.end(), notBack);
    if (first != controls.end())
        (*first)->setFocus(Qt::OtherFocusReason);
}

void ModulesView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::background));
}

} // namespace vantrel
