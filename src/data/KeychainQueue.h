#pragma once

#include "data/KeychainStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace vantrel {

// The calls of a keychain as KeychainQueue runs them. Each may block as long as its keychain takes
// (an unlock prompt, a service that never answers); a requested `stop` asks it to end early.
struct KeychainBackend {
    std::function<SecretRead(const std::string& account, std::stop_token stop)> read;
    std::function<std::int32_t(const std::string& secret, const std::string& account, std::stop_token stop)> store;
    std::function<std::int32_t(const std::string& account, std::stop_token stop)> remove;

    // KeychainStore's calls: the user's Secret Service.
    static KeychainBackend system();
};

// The one road to a keychain. Its calls run one at a time, in the order asked, on a thread of the
// queue's own, so no caller ever blocks in the keychain itself. A read asked for while a read of the
// same account waits or runs (with no change of that account asked for after it) shares that read's
// answer: concurrent requests make one read, and so at most one unlock prompt. Every call is answered
// within `bound` of its turn: one that takes longer is stopped and answered as failed (unreadable;
// KeychainStore::notAvailable), and the next one starts once the stopped call has come back. A read
// that nobody waits for any more is stopped or dropped. Once a read has found the keychain locked or
// unreachable, the waiting reads of that account answer so at once for `quiet`, so that a run of
// requests neither waits out the bound nor brings up a prompt one after the other; the asynchronous
// read (the user's own look) always asks. The queue's threads are never joined, so a keychain call
// that does not come back holds up no caller and no end of the process.
class KeychainQueue {
public:
    static constexpr std::chrono::milliseconds defaultBound{4000};
    static constexpr std::chrono::milliseconds defaultQuiet{30000};

    explicit KeychainQueue(KeychainBackend backend, std::chrono::milliseconds bound = defaultBound,
                           std::chrono::milliseconds quiet = defaultQuiet);
    // Answers what is still asked as failed and lets the threads end once their call comes back.
    ~KeychainQueue();
    KeychainQueue(const KeychainQueue&) = delete;
    KeychainQueue& operator=(const KeychainQueue&) = delete;

    // The queue over the system keychain, shared by the whole process and kept to its end.
    static const std::shared_ptr<KeychainQueue>& system();

    // Waits for the account's item; unreadable when the answer does not come in time, when `stop` is
    // requested first, or within `quiet` of a read that found the keychain unreadable.
    SecretRead read(const std::string& account, std::stop_token stop);

    // The same without waiting, and a change of the item: `done` gets the answer, on a thread of the
    // queue.
    void requestRead(const std::string& account, std::function<void(SecretRead)> done);
    void requestStore(const std::string& secret, const std::string& account, std::function<void(std::int32_t)> done);
    void requestRemove(const std::string& account, std::function<void(std::int32_t)> done);

private:
    struct Job;
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vantrel
