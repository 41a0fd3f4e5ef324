// HostInterruption: the host's request that one solve stop, and the
// exception that carries it.
//
// The Python-backed ports of a solve consume every exception the host's
// code raises and pass on a text instead (host_exception.h). Two kinds of
// exception are not the host's answer but its request to stop, and must
// not end up as a provider failure:
//   - an exception that is not an Exception: KeyboardInterrupt, SystemExit,
//     GeneratorExit, asyncio.CancelledError, NativePanicError and any other
//     BaseException subclass. The host's own idiom for "a failure I can
//     handle" is `except Exception`, which lets these through; a solve
//     treats its callbacks the same way. GeneratorExit is included by that
//     rule rather than singled out: it escapes a plain call only when the
//     code raised it on purpose, and passing it on is what any `except
//     Exception` handler would do;
//   - whatever a signal handler raises while the solve waits on the main
//     thread (CallerRelay runs the handlers), of any class.
// The record keeps the first such exception (a new reference to the very
// object, with its traceback), cancels the solve's token so that every
// wait of the solve wakes, and from then on says stopped(): no further
// host code is called for that solve. Once the solve has unwound, its
// caller raises the kept exception (restore()) instead of the solve's own
// outcome, whatever that was.
//
// The ports do not know the record: while a Scope lives on a thread, the
// exceptions host_exception.h consumes on that thread are first offered
// to the scope's record (offer()).
//
// Thread safety: stopped() may be called from any thread. Everything else
// is called with the interpreter lock held, which guards the kept
// exception. The record must outlive every scope and every thread of its
// solve; destroy it with the interpreter lock held or not (the kept
// references go through release_later).
#pragma once

#include "python/py_ref.h"

#include <atomic>

#include "core/cancellation.h"

namespace pellrun::python {

class HostInterruption {
 public:
  // `solve` is cancelled when an exception is kept.
  explicit HostInterruption(core::CancellationToken solve) noexcept : solve_(std::move(solve)) {}
  ~HostInterruption();
  HostInterruption(const HostInterruption&) = delete;
  HostInterruption& operator=(const HostInterruption&) = delete;

  // True once an exception has been kept. Any thread, no lock.
  bool stopped() const noexcept { return stopped_.load(std::memory_order_acquire); }

  // Interpreter lock held. A consumed exception, normalised (borrowed
  // references; value may be null): when it is not an Exception and no
  // exception is kept yet, keeps new references to all three and cancels
  // the solve. Ordinary exceptions are left alone.
  void offer(PyObject* type, PyObject* value, PyObject* traceback) noexcept;

  // Interpreter lock held. Runs the Python handlers of the signals that
  // have arrived (on the main thread; elsewhere the host runs none and
  // nothing happens). What a handler raises is kept as above, whatever its
  // class. True when the solve is stopped afterwards.
  bool check_signals();

  // Interpreter lock held. Makes the kept exception the pending one
  // (replacing any pending one) and hands its references over: true. False
  // and nothing changed when none was kept.
  bool restore() noexcept;

  // Makes `record` the one offered the exceptions consumed on this thread
  // for the scope's life; the previous one (of an enclosing solve) comes
  // back when the scope ends. Create and destroy on the same thread.
  class Scope {
   public:
    explicit Scope(HostInterruption& record) noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    HostInterruption* previous_;
  };

  // The record of the innermost scope on this thread, or null.
  static HostInterruption* current() noexcept;

 private:
  // Takes over the three references (type not null).
  void keep(PyObject* type, PyObject* value, PyObject* traceback) noexcept;

  core::CancellationToken solve_;
  std::atomic<bool> stopped_{false};  // set once, right after the exception is kept
  // The kept exception; guarded by the interpreter lock, owned, null until
  // kept and again after restore().
  PyObject* type_ = nullptr;
  PyObject* value_ = nullptr;
  PyObject* traceback_ = nullptr;
};

}  // namespace pellrun::python
