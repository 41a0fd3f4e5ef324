// HttpEngine: the process's one HTTP engine. It drives libcurl's multi
// interface on its own I/O thread, together with a timer queue (retry
// sleeps, limiter waits, deadlines), so any number of calls can be in flight
// without a thread each.
//
// Threading contract: post() may be called from any thread; everything else
// (timers, transfers) only from the I/O thread, that is from inside a posted
// task, a timer callback or a transfer callback. Callbacks never run
// concurrently with each other. The engine is created on first use and
// never destroyed (calls may complete on its thread until the process
// ends); its thread is stopped for good and joined (a thread that leads
// the loop, see below, waited for) by stop_shared(), or at
// the latest by an exit hook. A stopped engine drops every task posted to
// it: a call in flight or started afterwards never completes. libcurl's
// process-wide initialisation is done when the library is loaded.
//
// The I/O thread runs while it has work or may get some soon: while a task,
// a timer or a transfer is pending, or a thread of the process that has
// posted to the engine is alive. Otherwise its loop ends (the engine is
// idle) and the next post starts a new one. A call that a thread waits for
// always has a task, a timer or a transfer pending until it completes, so
// the loop never ends under a waiting caller, whichever thread started the
// call. And the I/O thread never keeps its process alive on its own: in a
// child forked on a thread other than the main one, whose last thread ends
// by returning rather than by exit(), the loop ends once the calls are done
// and the threads that posted have ended, and the process ends with its
// last thread (by exit(0)). No listing of the process's threads is needed.
//
// A thread that waits for a call it starts (a blocking call) may run the
// loop itself while it waits, rather than have a thread started for it
// (lead_while_waiting): on a busy machine a new thread can wait
// milliseconds for its first turn on a processor, where a thread that is
// running already sends at once. It is then the I/O thread until its call
// is done, and leaves the loop idle, or to a new I/O thread when other
// work is pending. A thread that starts waiting for a call of its own
// while another leads the loop waits inside the engine, where it may be
// handed the loop (below). Work that must not run on the leading thread (a
// completion that enters the host's interpreter, where that thread's own
// state belongs to its caller) is handed to an I/O thread of the engine's
// own (post_off_leading_thread).
//
// No task waits on a loop that nothing runs, also when no thread can be
// started (the process's thread limit reached, if only for a moment). A
// post that finds the loop idle and cannot start a thread for it is
// refused (post returns false) and its task is dropped: its caller fails
// the call it was for. A leading thread that cannot leave the loop to a
// new thread runs the work handed off it itself (its host gives that work
// a state of its own, on_leading_thread). And a leading thread returns as
// soon as its own call is done, whatever it carries: the loop goes to a
// new I/O thread, else to a thread that waits inside the engine for a call
// not yet done, which leads it from then on; else the loop is stranded:
// every call in flight ends at once, on the leading thread, through the
// callback it registered (add_strand_callback; a chat call fails with a
// clear error), and the loop is left idle. So a blocking call never waits
// for other calls, and the time limits of every call hold whether or not
// a thread can be started.
//
// Each process has its own engine. A forked child has none of its parent's
// threads: the first call in the child makes the child's engine, and the
// parent's copy stays as it was at the fork, never run, stopped or
// destroyed there. A task posted to it in the child (a cancel of a call
// that was in flight at the fork) is kept and never runs: such a call
// never completes in the child. A child forked inside a callback of the
// loop is the copy of the thread that ran the loop: when the callback
// returns, that copy runs nothing more of the parent's (no other callback,
// no transfer, no lock the parent's threads may have held at the fork) and
// leaves the loop at once. A copy of the engine's own I/O thread then ends,
// so the child ends with its last thread; a copy of a leading thread
// returns from lead_while_waiting, whose call never completes there.
//
// A fork waits until the I/O thread is between two steps of its loop (or
// in an OutsideWait), so that the child never inherits it in the middle of
// one: a lock held inside libcurl, the TLS library or the log, or a static
// object half made, would stay so in the child for good. The wait is for
// the step in progress only, and at most kForkWaitLimit; the thread goes
// on in the parent once the fork is done.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pellrun::client {

class HttpEngine;

// One libcurl transfer driven by the engine. The owner configures the easy
// handle, then calls HttpEngine::start; the engine calls on_done exactly once
// (also after cancel), after the handle has left the multi handle. Owned by
// the caller; it must stay alive until on_done or until it was cancelled.
class Transfer {
 public:
  Transfer();
  virtual ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* easy() const noexcept { return easy_; }
  bool active() const noexcept { return active_; }

  // Called on the I/O thread when libcurl finished the transfer.
  virtual void on_done(CURLcode code) = 0;

 protected:
  // Cleans the easy handle up now (before the derived members it uses go).
  void release_easy() noexcept;

 private:
  friend class HttpEngine;
  CURL* easy_;
  bool active_ = false;
};

// The longest a fork waits for the I/O thread's step in progress. A step
// takes microseconds, a few milliseconds with a TLS handshake's arithmetic;
// one that takes longer is a callback that blocks against its contract, and
// the fork goes ahead without waiting for it any more.
inline constexpr std::chrono::seconds kForkWaitLimit{1};

class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
 public:
  using Clock = std::chrono::steady_clock;
  using TimerId = std::uint64_t;

  // Opened by a callback on the I/O thread around a wait for something
  // outside the engine that a forking thread may hold (the host's
  // interpreter lock): a fork then does not wait for the callback, and the
  // callback, when its wait is over, waits for the fork to be done before it
  // goes on. The code inside must take no lock that libcurl, the TLS library
  // or the log use, and make no static object. Elsewhere than on an I/O
  // thread it does nothing; in a child forked inside it, its end waits for
  // nothing (the child's copy of the loop is left at once, see above).
  class OutsideWait {
   public:
    OutsideWait() noexcept;
    ~OutsideWait();
    OutsideWait(const OutsideWait&) = delete;
    OutsideWait& operator=(const OutsideWait&) = delete;

   private:
    HttpEngine* engine_;
  };

  // This process's engine, created on first use; its thread starts with
  // the first post.
  static std::shared_ptr<HttpEngine> shared();
  // Stops the process-wide engine's thread and joins it, when the engine
  // was made; in-flight calls are abandoned. For a host that is ending and
  // starts no call any more: its thread uses objects with static storage,
  // which must outlive it. Idempotent; from one thread at a time, never
  // the I/O thread. In a forked child it stops the child's own engine, if
  // one was made there, never the parent's.
  static void stop_shared();
  // Sets the function that runs on the I/O thread as its loop is about to
  // end for want of work (the next loop runs on a new thread): the host
  // lets go there of what it keeps for that thread (its thread state). It
  // runs as a callback does, and may open an OutsideWait; a post it lets in
  // meanwhile keeps the loop going. Any thread, best before the first post.
  static void set_loop_ending_hook(void (*hook)());

  HttpEngine(const HttpEngine&) = delete;
  HttpEngine& operator=(const HttpEngine&) = delete;
  ~HttpEngine();

  // Runs `task` on the I/O thread soon; true. Thread-safe; never blocks on
  // I/O (it may wait, microseconds, for another thread's start of the
  // loop). False when no loop runs and no thread can be started for one:
  // the task is then destroyed here, never run. On the engine of another
  // process (see above) the task is kept, never run nor destroyed: what it
  // holds may still use the parent's handles; on a stopped engine it is
  // dropped (true both).
  bool post(std::function<void()> task);
  // For a thread that starts a call and then waits for it: calls `start`
  // (which posts the call) and, when no loop ran, runs the loop on this
  // thread, as its I/O thread, until `done()` holds after a step, the
  // engine is stopped, or a callback hands work to the engine's own thread
  // (post_off_leading_thread). Once its call is done it returns, leaving the
  // loop idle when nothing is pending, else to a new I/O thread, else to a
  // thread waiting here (below), else stranded (see above); work handed off
  // it stays with it only while no thread can be started. When a thread
  // leads the loop already, only calls `start` and waits here until
  // `done()` holds or the leading thread hands it the loop, which it then
  // leads as above. When the engine's own thread runs the loop (or the
  // engine is stopped, or another process's), only calls `start`: the
  // caller waits for its call as usual, as it does whenever `done()` does
  // not hold on return. `done` is also called with the engine's lock held,
  // first as this thread starts waiting here, then by the leading thread
  // after each step: it must be cheap, and neither post nor wait.
  // Not from the I/O thread, nor from inside `start`.
  // Returns false only on the child's copy of this thread, after a
  // callback it ran forked the process: the call was the parent's and,
  // unless `done()` holds, never completes in the child; the caller fails
  // it there.
  bool lead_while_waiting(const std::function<void()>& start, const std::function<bool()>& done);
  // For a callback on the I/O thread whose work must not run on a thread
  // that leads the loop: the work enters the host's interpreter, where a
  // leading thread's own state belongs to its caller (an exception pending
  // for that caller would be raised in the work, and the caller's depth of
  // calls counts against it). On a leading thread, posts `work` and leaves
  // the loop to an I/O thread of the engine's own after the step in
  // progress, where the work runs; true. Where no thread can be started
  // then, the leading thread keeps the loop and runs the work itself, at
  // its next step (on_leading_thread() holds there, so that the work can
  // enter the host in a state of its own). Elsewhere false, and `work` is
  // left to the caller, which does it itself.
  static bool post_off_leading_thread(std::function<void()>& work);
  // Whether the calling thread is (or was, if its loop has ended since)
  // this engine's I/O thread; a thread that leads the loop is so while it
  // leads it.
  bool on_io_thread() const noexcept;
  // Whether the calling thread leads a loop now (lead_while_waiting): what
  // it runs there for others must keep clear of its own caller's state.
  static bool on_leading_thread() noexcept;

  // I/O thread only. Runs `fn` once at `when` unless cancelled first.
  TimerId add_timer(Clock::time_point when, std::function<void()> fn);
  // I/O thread only. Idempotent; a fired or unknown id is ignored.
  void cancel_timer(TimerId id);

  // I/O thread only. Adds the configured transfer to the multi handle. A
  // failure to add is reported through on_done with that code.
  void start(Transfer& transfer);
  // I/O thread only. Removes an active transfer without calling on_done.
  void abandon(Transfer& transfer);
  // I/O thread only. Resumes a transfer paused by its write callback.
  void unpause(Transfer& transfer);

  // I/O thread only. Registers what ends a call in flight at once should
  // the loop be stranded (see above) before cancel_strand_callback(id):
  // `fn` then runs once, on the leading thread, and must end the call (its
  // timers cancelled, its transfer abandoned), so that its caller is not
  // left waiting on a loop that nothing runs. A call registers one for as
  // long as it is in flight; work without one (a timer no call waits for)
  // stays in the engine, and runs when the loop next runs.
  TimerId add_strand_callback(std::function<void()> fn);
  // I/O thread only. Idempotent; a run or unknown id is ignored.
  void cancel_strand_callback(TimerId id);

  // For tests: while set, every start of a thread for the loop of any
  // engine fails, as one the system refuses does (std::system_error).
  static void refuse_thread_starts(bool refuse);
  // For tests: the calling thread no longer counts as one that posted (as
  // if it had ended; its next post counts it again), so that the loop may
  // go idle while it lives.
  void stop_counting_this_thread();
  // For tests, while no other thread posts: waits, at most `bound`, until
  // the loop is idle (nothing pending, no thread that posted alive, none
  // leading it) and the last loop's thread has ended. True then.
  bool wait_until_idle(std::chrono::milliseconds bound);

 private:
  friend struct EngineProcessHooks;  // the exit and fork hooks (http_engine.cc)
  friend struct PostingThread;       // a thread's mark as a poster (http_engine.cc)

  // Whether the I/O thread's loop runs. kIdle -> kStarting on a post, whose
  // poster then starts the loop's thread: -> kRunning once it runs, back to
  // kIdle when none could be started. kIdle -> kRunning by a thread that
  // leads it. kRunning -> kIdle by the loop itself when it has nothing to
  // do and nobody who posted is left, or by a leading thread that leaves
  // it with nothing pending, or none that a call waits for (stranded).
  // kStopped is for good.
  enum class Loop { kIdle, kStarting, kRunning, kStopped };

  HttpEngine();
  // The process's engine once made; made (once per process) otherwise.
  static std::shared_ptr<HttpEngine> make_shared_engine();
  void stop_and_join();
  // Starts a thread for the loop, once the previous one has ended: for the
  // poster that moved the loop to kStarting, or a leading thread that hands
  // the loop over. False when no thread could be started; true once it
  // runs, or when the engine is stopped.
  bool start_loop();
  // Waits until no poster is starting the loop's thread. mu_ held by `lock`.
  void wait_while_starting(std::unique_lock<std::mutex>& lock);
  // As a thread counted in posting_threads_ ends.
  void posting_thread_ended();
  // The fork's side (the forking thread, before and after the fork in the
  // parent) and the I/O thread's side of the wait described above.
  void hold_for_fork();
  void release_after_fork();
  void park_while_forking();
  void unpark_on_start();
  void run();
  // Whether the engine is stopped; its timers are then dropped, and the
  // loop that asked ends. On the thread that runs the loop.
  bool abandoned_on_stop();
  // Whether this is the parent's engine seen from a forked child: on the
  // thread that runs the loop, after a callback forked (see above).
  bool parents_copy() const noexcept;
  // One step of the loop: due tasks, timers and transfers. Returns how
  // long the loop may then sleep, in milliseconds; nothing on the child's
  // copy of the loop after a callback forked, which then leaves it at once
  // (and leaves every lock alone: a thread of the parent may have held it
  // at the fork).
  std::optional<long> step();
  // Sleeps at most `wait_ms` until something is due or a wake-up comes.
  void sleep_for_work(long wait_ms);
  // A thread waiting inside lead_while_waiting while another leads the
  // loop: released when its call is done (or the loop is no longer led),
  // or handed the loop. Lives on the waiting thread's stack; listed in
  // waiters_ while it waits.
  struct Waiter {
    const std::function<bool()>* done;
    bool handed = false;
    bool released = false;
  };
  // For a thread that has started its call and finds the loop led: waits
  // until its call is done or the leading thread hands it the loop. True
  // when this thread leads now.
  bool wait_for_lead(const std::function<bool()>& done);
  // The leading thread, after each step: releases the waiters whose calls
  // are done. mu_ held.
  void release_done_waiters_locked();
  // A leading thread, between two steps, leaves the loop to a new I/O
  // thread (post_off_leading_thread asked for one). False when none could
  // start: it still leads.
  bool leave_lead_to_new_thread();
  // A leading thread whose call is done leaves the loop: idle when nothing
  // is pending, else to a new I/O thread, else to a waiter whose call is
  // not done, else stranded. On the child's copy of the thread, after a
  // callback forked while stranding, it stops there.
  void leave_lead_once_done();
  // Ends every call in flight through its strand callback and runs what
  // that posts, on the leading thread, until none is left (other threads'
  // posts are refused meanwhile, stranding_). False as step() is nothing.
  bool strand();
  // A leading thread leaves the loop as its lead ends otherwise (the engine
  // stopped, or `start` or a callback threw): idle, or to a new I/O
  // thread, or to a waiter, when work is pending; when none of those can
  // take it, the work waits for the next post.
  void leave_lead();
  // The waiter, if any, whose call is not done, taken off waiters_. mu_
  // held.
  Waiter* take_waiter_locked();
  // This thread no longer leads: waiters are released (the loop is left
  // idle, or to the engine's own thread, which never leaves work behind).
  // mu_ held; the caller notifies (lead_changed).
  void end_lead_locked();
  // end_lead_locked, the loop left idle, and the thread between steps for
  // good as a fork sees it. mu_ held; the caller notifies.
  void leave_idle_locked();
  // Hands the loop to `next`, which leads from now on. mu_ held; the
  // caller notifies.
  void hand_lead_locked(Waiter& next);
  // Wakes whoever waits for the lead to change: waiters, a fork, a stop, a
  // test for the loop to be idle.
  void lead_changed();
  // Whether a task, a timer or a transfer is pending. mu_ held.
  bool work_pending_locked() const;
  // Whether the running loop has nothing to do, nobody who posted is left
  // and no thread leads it (see mu_'s invariant). mu_ held.
  bool idle_locked() const;
  // The three parts of a step; each stops after the callback that forked,
  // false (what it has not run is kept, never run nor destroyed).
  bool run_due_timers();
  bool drain_tasks();
  bool reap_completions();

  // The process the engine was made in (core::fork_generation()).
  const std::uint64_t generation_;
  CURLM* multi_ = nullptr;

  std::mutex thread_mu_;  // guards thread_; taken before mu_, never after
  std::thread thread_;    // the current or last loop's thread (none for a loop a waiting thread led)

  // Invariant: the loop moves to kIdle only when, under mu_, no task, timer
  // or transfer is pending and posting_threads_ is 0 (the I/O thread), or
  // none is pending and the thread that leads it leaves (a thread that has
  // posted and is alive then posts again to start it); a post that finds it
  // kIdle moves it to kStarting under the same lock and starts it, or, when
  // no thread can start, takes its task back and moves it back to kIdle.
  // The exceptions are a leading thread that strands the loop, which leaves
  // only work that no call waits for, and one that unwinds (leave_lead)
  // while work is pending and nothing can take it: the work waits for the
  // next post.
  //
  // While loop_ is kStarting, other posters wait for the start (loop_cv_),
  // so that a poster whose start fails takes back its own task and no
  // other; an ending I/O thread does not wait (the poster may be joining
  // it).
  std::mutex mu_;  // guards tasks_, posting_threads_, loop_, leading_, stranding_ and waiters_
  std::condition_variable loop_cv_;  // loop_ left kStarting, or became kIdle
  std::condition_variable led_cv_;   // a leading thread left the loop, released or handed it to a waiter
  std::vector<std::function<void()>> tasks_;
  bool leading_ = false;  // a waiting thread runs the loop (lead_while_waiting)
  // The leading thread ends the calls in flight before it leaves (strand):
  // posts of other threads are refused until it has.
  bool stranding_ = false;
  std::vector<Waiter*> waiters_;  // in the order they came
  // Threads of this process that posted to this engine and have not ended
  // (each counted once, by its PostingThread mark).
  std::size_t posting_threads_ = 0;
  Loop loop_ = Loop::kIdle;

  // The fork wait. Forks in progress are counted (threads may fork at
  // once); the I/O thread is parked between steps, inside an OutsideWait,
  // or while no loop runs (before the first, after one has ended; a new one
  // unparks only once no fork is in progress).
  std::mutex fork_mu_;  // taken after mu_ (never before), or alone
  std::condition_variable fork_cv_;
  std::atomic<int> forks_pending_{0};  // written under fork_mu_
  bool parked_ = true;                 // guarded by fork_mu_
  int outside_ = 0;                    // guarded by fork_mu_

  // I/O thread state.
  std::multimap<Clock::time_point, std::pair<TimerId, std::function<void()>>> timers_;
  std::map<TimerId, std::multimap<Clock::time_point, std::pair<TimerId, std::function<void()>>>::iterator> timer_index_;
  TimerId next_timer_ = 1;
  std::size_t transfers_ = 0;  // in the multi handle (started, not yet done nor abandoned)
  bool leave_lead_ = false;    // a callback handed work to the engine's own thread (post_off_leading_thread)
  std::map<TimerId, std::function<void()>> strand_callbacks_;  // ids from next_timer_
};

}  // namespace pellrun::client
