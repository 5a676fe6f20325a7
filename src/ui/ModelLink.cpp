#include "ui/ModelLink.h"

#include "models/AppViewModel.h"

#include <QObject>

namespace vantrel {
namespace {

// Holds one subscription as a child of the widget that needs it.
class SubscriptionHolder : public QObject {
public:
    SubscriptionHolder(QObject* owner, Observable::Subscription subscription)
        : QObject(owner), subscription_(std::move(subscription))
    {
    }

private:
    Observable::Subscription subscription_;
};

} // namespace

void followModel(QObject* owner, Observable& model, std::function<void()> onChange)
{
    new SubscriptionHolder(owner, model.observe(std::move(onChange)));
}

void followScreen(QObject* owner, Observable& model, AppViewModel& viewModel, const std::function<void()>& redraw)
{
    followModel(owner, model, redraw);
    followModel(owner, viewModel, redraw);
    redraw();
}

void followScreenCardsLater(QObject* owner, Observable& model, AppViewModel& viewModel, bool modelHoldsContent,
                            bool& cardsLater, const std::function<void()>& redraw)
{
    cardsLater = modelHoldsContent;
    followScreen(owner, model, viewModel, redraw);
    if (cardsLater)
        QMetaObject::invokeMethod(owner, [&cardsLater, redraw] {
            cardsLater = false;
            redraw();
        }, Qt::QueuedConnection);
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
