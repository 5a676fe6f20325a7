#include "ui/ModelLink.h"

#include "models/AppViewModel.h"

#include <QEvent>
#include <QWidget>

namespace vantrel {
namespace {

// Holds one subscription as a child of the widget that needs it.
class SubscriptionHolder : public QObject {
public:
    SubscriptionHolder(QObject* owner, Observable::Subscription subscription)
        : QObject(owner), subscription_(std::move(subscription))
    {}

private:
    Observable::Subscription subscription_;
};

// A screen's redraw after each change of its two models. While the screen is hidden inside its window
// (a module screen the user has left, kept for the next visit) the changes wait, and it redraws once,
// with what the models hold then, when it shows again: a hidden screen does no work for every publish.
class ScreenLink : public QObject {
public:
    ScreenLink(QObject* owner, Observable& model, AppViewModel& viewModel, std::function<void()> redraw)
        : QObject(owner), redraw_(std::move(redraw)), model_(model.observe([this] { changed(); })),
          viewModel_(viewModel.observe([this] { changed(); }))
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && pending_) {
            pending_ = false;
            redraw_();
        }
        return false;
    }

private:
    void changed()
    {
        const auto* owner = qobject_cast<const QWidget*>(parent());
        if (owner && owner->parentWidget() && owner->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            owner->isHidden()) {
            pending_ = true;
            return;
        }
        pending_ = false;
        redraw_();
    }

    std::function<void()> redraw_;
    bool pending_ = false;
    Observable::Subscription model_;
    Observable::Subscription viewModel_;
};

} // namespace

void followModel(QObject* owner, Observable& model, std::function<void()> onChange)
{
    new SubscriptionHolder(owner, model.observe(std::move(onChange)));
}

void followScreen(QObject* owner, Observable& model, AppViewModel& viewModel, const std::function<void()>& redraw)
{
    new ScreenLink(owner, model, viewModel, redraw);
    redraw();
}

void followScreenCardsLater(QObject* owner, Observable& model, AppViewModel& viewModel, bool modelHoldsContent,
                            bool& cardsLater, const std::function<void()>& redraw)
{
    cardsLater = modelHoldsContent;
    followScreen(owner, model, viewModel, redraw);
    if (cardsLater)
        QMetaObject::invokeMethod(
            owner,
            [&cardsLater, redraw] {
                cardsLater = false;
                redraw();
            },
            Qt::QueuedConnection);
}

void followLanguage(QObject* owner, AppViewModel& viewModel, std::function<void(const L10nStrings&)> apply)
{
    apply(viewModel.interfaceTexts());
    // Shared, because the model may call a copy of the observer.
    auto shown = std::make_shared<AppLanguage>(viewModel.settings().language);
    followModel(owner, viewModel, [&viewModel, apply = std::move(apply), shown] {
        if (viewModel.settings().language == *shown)
            return;
        *shown = viewModel.settings().language;
        apply(viewModel.interfaceTexts());
    });
}

} // namespace vantrel
