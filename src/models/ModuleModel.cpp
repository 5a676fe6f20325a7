/*
 * Runs loads on detached worker threads and brings their outcome back to the main thread.
 * startTask executes the body on the worker and posts its step or error; the ending then runs on
 * the main thread, which for a main load is endRun. Posted closures test lifetime_ before touching
 * the model, and task_ identifies the load that owns the status fields.
 */
#include "models/ModuleModel.h"

#include <thread>

namespace vantrel {

LoadContext::LoadContext(std::stop_token stop, std::shared_ptr<MainExecutor> main, std::weak_ptr<void> lifetime,
                         std::shared_ptr<LoadTask> task, ModuleModel* model)
    : stop_(std::move(stop)), main_(std::move(main)), lifetime_(std::move(lifetime)), task_(std::move(task)),
      model_(model)
{}

void LoadContext::onMain(std::function<void()> write) const
{
    // Both conditions are tested when the closure runs, not when it is posted, so a cancellation
    // in between still drops the write.
    main_->post([lifetime = lifetime_, task = task_, write = std::move(write)] {
        if (!lifetime.expired() && task->isLive())
            write();
    });
}

void LoadContext::progress(std::string text) const
{
    onMain([model = model_, text = std::move(text)] { model->setProgressText(text); });
}

ModuleModel::ModuleModel(Services services) : services_(std::move(services)), lifetime_(std::make_shared<int>(0)) {}

ModuleModel::~ModuleModel()
{
    // The worker ends on its own; whatever it posts finds the lifetime expired.
    if (task_)
        task_->cancel();
}

void ModuleModel::cancel()
{
    if (task_)
        task_->cancel();
    assign(isLoading_, false);
}

void ModuleModel::beginRun()
{
    if (task_)
        task_->cancel();
    assign(errorText_, std::nullopt);
    assign(isLoading_, true);
}

void ModuleModel::endRun(LoadTask& task, MainStep step, std::exception_ptr error)
{
    if (step) {
        try {
            step();
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Checked after the step, because publishing may itself have started a new load.
    if (&task != task_.get())
        return; // superseded: the load that replaced it owns the status now
    if (error && !isCancellation(error))
        assign(errorText_, describe_(error));
    assign(isLoading_, false);
    assign(progressText_, std::nullopt);
}

std::shared_ptr<LoadTask> ModuleModel::startTask(WorkerBody body, Ending ending)
{
    auto task = std::make_shared<LoadTask>();
    std::jthread worker([body = std::move(body), ending = std::move(ending), main = services_.main,
                         lifetime = std::weak_ptr<void>(lifetime_), task, model = this](std::stop_token stop) mutable {
        const LoadContext load(stop, main, lifetime, task, model);
        MainStep step;
        std::exception_ptr error;
        try {
            step = body(load);
        } catch (...) {
            error = std::current_exception();
        }
        // The fetch's closures (and with them anything they captured) go here, on the worker.
        body = nullptr;
        main->post([ending = std::move(ending), lifetime = std::move(lifetime), task = std::move(task),
                    step = std::move(step), error = std::move(error)]() mutable {
            if (lifetime.expired())
                return;
            // From here isLive() is false, and writes of this task that are still queued do
            // nothing.
            task->ended_ = true;
            if (task->isCancelled()) {
                // A cancellation overrides a finished fetch and any other error alike.
                step = nullptr;
                error = std::make_exception_ptr(Cancelled{});
            }
            ending(*task, std::move(step), std::move(error));
        });
    });
    task->stop_ = worker.get_stop_source();
    // Without detaching, the jthread's destructor would request a stop and join, cancelling the
    // load and blocking the caller.
    worker.detach();
    return task;
}

} // namespace vantrel
