// The recording top-level window of the handheld tests.
#include "tests/platform/handheld/test_frame.h"

#include "platform/handheld/handheld.h"

namespace krovel::testbench {

HINSTANCE TestInstance() { return GetModuleHandleW(nullptr); }

TestFrame::TestFrame(int width, int height) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = TestInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"KrovelHandheldTestFrame";
    return RegisterClassW(&wc);
  }();
  hwnd_ = CreateWindowExW(0, MAKEINTATOM(atom), L"handheld test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                          height, nullptr, nullptr, TestInstance(), this);
}

TestFrame::~TestFrame() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT CALLBACK TestFrame::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TestFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    switch (msg) {
      case WM_COMMAND: self->commands.push_back(LOWORD(wParam)); return 0;
      case WM_NOTIFY: self->notifications.push_back(*reinterpret_cast<NMHDR*>(lParam)); break;
      case WM_INITMENUPOPUP: self->popups.push_back(reinterpret_cast<HMENU>(wParam)); return 0;
      case WM_ENTERIDLE:
        if (wParam == MSGF_MENU && self->onMenuIdle) {
          auto once = std::move(self->onMenuIdle);
          self->onMenuIdle = nullptr;
          once();
        }
        return 0;
      case WM_HIBERNATE: ++self->hibernations; return 0;
      case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        break;
    }
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace krovel::testbench
