#pragma once

#include "data/Cancelled.h"
#include "data/MainExecutor.h"
#include "models/ErrorDescriber.h"
#include "models/Observable.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>

namespace vantrel {

class AShareDataProvider;
class ModuleModel;
class TradingCalendar;

// One task started by a module model. Its handle lives on the main thread.
class LoadTask {
public:
    void cancel() { stop_.request_stop(); }
    bool isCancelled() const { return stop_.stop_requested(); }

private:
    friend class ModuleModel;
    friend class LoadContext;
    bool isLive() const { return !ended_ && !isCancelled(); }

    std::stop_source stop_{std::nostopstate};
    bool ended_ = false; // main thread only
};

// What the worker half of a load may use: its stop token, and a way to write model state on the
// main thread while the load is still live (the model exists, the task is neither cancelled nor ended).
class LoadContext {
public:
    const std::stop_token& stop() const { return stop_; }
    void throwIfCancelled() const { vantrel::throwIfCancelled(stop_); }

    // Posts `write` to the main thread; it runs there only while the load is live.
    void onMain(std::function<void()> write) const;

    // Posts a progress line ("3/12 …") for the model's status bar, under the same rule.
    void progress(std::string text) const;

private:
    friend class ModuleModel;
    LoadContext(std::stop_token stop, std::shared_ptr<MainExecutor> main, std::weak_ptr<void> lifetime,
                std::shared_ptr<LoadTask> task, ModuleModel* model);

    std::stop_token stop_;
    std::shared_ptr<MainExecutor> main_;
    std::weak_ptr<void> lifetime_;
    std::shared_ptr<LoadTask> task_;
    ModuleModel* model_;
};

// The base of the eight module models: the status of the current load (loading flag, progress line,
// error text), the services every load uses, and `run`, the one launcher of a module's main load.
//
// A load has two halves. `fetch(const LoadContext&)` runs on a worker thread of its own: it blocks on
// the data provider and returns plain values; it must not touch the model. `publish(result)` runs on
// the main thread and writes the model's fields (through `assign`, so observers hear of it). Between
// them, on the main thread, comes the cancellation check: a load that was cancelled or superseded in
// the meantime publishes nothing.
//
// Only the current load ends a load. A new `run` cancels the task still running, clears the error
// text and sets the loading flag; when the superseded task ends, it writes nothing at all. The current
// task's ending sets the error text when it failed (never for a cancellation), then clears the loading
// flag and the progress line. Nothing here blocks the main thread.
class ModuleModel : public Observable {
public:
    struct Services {
        std::shared_ptr<AShareDataProvider> data;
        std::shared_ptr<TradingCalendar> calendar;
        std::shared_ptr<MainExecutor> main;
    };

    explicit ModuleModel(Services services);
    ~ModuleModel() override;

    bool isLoading() const { return isLoading_; }
    const std::optional<std::string>& errorText() const { return errorText_; }
    const std::optional<std::string>& progressText() const { return progressText_; }

    const std::shared_ptr<AShareDataProvider>& data() const { return services_.data; }
    const std::shared_ptr<TradingCalendar>& calendar() const { return services_.calendar; }
    const std::shared_ptr<MainExecutor>& mainExecutor() const { return services_.main; }

    // Turns a failure into status text; the application installs the localised describer.
    const ErrorDescriber& describe() const { return describe_; }
    void setDescribe(ErrorDescriber describe) { describe_ = std::move(describe); }

    // Cancels the running load: the loading flag turns false at once; the progress line goes when
    // the cancelled task ends, and no error text is written.
    void cancel();

protected:
    // Starts one main load as described above. `fetch` returns a value (or nothing) that is moved
    // into `publish`; either may throw, and whatever `publish` had assigned before throwing stays.
    template <class Fetch, class Publish>
    void run(Fetch fetch, Publish publish)
    {
        beginRun();
        task_ = startTask(workerBody(std::move(fetch), std::move(publish)),
                          [this](LoadTask& task, MainStep step, std::exception_ptr error) {
                              endRun(task, std::move(step), std::move(error));
                          });
    }

    // Starts a secondary load that keeps state of its own (busy flag, error text): the same two
    // halves, then on the main thread, if the model still exists, either `publish(result)` or
    // `fail(error)` — with a Cancelled error when the task was cancelled before it could publish,
    // or when `fetch` threw one. The caller keeps the handle if it wants to cancel the task.
    template <class Fetch, class Publish, class Fail>
    std::shared_ptr<LoadTask> launch(Fetch fetch, Publish publish, Fail fail)
    {
        return startTask(
            workerBody(std::move(fetch), std::move(publish)),
            [fail = std::move(fail)](LoadTask&, MainStep step, std::exception_ptr error) mutable {
                if (step) {
                    try {
                        step();
                        return;
                    } catch (...) {
                        error = std::current_exception();
                    }
                }
                fail(error);
            });
    }

    void setProgressText(std::optional<std::string> text) { assign(progressText_, std::move(text)); }

private:
    friend class LoadContext;

    // The main-thread half of a finished fetch: publishes its result.
    using MainStep = std::function<void()>;
    using WorkerBody = std::function<MainStep(const LoadContext&)>;
    // Called on the main thread while the model exists, with the step of a fetch that succeeded and
    // was not cancelled, or with its error (Cancelled when it was cancelled).
    using Ending = std::function<void(LoadTask& task, MainStep step, std::exception_ptr error)>;

    template <class Fetch, class Publish>
    static WorkerBody workerBody(Fetch fetch, Publish publish)
    {
        return [fetch = std::move(fetch), publish = std::move(publish)](const LoadContext& load) mutable -> MainStep {
            using Result = std::invoke_result_t<Fetch&, const LoadContext&>;
            if constexpr (std::is_void_v<Result>) {
                fetch(load);
                return [publish = std::move(publish)]() mutable { publish(); };
            } else {
                auto result = std::make_shared<Result>(fetch(load));
                return [publish = std::move(publish), result]() mutable { publish(std::move(*result)); };
            }
        };
    }

    std::shared_ptr<LoadTask> startTask(WorkerBody body, Ending ending);
    void beginRun();
    void endRun(LoadTask& task, MainStep step, std::exception_ptr error);

    Services services_;
    bool isLoading_ = false;
    std::optional<std::string> errorText_;
    std::optional<std::string> progressText_;
    ErrorDescriber describe_ = describeErrorPlainly;
    std::shared_ptr<LoadTask> task_;
    // Expires with the model; closures posted by its tasks check it before touching the model.
    std::shared_ptr<void> lifetime_;
};

} // namespace vantrel
