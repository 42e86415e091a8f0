// WM_HIBERNATE on the desktop: a thread waits on the system's low-memory resource notification
// and posts the message to the process's top-level windows once per low-memory episode; tests can
// send it directly or make the watcher fire.
#include <windows.h>

#include <mutex>

#include "platform/handheld/handheld.h"

namespace {

struct Watcher {
  HANDLE thread = nullptr;
  HANDLE stop = nullptr;       // manual-reset: ends the thread
  HANDLE simulate = nullptr;   // auto-reset: act as if memory were low
  HANDLE lowMemory = nullptr;  // the system's notification
};
std::mutex g_watcherMutex;
Watcher g_watcher;

struct Delivery {
  DWORD process;
  bool post;
  int count;
};

BOOL CALLBACK DeliverToWindow(HWND hwnd, LPARAM lParam) {
  auto* delivery = reinterpret_cast<Delivery*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != delivery->process) return TRUE;
  if (delivery->post) {
    if (PostMessageW(hwnd, WM_HIBERNATE, 0, 0)) ++delivery->count;
  } else {
    SendMessageW(hwnd, WM_HIBERNATE, 0, 0);
    ++delivery->count;
  }
  return TRUE;
}

int Deliver(bool post) {
  Delivery delivery{GetCurrentProcessId(), post, 0};
  EnumWindows(DeliverToWindow, reinterpret_cast<LPARAM>(&delivery));
  return delivery.count;
}

DWORD WINAPI WatchLowMemory(void*) {
  const HANDLE handles[] = {g_watcher.stop, g_watcher.simulate, g_watcher.lowMemory};
  const DWORD count = g_watcher.lowMemory ? 3 : 2;
  for (;;) {
    const DWORD which = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
    if (which == WAIT_OBJECT_0) return 0;
    if (which != WAIT_OBJECT_0 + 1 && which != WAIT_OBJECT_0 + 2) return 1;
    // Posted, so the message waits its turn in the UI thread's queue like any other.
    Deliver(true);
    if (which == WAIT_OBJECT_0 + 2) {
      // The notification stays signalled while memory is low: wait for the episode to end
      // (checking every second) instead of asking again and again.
      BOOL low = TRUE;
      while (QueryMemoryResourceNotification(g_watcher.lowMemory, &low) && low) {
        if (WaitForSingleObject(g_watcher.stop, 1000) == WAIT_OBJECT_0) return 0;
      }
    }
  }
}

}  // namespace

int Handheld_SendHibernate(void) { return Deliver(false); }

BOOL Handheld_StartLowMemoryWatch(void) {
  std::lock_guard<std::mutex> lock(g_watcherMutex);
  if (g_watcher.thread) return TRUE;
  g_watcher.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_watcher.simulate = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Without the system's notification the watcher still serves simulated requests.
  g_watcher.lowMemory = CreateMemoryResourceNotification(LowMemoryResourceNotification);
  if (g_watcher.stop && g_watcher.simulate) {
    g_watcher.thread = CreateThread(nullptr, 0, WatchLowMemory, nullptr, 0, nullptr);
  }
  if (!g_watcher.thread) {
    for (HANDLE h : {g_watcher.stop, g_watcher.simulate, g_watcher.lowMemory}) {
      if (h) CloseHandle(h);
    }
    g_watcher = Watcher{};
    return FALSE;
  }
  return TRUE;
}

void Handheld_StopLowMemoryWatch(void) {
  std::lock_guard<std::mutex> lock(g_watcherMutex);
  if (!g_watcher.thread) return;
  SetEvent(g_watcher.stop);
  WaitForSingleObject(g_watcher.thread, INFINITE);
  for (HANDLE h : {g_watcher.thread, g_watcher.stop, g_watcher.simulate, g_watcher.lowMemory}) {
    if (h) CloseHandle(h);
  }
  g_watcher = Watcher{};
}

void Handheld_SimulateLowMemory(void) {
  std::lock_guard<std::mutex> lock(g_watcherMutex);
  if (g_watcher.simulate) SetEvent(g_watcher.simulate);
}
