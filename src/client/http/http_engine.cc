#include "client/http/http_engine.h"

#include <cxxabi.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <limits>

#include "client/http/running_threads.h"
#include "core/per_process.h"

namespace pellrun::client {

namespace {

// Runs one callback of the loop. Callbacks must not throw; one that does
// (an allocation failure, say) is dropped so the I/O thread keeps serving
// every other call. The host ending the thread (a completion that enters
// Python as the interpreter finalizes) passes: it may never be stopped.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const abi::__forced_unwind&) {
    throw;
  } catch (...) {
  }
}

// Longest single wait of the loop when nothing is due; posts wake it early.
constexpr int kMaxPollMs = 1000;

// libcurl's process-wide initialisation, done when the library is loaded:
// libcurl wants it done before any other thread can use it, and one done on
// first use could be half done when another thread forks. (This file is
// linked wherever libcurl is used here.)
const CURLcode g_curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT);

}  // namespace

Transfer::Transfer() : easy_(curl_easy_init()) {}

Transfer::~Transfer() { release_easy(); }

void Transfer::release_easy() noexcept {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  easy_ = nullptr;
}

namespace {

// This process's engine once it is made; never destroyed. A forked child
// starts without one: its parent's copy is left where it is.
std::atomic<std::shared_ptr<HttpEngine>*> g_shared{nullptr};

// The engine whose I/O thread this is, if any.
thread_local HttpEngine* t_io_engine = nullptr;

// Whether the exit hook is installed. It is installed with the first engine,
// so that it runs before the static objects made until then are destroyed.
// A flag, not a guard another thread could be found inside at a fork.
std::atomic<bool> g_exit_hook{false};

// Made on a thread when it first posts to an engine: as the thread ends, it
// tells its process's engine, which then looks whether any thread but its
// own is left (HttpEngine::run).
struct PostingThread {
  PostingThread() = default;
  PostingThread(const PostingThread&) = delete;
  PostingThread& operator=(const PostingThread&) = delete;
  ~PostingThread() {
    if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) {
      (*engine)->thread_ending(::gettid());
    }
  }
};

void mark_posting_thread() {
  thread_local const PostingThread marked;
  static_cast<void>(marked);
}

}  // namespace

// The fork handlers around this process's engine, installed when the
// library is loaded (a hook installed on first use could be half installed
// when another thread forks, and the child would wait on it for ever).
struct EngineProcessHooks {
  EngineProcessHooks() { pthread_atfork(&before_fork, &after_fork_in_parent, &after_fork_in_child); }
  static void before_fork() {
    if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) (*engine)->hold_for_fork();
  }
  static void after_fork_in_parent() {
    if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) (*engine)->release_after_fork();
  }
  // On the child's one thread, before fork() returns there.
  static void after_fork_in_child() { g_shared.store(nullptr, std::memory_order_relaxed); }
};

namespace {
const EngineProcessHooks g_process_hooks;
}  // namespace

std::shared_ptr<HttpEngine> HttpEngine::shared() {
  if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) return *engine;
  return make_shared_engine();
}

std::shared_ptr<HttpEngine> HttpEngine::make_shared_engine() {
  if (!g_exit_hook.exchange(true)) std::atexit(stop_shared);
  auto made = std::make_unique<std::shared_ptr<HttpEngine>>(new HttpEngine());
  std::shared_ptr<HttpEngine>* first = nullptr;
  if (g_shared.compare_exchange_strong(first, made.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
    return *made.release();
  }
  // Another thread made this process's engine meanwhile; this one's thread
  // is stopped and joined as `made` goes.
  return *first;
}

void HttpEngine::stop_shared() {
  if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) (*engine)->stop_and_join();
}

void HttpEngine::stop_and_join() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_);
  if (thread_.joinable() && !on_io_thread()) thread_.join();
}

HttpEngine::HttpEngine() : generation_(core::fork_generation()) {
  multi_ = curl_multi_init();
  // Connections are pooled per client through share handles; the multi's
  // own cache only serves transfers without one.
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
  std::promise<void> started;
  auto ready = started.get_future();
  thread_ = std::thread([this, &started] {
    io_thread_id_ = std::this_thread::get_id();
    t_io_engine = this;
    started.set_value();
    run();
  });
  ready.wait();
}

void HttpEngine::hold_for_fork() {
  if (on_io_thread()) return;  // forked by one of its own callbacks: it is between nothing
  std::unique_lock lock(fork_mu_);
  ++forks_pending_;
  curl_multi_wakeup(multi_);
  fork_cv_.wait_for(lock, kForkWaitLimit, [this] { return parked_ || outside_ > 0; });
}

void HttpEngine::release_after_fork() {
  if (on_io_thread()) return;
  {
    std::lock_guard lock(fork_mu_);
    --forks_pending_;
  }
  fork_cv_.notify_all();
}

void HttpEngine::park_while_forking() {
  if (forks_pending_.load() == 0) return;
  std::unique_lock lock(fork_mu_);
  parked_ = true;
  fork_cv_.notify_all();
  fork_cv_.wait(lock, [this] { return forks_pending_.load() == 0; });
  parked_ = false;
}

HttpEngine::OutsideWait::OutsideWait() noexcept : engine_(t_io_engine) {
  if (engine_ == nullptr) return;
  {
    std::lock_guard lock(engine_->fork_mu_);
    ++engine_->outside_;
  }
  engine_->fork_cv_.notify_all();
}

HttpEngine::OutsideWait::~OutsideWait() {
  if (engine_ == nullptr) return;
  std::unique_lock lock(engine_->fork_mu_);
  engine_->fork_cv_.wait(lock, [this] { return engine_->forks_pending_.load() == 0; });
  --engine_->outside_;
}

HttpEngine::~HttpEngine() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
  if (thread_.joinable()) {
    if (on_io_thread()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
}

void HttpEngine::post(std::function<void()> task) {
  if (generation_ != core::fork_generation()) {
    // The parent's engine in a forked child: its lock may be held by a
    // thread the child does not have, and a wake-up would reach the
    // parent's I/O thread. Destroying the task could destroy a call whose
    // transfer is in the parent's multi handle, so it is kept for good.
    static_cast<void>(new std::function<void()>(std::move(task)));
    return;
  }
  if (!on_io_thread()) mark_posting_thread();
  {
    std::lock_guard lock(mu_);
    if (stop_) return;
    tasks_.push_back(std::move(task));
  }
  curl_multi_wakeup(multi_);
}

void HttpEngine::thread_ending(pid_t thread) {
  {
    std::lock_guard lock(mu_);
    if (stop_) return;
    ending_.push_back(thread);
  }
  curl_multi_wakeup(multi_);
}

HttpEngine::TimerId HttpEngine::add_timer(Clock::time_point when, std::function<void()> fn) {
  const TimerId id = next_timer_++;
  auto it = timers_.emplace(when, std::make_pair(id, std::move(fn)));
  timer_index_.emplace(id, it);
  return id;
}

void HttpEngine::cancel_timer(TimerId id) {
  auto found = timer_index_.find(id);
  if (found == timer_index_.end()) return;
  timers_.erase(found->second);
  timer_index_.erase(found);
}

void HttpEngine::start(Transfer& transfer) {
  curl_easy_setopt(transfer.easy_, CURLOPT_PRIVATE, &transfer);
  const CURLMcode rc = curl_multi_add_handle(multi_, transfer.easy_);
  if (rc != CURLM_OK) {
    guarded([&] { transfer.on_done(CURLE_FAILED_INIT); });
    return;
  }
  transfer.active_ = true;
}

void HttpEngine::abandon(Transfer& transfer) {
  if (!transfer.active_) return;
  curl_multi_remove_handle(multi_, transfer.easy_);
  transfer.active_ = false;
}

void HttpEngine::unpause(Transfer& transfer) {
  if (transfer.active_) curl_easy_pause(transfer.easy_, CURLPAUSE_CONT);
}

void HttpEngine::drain_tasks() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mu_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) guarded(task);
}

void HttpEngine::run_due_timers() {
  const auto now = Clock::now();
  // Timers added by a callback for "now" run in the next round, so a
  // zero-delay loop cannot starve the transfers.
  std::vector<std::function<void()>> due;
  while (!timers_.empty() && timers_.begin()->first <= now) {
    auto it = timers_.begin();
    timer_index_.erase(it->second.first);
    due.push_back(std::move(it->second.second));
    timers_.erase(it);
  }
  for (auto& fn : due) guarded(fn);
}

void HttpEngine::reap_completions() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    curl_multi_remove_handle(multi_, easy);
    if (transfer != nullptr) {
      transfer->active_ = false;
      guarded([&] { transfer->on_done(code); });
    }
  }
}

void HttpEngine::run() {
  const pid_t own = ::gettid();
  std::vector<pid_t> besides;  // this thread, and the threads ending now
  auto next_look = Clock::now() + kLastThreadCheck;
  for (;;) {
    park_while_forking();
    {
      std::lock_guard lock(mu_);
      if (stop_) break;
      besides.swap(ending_);
    }
    // No other thread running: nobody is left to call, and this thread
    // must not keep the process alive.
    if (!besides.empty() || Clock::now() >= next_look) {
      besides.push_back(own);
      const bool alone = !other_threads_running(besides);
      besides.clear();
      next_look = Clock::now() + kLastThreadCheck;
      if (alone) {
        std::lock_guard lock(mu_);
        stop_ = true;
        break;
      }
    }
    drain_tasks();
    run_due_timers();
    int running = 0;
    curl_multi_perform(multi_, &running);
    reap_completions();

    // Sleep until the next timer, libcurl's own deadline or a wake-up.
    long curl_ms = -1;
    curl_multi_timeout(multi_, &curl_ms);
    long wait_ms = kMaxPollMs;
    if (curl_ms >= 0) wait_ms = std::min(wait_ms, curl_ms);
    const auto wait_until = [&](Clock::time_point when) {
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
      wait_ms = std::min<long>(wait_ms, std::max<long>(0, static_cast<long>(ms)));
    };
    if (!timers_.empty()) wait_until(timers_.begin()->first);
    wait_until(next_look);
    {
      std::lock_guard lock(mu_);
      if (!tasks_.empty() || !ending_.empty() || stop_) wait_ms = 0;
    }
    if (wait_ms > 0) curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait_ms), nullptr);
  }
  // Stopping: abandon whatever is still in flight; nobody waits for it now.
  timers_.clear();
  timer_index_.clear();
  {
    std::lock_guard lock(fork_mu_);
    parked_ = true;  // for good: a fork has nothing more to wait for
  }
  fork_cv_.notify_all();
}

}  // namespace pellrun::client
