// The application object of the class library tests: it records message boxes instead of showing
// them, and clears the queue of the quit messages that destroyed main windows leave behind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/classlib.h"

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(L"KrovelClasslibTest") {}
  ~TestApp() override;

  int DoMessageBox(const wchar_t* prompt, UINT type, UINT) override {
    boxes.emplace_back(prompt ? prompt : L"", type);
    return IDOK;
  }

  std::vector<std::pair<std::wstring, UINT>> boxes;
};

// Removes every message waiting on this thread's queue without dispatching quit messages.
void DrainQueue();
