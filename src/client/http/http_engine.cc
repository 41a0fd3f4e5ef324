#include "client/http/http_engine.h"

#include <cxxabi.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <system_error>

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

// The I/O thread's name, as tools that list a process's threads show it.
constexpr const char* kThreadName = "pellrun-http";

// The steps a leading thread still makes once its call is done, for the
// tasks that the call's end posted (its transfer's release takes one).
constexpr int kStepsAfterDone = 2;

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
// Whether this thread runs that engine's loop as a thread that leads it
// (lead_while_waiting) rather than as its own I/O thread.
thread_local bool t_leading = false;

// Keeps what the child's copy of the loop has not run: it is the parent's,
// and destroying it could end a transfer of the parent's multi handle.
template <class T>
void keep_for_good(T&& what) {
  static_cast<void>(new std::decay_t<T>(std::forward<T>(what)));
}

// The host's function for a loop that ends for want of work, if any.
std::atomic<void (*)()> g_loop_ending_hook{nullptr};

// Set by tests: every start of a loop's thread fails (refuse_thread_starts).
std::atomic<bool> g_thread_starts_refused{false};

// Whether the exit hook is installed. It is installed with the first engine,
// so that it runs before the static objects made until then are destroyed.
// A flag, not a guard another thread could be found inside at a fork.
std::atomic<bool> g_exit_hook{false};

}  // namespace

// A thread's mark as a poster: made on a thread when it first posts, it
// counts the thread in the posting_threads_ of the engine it posted to, and
// takes it off as the thread ends. The mark is per thread but the count is
// per process: a child forked on a thread has that thread's mark, made in
// its parent, which counts in the parent's engine and not in the child's;
// the thread's first post in the child counts it there.
struct PostingThread {
  HttpEngine* engine = nullptr;  // where the thread counts (engines are never destroyed)
  std::uint64_t generation = 0;  // the process where it counts (core::fork_generation())
  bool ended = false;            // the thread is running its thread-local destructors

  PostingThread() = default;
  PostingThread(const PostingThread&) = delete;
  PostingThread& operator=(const PostingThread&) = delete;
  ~PostingThread() {
    ended = true;
    if (engine != nullptr && generation == core::fork_generation()) engine->posting_thread_ended();
  }

  // Whether a post of this thread to `to` (an engine of this process) must
  // count the thread there. A thread whose mark is gone already counts
  // nowhere any more: its posts keep the loop running by what they leave
  // pending only.
  bool counts_in(const HttpEngine* to, std::uint64_t process) const noexcept {
    return !ended && (engine != to || generation != process);
  }
};

namespace {

thread_local PostingThread t_posting;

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
  // Another thread made this process's engine meanwhile; this one, never
  // posted to, goes with `made`.
  return *first;
}

void HttpEngine::stop_shared() {
  if (std::shared_ptr<HttpEngine>* engine = g_shared.load(std::memory_order_acquire)) (*engine)->stop_and_join();
}

void HttpEngine::set_loop_ending_hook(void (*hook)()) { g_loop_ending_hook.store(hook, std::memory_order_release); }

void HttpEngine::refuse_thread_starts(bool refuse) { g_thread_starts_refused.store(refuse, std::memory_order_relaxed); }

void HttpEngine::stop_counting_this_thread() {
  PostingThread& mark = t_posting;
  if (mark.engine != this || mark.generation != generation_) return;
  mark.engine = nullptr;
  posting_thread_ended();
}

bool HttpEngine::wait_until_idle(std::chrono::milliseconds bound) {
  {
    std::unique_lock lock(mu_);
    if (!loop_cv_.wait_for(lock, bound, [this] { return loop_ == Loop::kIdle; })) return false;
  }
  // The last loop's thread set kIdle as the last thing it did.
  std::lock_guard lock(thread_mu_);
  if (thread_.joinable()) thread_.join();
  return true;
}

void HttpEngine::stop_and_join() {
  {
    std::lock_guard lock(mu_);
    loop_ = Loop::kStopped;
  }
  loop_cv_.notify_all();
  curl_multi_wakeup(multi_);
  {
    // A thread that leads the loop leaves it at its next step.
    std::unique_lock lock(mu_);
    led_cv_.wait(lock, [this] { return !leading_ || on_io_thread(); });
  }
  // A loop being started now sees kStopped before it is made, or is made
  // first and joined here.
  std::lock_guard lock(thread_mu_);
  if (thread_.joinable() && !on_io_thread()) thread_.join();
}

HttpEngine::HttpEngine() : generation_(core::fork_generation()) {
  multi_ = curl_multi_init();
  // Connections are pooled per client through share handles; the multi's
  // own cache only serves transfers without one.
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
}

bool HttpEngine::on_io_thread() const noexcept { return t_io_engine == this; }

bool HttpEngine::on_leading_thread() noexcept { return t_leading && t_io_engine != nullptr; }

bool HttpEngine::start_loop() {
  std::lock_guard lock(thread_mu_);
  if (thread_.joinable()) {
    // The previous loop has gone idle: its thread has ended or is ending.
    // (Its own thread-local destructors may post as it ends.)
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  {
    std::lock_guard state(mu_);
    if (loop_ == Loop::kStopped) return true;
  }
  try {
    if (g_thread_starts_refused.load(std::memory_order_relaxed)) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    thread_ = std::thread([this] {
      t_io_engine = this;
      pthread_setname_np(pthread_self(), kThreadName);
      run();
    });
  } catch (const std::system_error&) {
    return false;  // no thread to be had now (the process's limit of threads reached)
  }
  return true;
}

void HttpEngine::wait_while_starting(std::unique_lock<std::mutex>& lock) {
  loop_cv_.wait(lock, [this] { return loop_ != Loop::kStarting; });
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

// A loop starts parked: a fork that began before it was made does not wait
// for it, so it waits for that fork to be done before its first step.
void HttpEngine::unpark_on_start() {
  std::unique_lock lock(fork_mu_);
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
  // In a child forked inside the wait, the lock and the count of forks are
  // as the parent's threads left them at the fork: nothing to wait for.
  if (engine_ == nullptr || engine_->parents_copy()) return;
  std::unique_lock lock(engine_->fork_mu_);
  engine_->fork_cv_.wait(lock, [this] { return engine_->forks_pending_.load() == 0; });
  --engine_->outside_;
}

HttpEngine::~HttpEngine() {
  {
    std::lock_guard lock(mu_);
    loop_ = Loop::kStopped;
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

bool HttpEngine::post(std::function<void()> task) {
  if (generation_ != core::fork_generation()) {
    // The parent's engine in a forked child: its lock may be held by a
    // thread the child does not have, and a wake-up would reach the
    // parent's I/O thread. Destroying the task could destroy a call whose
    // transfer is in the parent's multi handle, so it is kept for good.
    keep_for_good(std::move(task));
    return true;
  }
  // The I/O thread's own posts count nothing: it is not a caller.
  PostingThread* const poster = on_io_thread() ? nullptr : &t_posting;
  const bool counts = poster != nullptr && poster->counts_in(this, generation_);
  bool start = false;
  std::size_t mine = 0;  // where the task is in tasks_ while the loop starts
  {
    std::unique_lock lock(mu_);
    // An I/O thread never waits for a start: the starting poster may be
    // joining it as it ends.
    if (poster != nullptr) wait_while_starting(lock);
    if (loop_ == Loop::kStopped) return true;
    // The leading thread is ending every call in flight and leaves no loop
    // behind: as when no loop runs and no thread can start (the task goes
    // with this frame, once mu_ is let go).
    if (stranding_ && poster != nullptr) return false;
    mine = tasks_.size();
    tasks_.push_back(std::move(task));
    if (counts) ++posting_threads_;
    start = loop_ == Loop::kIdle;
    if (start) loop_ = Loop::kStarting;
  }
  if (counts) {
    poster->engine = this;
    poster->generation = generation_;
  }
  if (!start) {
    curl_multi_wakeup(multi_);
    return true;
  }
  const bool started = start_loop();
  std::function<void()> refused;  // destroyed once mu_ is let go
  {
    std::lock_guard lock(mu_);
    if (loop_ == Loop::kStarting) loop_ = started ? Loop::kRunning : Loop::kIdle;
    if (!started) {
      // Nothing runs the loop, so nothing took the task; the posters that
      // came meanwhile waited, and try for themselves now.
      refused = std::move(tasks_[mine]);
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(mine));
    }
  }
  loop_cv_.notify_all();
  return started;
}

bool HttpEngine::lead_while_waiting(const std::function<void()>& start, const std::function<bool()>& done) {
  const bool own = generation_ == core::fork_generation() && !on_io_thread();
  bool lead = false;
  if (own) {
    std::unique_lock lock(mu_);
    wait_while_starting(lock);
    if (loop_ == Loop::kIdle) {
      // Claimed as a post claims it, but no thread is started: the posts
      // that come meanwhile (this thread's first) only wake this one.
      loop_ = Loop::kRunning;
      leading_ = true;
      lead = true;
    }
  }
  if (!lead) {
    start();
    // While another thread leads the loop, this one waits here for its
    // call, and leads the loop once that thread hands it over.
    if (!own || !wait_for_lead(done)) return true;
  }
  // Left as the scope ends, when the thread has not left already: also when
  // `start` throws or the host ends the thread in a callback. The child's
  // copy of this thread leaves the parent's loop as it is.
  struct Leading {
    HttpEngine* engine;
    bool left = false;
    ~Leading() {
      t_io_engine = nullptr;
      t_leading = false;
      if (!left && !engine->parents_copy()) engine->leave_lead();
    }
  } leading{this};
  if (lead) start();  // as any caller (counted as a thread that posted)
  t_io_engine = this;
  t_leading = true;
  unpark_on_start();
  int steps_after_done = 0;
  for (;;) {
    park_while_forking();
    if (abandoned_on_stop()) return true;
    const std::optional<long> step_wait = step();
    if (!step_wait) return done();  // the child's copy of this thread
    bool more_tasks = false;
    {
      std::lock_guard lock(mu_);
      more_tasks = !tasks_.empty() || loop_ == Loop::kStopped;
      release_done_waiters_locked();
    }
    if (leave_lead_) {
      // Work for the engine's own thread is pending: it takes the loop
      // over. Where none can start, the work runs here at the next step.
      leave_lead_ = false;
      if (leave_lead_to_new_thread()) {
        leading.left = true;
        return true;
      }
      unpark_on_start();  // this one carries on, once no fork is in progress
      continue;
    }
    if (done()) {
      // What the call posted as it ended (the release of its transfer) is
      // done here too, rather than handed over; other threads' posts are
      // not waited for.
      if (more_tasks && ++steps_after_done <= kStepsAfterDone) continue;
      leave_lead_once_done();
      leading.left = true;
      return true;
    }
    if (!more_tasks) sleep_for_work(*step_wait);
  }
}

bool HttpEngine::post_off_leading_thread(std::function<void()>& work) {
  HttpEngine* const engine = t_io_engine;
  if (engine == nullptr || !t_leading) return false;
  engine->leave_lead_ = true;
  engine->post(std::move(work));  // from the loop, which runs: never refused
  return true;
}

bool HttpEngine::wait_for_lead(const std::function<bool()>& done) {
  std::unique_lock lock(mu_);
  // Only a thread that leads the loop leaves it with work pending: the
  // engine's own thread runs it until nothing is.
  if (loop_ != Loop::kRunning || !leading_ || stranding_ || done()) return false;
  Waiter me{&done};
  waiters_.push_back(&me);
  led_cv_.wait(lock, [&] { return me.handed || me.released; });
  return me.handed;
}

void HttpEngine::release_done_waiters_locked() {
  bool released = false;
  std::erase_if(waiters_, [&](Waiter* waiter) {
    if (!(*waiter->done)()) return false;
    waiter->released = released = true;
    return true;
  });
  if (released) led_cv_.notify_all();
}

HttpEngine::Waiter* HttpEngine::take_waiter_locked() {
  release_done_waiters_locked();
  if (waiters_.empty()) return nullptr;
  Waiter* next = waiters_.front();
  waiters_.erase(waiters_.begin());
  return next;
}

void HttpEngine::end_lead_locked() {
  leading_ = false;
  for (Waiter* waiter : waiters_) waiter->released = true;
  waiters_.clear();
}

void HttpEngine::hand_lead_locked(Waiter& next) {
  next.handed = true;  // leading_ stays: the loop is led on that thread now
  std::lock_guard fork_lock(fork_mu_);
  parked_ = true;  // between steps; the next leading thread starts parked
}

bool HttpEngine::leave_lead_to_new_thread() {
  {
    std::lock_guard lock(mu_);
    std::lock_guard fork_lock(fork_mu_);
    parked_ = true;  // between steps; a thread that carries on starts parked
  }
  if (!start_loop()) return false;
  {
    // The new thread goes idle only once this one has left (idle_locked).
    std::lock_guard lock(mu_);
    end_lead_locked();
  }
  curl_multi_wakeup(multi_);  // the new thread looks whether it is idle now
  led_cv_.notify_all();
  fork_cv_.notify_all();
  return true;
}

void HttpEngine::leave_idle_locked() {
  if (loop_ == Loop::kRunning) loop_ = Loop::kIdle;
  end_lead_locked();
  std::lock_guard fork_lock(fork_mu_);
  parked_ = true;  // between steps for good
}

void HttpEngine::lead_changed() {
  led_cv_.notify_all();
  fork_cv_.notify_all();
  loop_cv_.notify_all();
}

void HttpEngine::leave_lead_once_done() {
  bool pending = false;
  {
    std::lock_guard lock(mu_);
    pending = loop_ == Loop::kRunning && work_pending_locked();
    // Nothing pending (or the engine stopped): the loop is idle, and the
    // next post starts it (or is led) again.
    if (!pending) leave_idle_locked();
  }
  // The work of other calls goes on: on a thread of its own,
  if (pending && leave_lead_to_new_thread()) return;
  bool stranded = false;
  if (pending) {
    std::lock_guard lock(mu_);
    if (Waiter* next = take_waiter_locked()) {
      // else on a thread that waits for a call of its own, which leads
      // from now on,
      hand_lead_locked(*next);
    } else {
      // else nowhere: those calls end now, here.
      stranding_ = stranded = true;
    }
  }
  if (stranded) {
    unpark_on_start();  // steps again, once no fork is in progress
    if (!strand()) return;  // the child's copy of this thread
  }
  lead_changed();
}

bool HttpEngine::strand() {
  for (;;) {
    auto callbacks = std::exchange(strand_callbacks_, {});
    for (auto& entry : callbacks) {
      guarded(entry.second);
      if (parents_copy()) {
        keep_for_good(std::move(callbacks));
        return false;
      }
    }
    // What ending them posted (their completions, the release of their
    // transfers) runs here too.
    park_while_forking();
    if (!step()) return false;
    std::lock_guard lock(mu_);
    if (!tasks_.empty() || !strand_callbacks_.empty()) continue;
    // What is left no call waits for: it waits for the next loop.
    stranding_ = false;
    leave_lead_ = false;
    leave_idle_locked();
    return true;
  }
}

void HttpEngine::leave_lead() {
  bool pending = false;
  {
    std::lock_guard lock(mu_);
    stranding_ = false;  // the host ended this thread in a callback of it
    pending = loop_ == Loop::kRunning && work_pending_locked();
    if (!pending) leave_idle_locked();
  }
  if (pending && leave_lead_to_new_thread()) return;
  if (pending) {
    std::lock_guard lock(mu_);
    if (Waiter* next = take_waiter_locked()) {
      hand_lead_locked(*next);
    } else {
      // This thread cannot carry on (it unwinds): the work waits for the
      // next post, which starts the loop (or is led) again.
      leave_idle_locked();
    }
  }
  lead_changed();
}

void HttpEngine::posting_thread_ended() {
  bool wake = false;
  {
    std::lock_guard lock(mu_);
    --posting_threads_;
    wake = posting_threads_ == 0 && loop_ == Loop::kRunning;
  }
  if (wake) curl_multi_wakeup(multi_);  // the loop looks whether it is idle now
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
  ++transfers_;
}

void HttpEngine::abandon(Transfer& transfer) {
  if (!transfer.active_) return;
  curl_multi_remove_handle(multi_, transfer.easy_);
  transfer.active_ = false;
  --transfers_;
}

void HttpEngine::unpause(Transfer& transfer) {
  if (transfer.active_) curl_easy_pause(transfer.easy_, CURLPAUSE_CONT);
}

HttpEngine::TimerId HttpEngine::add_strand_callback(std::function<void()> fn) {
  const TimerId id = next_timer_++;
  strand_callbacks_.emplace(id, std::move(fn));
  return id;
}

void HttpEngine::cancel_strand_callback(TimerId id) { strand_callbacks_.erase(id); }

bool HttpEngine::drain_tasks() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mu_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) {
    guarded(task);
    if (parents_copy()) {
      keep_for_good(std::move(batch));
      return false;
    }
  }
  return true;
}

bool HttpEngine::run_due_timers() {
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
  for (auto& fn : due) {
    guarded(fn);
    if (parents_copy()) {
      keep_for_good(std::move(due));
      return false;
    }
  }
  return true;
}

bool HttpEngine::reap_completions() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    curl_multi_remove_handle(multi_, easy);
    if (transfer != nullptr) {
      if (transfer->active_) --transfers_;
      transfer->active_ = false;
      guarded([&] { transfer->on_done(code); });
      if (parents_copy()) return false;
    }
  }
  return true;
}

void HttpEngine::run() {
  unpark_on_start();
  for (;;) {
    park_while_forking();
    if (abandoned_on_stop()) {
      std::lock_guard fork_lock(fork_mu_);
      parked_ = true;  // for good: a fork has nothing more to wait for
      break;
    }
    const std::optional<long> step_wait = step();
    // The child's copy of this thread ends here, and with it the child when
    // it is the last of the child's threads.
    if (!step_wait) return;
    long wait_ms = *step_wait;
    bool idle = false;
    {
      std::lock_guard lock(mu_);
      if (!tasks_.empty() || loop_ == Loop::kStopped) {
        wait_ms = 0;
      } else {
        idle = idle_locked();
      }
    }
    if (idle) {
      // Nothing to do, and no thread left that posted: nobody waits for
      // this loop, and its thread must not keep the process alive. The
      // host lets go of what it keeps for this thread; then the loop ends
      // unless a post came meanwhile. The next post starts another.
      if (void (*hook)() = g_loop_ending_hook.load(std::memory_order_acquire)) guarded(hook);
      std::lock_guard lock(mu_);
      if (idle_locked()) {
        loop_ = Loop::kIdle;
        // Parked under mu_: the next loop, which a post may start as soon
        // as mu_ is let go, unparks after this.
        std::lock_guard fork_lock(fork_mu_);
        parked_ = true;
        break;
      }
      continue;
    }
    sleep_for_work(wait_ms);
  }
  fork_cv_.notify_all();  // a fork may be waiting for the loop's last step
  loop_cv_.notify_all();  // and a test for the loop to be idle
}

bool HttpEngine::abandoned_on_stop() {
  {
    std::lock_guard lock(mu_);
    if (loop_ != Loop::kStopped) return false;
  }
  // Whatever is still in flight is abandoned; nobody waits for it now.
  timers_.clear();
  timer_index_.clear();
  strand_callbacks_.clear();
  return true;
}

bool HttpEngine::parents_copy() const noexcept { return generation_ != core::fork_generation(); }

std::optional<long> HttpEngine::step() {
  if (!drain_tasks() || !run_due_timers()) return std::nullopt;
  int running = 0;
  curl_multi_perform(multi_, &running);
  // A transfer's own callback (inside libcurl) may have forked too.
  if (parents_copy() || !reap_completions()) return std::nullopt;

  // Sleep until the next timer, libcurl's own deadline or a wake-up.
  long curl_ms = -1;
  curl_multi_timeout(multi_, &curl_ms);
  long wait_ms = kMaxPollMs;
  if (curl_ms >= 0) wait_ms = std::min(wait_ms, curl_ms);
  if (!timers_.empty()) {
    const auto until = timers_.begin()->first - Clock::now();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until).count();
    wait_ms = std::min<long>(wait_ms, std::max<long>(0, static_cast<long>(ms)));
  }
  return wait_ms;
}

void HttpEngine::sleep_for_work(long wait_ms) {
  if (wait_ms > 0) curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait_ms), nullptr);
}

// With mu_ held, on the I/O thread (timers_ and transfers_ are its own).
bool HttpEngine::work_pending_locked() const { return !tasks_.empty() || !timers_.empty() || transfers_ != 0; }

// Not while a poster is still marking the loop started, nor while the
// leading thread that started this one is still leaving: a thread that
// claims the loop once it is idle could otherwise find it marked so.
bool HttpEngine::idle_locked() const {
  return loop_ == Loop::kRunning && !leading_ && !work_pending_locked() && posting_threads_ == 0;
}

}  // namespace pellrun::client
