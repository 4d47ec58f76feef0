// deadline.h -- waits with a deadline, for live tests whose second thread waits on the game while
// the game spins on keys the thread holds: a condition that never comes lets the thread give up,
// let go and fail the test with a message, instead of hanging the suite.
#pragma once
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

// Far more than any condition these tests wait for needs, on a loaded machine and under the
// sanitizers; a fault that keeps one from coming still fails its test within seconds.
const std::chrono::seconds WAIT_LIMIT(10);

// Yields until done() holds or the limit has passed; whether done() held.
template <class Done>
bool wait_until(Done done, std::chrono::steady_clock::duration limit = WAIT_LIMIT)
{
   const auto deadline = std::chrono::steady_clock::now() + limit;
   while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline)
         return false;
      std::this_thread::yield();
   }
   return true;
}

// The processor time one thread has used, readable from another: a thread spinning in a wait
// proves that it still waits by using time there, however the threads are scheduled.
class ThreadClock {
public:
   // The clock of the calling thread.
   ThreadClock() { pthread_getcpuclockid(pthread_self(), &clock_); }

   std::chrono::nanoseconds used() const
   {
      timespec now;
      clock_gettime(clock_, &now);
      return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
   }

private:
   clockid_t clock_;
};
