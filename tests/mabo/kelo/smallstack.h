// Runs a piece of a compiler test on a thread whose stack has the size of
// the Windows program's main thread, so deep trees that pass here also fit
// there (ASan's frames need more).
#pragma once

#include <pthread.h>

#include <functional>

inline void runonsmallstack(const std::function<void()>& job) {
#if defined(__SANITIZE_ADDRESS__)
  const size_t size = 4u << 20;
#else
  const size_t size = 1u << 20;
#endif
  struct Run {
    static void* run(void* p) {
      (*static_cast<const std::function<void()>*>(p))();
      return nullptr;
    }
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size);
  pthread_t thread;
  if (pthread_create(&thread, &attr, &Run::run, const_cast<std::function<void()>*>(&job)) == 0)
    pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}
