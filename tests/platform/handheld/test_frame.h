// A top-level window for the handheld tests that records what reaches it: commands, notifications,
// popups being opened and hibernation requests.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace krovel::testbench {

class TestFrame {
 public:
  TestFrame(int width = 400, int height = 300);
  ~TestFrame();
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;

  HWND hwnd() const { return hwnd_; }

  std::vector<WORD> commands;        // WM_COMMAND identifiers
  std::vector<NMHDR> notifications;  // WM_NOTIFY headers
  std::vector<HMENU> popups;         // WM_INITMENUPOPUP menus
  int hibernations = 0;              // WM_HIBERNATE count
  std::function<void()> onMenuIdle;  // called at WM_ENTERIDLE while a menu is open

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

// The module's instance (for the test resources).
HINSTANCE TestInstance();

}  // namespace krovel::testbench
