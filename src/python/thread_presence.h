// ThreadPresence: what the module keeps about the calling thread, in one
// thread-local object.
//
// Every module call uses it on entry and exit: it looks it up once
// (this_thread()) and hands the reference on. The lookup is a call into the
// loader (the general-dynamic model). The initial-exec model would make it
// one instruction, but the module is opened with dlopen, and that model
// would ask the loader to place all of the module's thread-local storage
// (some 2.7 KB) in the small reserve of static space it keeps for all such
// modules together (512 bytes by default): the import fails ("cannot
// allocate memory in static TLS block").
//
// Thread safety: each thread reads and writes its own object only (a forked
// child's handler reads the forking thread's).
#pragma once

#include "python/py_ref.h"

namespace pellrun::python {

struct ThreadPresence {
  // How this thread first came into the module: its outermost
  // ExitGate::Inside scope, which counts it for the exit gate.
  enum class Entry : unsigned char { kNone, kModuleCall, kHostCallback };

  // ExitGate::Inside scopes open on this thread; `entry` says where the
  // outermost one counts it.
  int inside;
  Entry entry;
  // This thread closed the exit gate (its atexit hook).
  bool closer;
  // This thread waits for the interpreter lock, or the host ended it while
  // it waited (pthread_exit, once the interpreter finalizes): set for the
  // wait's length and left set when the wait never returns. Destructors that
  // would take the lock again or give it up skip that while it is set: the
  // thread unwinds without the lock.
  bool ending;
  // Module calls holding the interpreter lock on this thread (CallDepth);
  // zero while ReleasedInterpreterLock lets the lock go.
  int call_depth;
  // The thread state this thread keeps between callbacks
  // (PythonEntry::ThreadState::kKeep), or null.
  PyThreadState* kept_state;
  // In a child forked inside a PythonEntry that ran in a state of its own
  // (ThreadState::kOwn, on a thread that leads the HTTP loop): the host
  // kept that state alone and deleted the thread's own, with the Python
  // frames of the call the thread waits in. The thread must never go back
  // to them: it ends once it is out of the loop (run_blocking).
  bool own_state_gone;
};

extern constinit thread_local ThreadPresence t_presence;

inline ThreadPresence& this_thread() noexcept {
  ThreadPresence* presence = &t_presence;
  // Opaque to the compiler from here on: it keeps the address once looked
  // up rather than look it up again at every use.
  asm("" : "+r"(presence));
  return *presence;
}

// Whether this thread is inside a module call (and so holds the lock).
inline bool inside_module_call() noexcept { return this_thread().call_depth > 0; }

}  // namespace pellrun::python
