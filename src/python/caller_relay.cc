#include "python/caller_relay.h"

#include <cxxabi.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>

#include "core/per_process.h"
#include "core/scoped_worker.h"
#include "python/call_boundary.h"
#include "python/interruptible_semaphore.h"

namespace pellrun::python {

struct CallerRelay::Channel {
  // The process the worker runs in (core::fork_generation()).
  const std::uint64_t generation = core::fork_generation();
  // Posted for a relayed call, for the end of the work, and after a call
  // on another thread of the solve.
  InterruptibleSemaphore wake;
  std::mutex mu;
  std::condition_variable answered;
  // The one relayed call in flight (the worker makes one at a time) and
  // its answer; all guarded by mu.
  const std::function<void()>* pending = nullptr;
  bool has_answer = false;
  bool ran = false;
  std::exception_ptr call_failure;
  // The work's end; guarded by mu.
  bool finished = false;
  std::exception_ptr work_failure;
};

namespace {

// The relay whose worker is this thread, if any.
thread_local const CallerRelay* t_worker_of = nullptr;

// Whether this thread is the host's main thread, the one that runs signal
// handlers. Interpreter lock held. Asked anew for every solve (after a
// fork the host's main thread is the forking one); when the host cannot
// tell, the answer is yes, which only costs the relay.
bool on_main_thread() {
  static PyObject* main_thread = nullptr;  // threading.main_thread, kept for the process
  if (main_thread == nullptr) {
    PyRef threading = PyRef::steal(PyImport_ImportModule("threading"));
    main_thread = threading ? PyObject_GetAttrString(threading.get(), "main_thread") : nullptr;
    if (main_thread == nullptr) {
      PyErr_Clear();
      return true;
    }
  }
  PyRef thread = PyRef::steal(PyObject_CallNoArgs(main_thread));
  PyRef ident = thread ? PyRef::steal(PyObject_GetAttrString(thread.get(), "ident")) : PyRef();
  const unsigned long main_ident = ident ? PyLong_AsUnsignedLong(ident.get()) : 0;
  if (PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    return true;
  }
  return main_ident == PyThread_get_thread_ident();
}

}  // namespace

void CallerRelay::run_erased(const std::function<void()>& work) {
  if (!on_main_thread()) {
    without_interpreter_lock(work);
    return;
  }
  channel_ = std::make_unique<Channel>();
  std::unique_ptr<core::ScopedWorker> worker;
  try {
    worker = std::make_unique<core::ScopedWorker>([this, &work](std::stop_token) {
      t_worker_of = this;
      std::exception_ptr failure;
      try {
        work();
      } catch (const abi::__forced_unwind&) {
        throw;
      } catch (...) {
        failure = std::current_exception();
      }
      t_worker_of = nullptr;
      {
        std::lock_guard lock(channel_->mu);
        channel_->work_failure = std::move(failure);
        channel_->finished = true;
      }
      channel_->wake.post();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work runs here, and signals wait for the
    // next call into Python.
    channel_.reset();
    without_interpreter_lock(work);
    return;
  }
  if (!serve()) {
    // A forked child: the worker, and every other thread of the work, are
    // in the parent only. Joining the worker, or destroying what it waits
    // on, would wait for ever: both are left as they are.
    static_cast<void>(channel_.release());
    static_cast<void>(worker.release());
    throw ForkedChild(
        "the process forked inside a callback of this solve: the solve's threads are in the parent process only, "
        "so the solve cannot go on in the child");
  }
  // The worker has finished its body; joining waits only for its exit.
  without_interpreter_lock([&worker] { worker.reset(); });
  std::exception_ptr failure;
  {
    std::lock_guard lock(channel_->mu);
    failure = std::exchange(channel_->work_failure, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

bool CallerRelay::serve() {
  Channel& channel = *channel_;
  // Whether the host's code that just ran on this thread forked, and this
  // is the child.
  const auto forked = [&channel] { return channel.generation != core::fork_generation(); };
  for (;;) {
    if (!interruption_.stopped()) interruption_.check_signals();
    if (forked()) return false;
    bool finished = false;
    {
      ReleasedInterpreterLock released;
      // Anything but a post (a signal; a refused wait, which a semaphore
      // that was made never sees) means: look at the signals and wait
      // again. The worker cannot be left behind.
      if (channel.wake.wait() == InterruptibleSemaphore::Wake::Posted) {
        const std::function<void()>* python_call = nullptr;
        {
          std::lock_guard lock(channel.mu);
          python_call = std::exchange(channel.pending, nullptr);
          finished = python_call == nullptr && channel.finished;
        }
        if (python_call != nullptr) {
          bool ran = false;
          std::exception_ptr failure;
          try {
            ran = invoke(*python_call);
          } catch (const abi::__forced_unwind&) {
            throw;
          } catch (...) {
            failure = std::current_exception();
          }
          if (forked()) return false;
          {
            std::lock_guard lock(channel.mu);
            channel.ran = ran;
            channel.call_failure = std::move(failure);
            channel.has_answer = true;
          }
          channel.answered.notify_one();
        }
      }
    }
    if (finished) return true;
  }
}

bool CallerRelay::call(const std::function<void()>& python_call) {
  if (t_worker_of != this) {
    const bool ran = invoke(python_call);
    // A signal that arrived on this thread is the waiting thread's to
    // handle.
    if (channel_) channel_->wake.post();
    return ran;
  }
  Channel& channel = *channel_;
  {
    std::lock_guard lock(channel.mu);
    channel.pending = &python_call;
    channel.has_answer = false;
  }
  channel.wake.post();
  std::unique_lock lock(channel.mu);
  channel.answered.wait(lock, [&channel] { return channel.has_answer; });
  if (channel.call_failure) std::rethrow_exception(std::exchange(channel.call_failure, nullptr));
  return channel.ran;
}

CallerRelay::CallerRelay(HostInterruption& interruption) : interruption_(interruption) {}

CallerRelay::~CallerRelay() = default;

bool CallerRelay::invoke(const std::function<void()>& python_call) {
  if (interruption_.stopped()) return false;
  HostInterruption::Scope scope(interruption_);
  python_call();
  return true;
}

}  // namespace pellrun::python

