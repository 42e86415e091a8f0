// Message tables: messages with cracked parameters, registered messages, notifications and
// control commands reach their handlers; derived entries win over base entries; what no table
// answers gets the window's default processing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_app.h"

namespace {

UINT g_pingMessage = 0;

class CBaseWindow : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  LRESULT OnUser(WPARAM w, LPARAM) {
    log.push_back("base-user " + std::to_string(w));
    return 1;
  }
  LRESULT OnUser2(WPARAM, LPARAM) {
    log.push_back("base-user2");
    return 2;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
  ON_MESSAGE(WM_USER + 1, OnUser)
  ON_MESSAGE(WM_USER + 2, OnUser2)
END_MESSAGE_MAP()

class CProbeWindow : public CBaseWindow {
 public:
  int created = 0;
  CSize size;
  CPoint click;
  UINT key = 0, repeat = 0;

 protected:
  int OnCreate(LPCREATESTRUCTW cs) {
    ++created;
    log.push_back("create");
    return CWnd::OnCreate(cs);
  }
  void OnSize(UINT, int cx, int cy) { size = CSize(cx, cy); }
  void OnLButtonDown(UINT, CPoint p) { click = p; }
  void OnKeyDown(UINT k, UINT r, UINT) {
    key = k;
    repeat = r;
  }
  LRESULT OnUser(WPARAM, LPARAM) {
    log.push_back("derived-user");
    return 11;
  }
  LRESULT OnPing(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
  void OnButton() { log.push_back("button 77"); }
  void OnItemNotify(NMHDR* nm, LRESULT* result) {
    log.push_back("notify " + std::to_string(nm->idFrom));
    *result = 42;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWindow, CBaseWindow)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_USER + 1, OnUser)
  ON_REGISTERED_MESSAGE(g_pingMessage, OnPing)
  ON_BN_CLICKED(77, OnButton)
  ON_NOTIFY(NM_CLICK, 88, OnItemNotify)
END_MESSAGE_MAP()

TEST(classlib_message_map, dispatch_through_the_tables) {
  TestApp app;
  g_pingMessage = RegisterWindowMessageW(L"KrovelClasslibTestPing");
  CProbeWindow wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"probe", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr));
  // WM_CREATE reached the table: the window was hooked while it was being made.
  EXPECT_EQ(wnd.created, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

  ::MoveWindow(wnd.m_hWnd, 0, 0, 150, 90, FALSE);
  RECT client;
  ::GetClientRect(wnd.m_hWnd, &client);
  EXPECT_EQ(wnd.size, CSize(client.right, client.bottom));

  ::SendMessageW(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 25));
  EXPECT_EQ(wnd.click, CPoint(-3, 25));  // signed coordinates
  ::SendMessageW(wnd.m_hWnd, WM_KEYDOWN, 'Q', MAKELPARAM(3, 0));
  EXPECT_EQ(wnd.key, static_cast<UINT>('Q'));
  EXPECT_EQ(wnd.repeat, 3u);

  // The derived entry hides the base's; a message only the base lists reaches the base handler.
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_USER + 1, 5, 0), 11);
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_USER + 2, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, g_pingMessage, 30, 12), 42);

  ::SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(wnd.m_hWnd));
  ::SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(77, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(wnd.m_hWnd));
  NMHDR nm{wnd.m_hWnd, 88, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_NOTIFY, 88, reinterpret_cast<LPARAM>(&nm)), 42);
  NMHDR other{wnd.m_hWnd, 89, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_NOTIFY, 89, reinterpret_cast<LPARAM>(&other)), 0);

  const std::vector<std::string> expected = {"create", "derived-user", "base-user2", "button 77", "notify 88"};
  EXPECT_EQ(wnd.log, expected);

  // Unlisted messages get default processing.
  wnd.SetWindowText(L"renamed");
  EXPECT_EQ(wnd.GetWindowText(), L"renamed");

  HWND h = wnd.m_hWnd;
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_hWnd, nullptr);  // detached at the final message
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

class CThrowingWindow : public CWnd {
 protected:
  LRESULT OnFileFailure(WPARAM, LPARAM) {
    throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, L"x.sna");
  }
  LRESULT OnNoMemory(WPARAM, LPARAM) { throw std::bad_alloc(); }
  void OnPaint() { throw CUserException(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWindow, CWnd)
  ON_MESSAGE(WM_USER + 1, OnFileFailure)
  ON_MESSAGE(WM_USER + 2, OnNoMemory)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class HookApp : public TestApp {
 public:
  struct Seen {
    const CRuntimeClass* cls;
    UINT message;
    std::wstring text;
  };
  std::vector<Seen> seen;
  LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
    seen.push_back({e->GetRuntimeClass(), msg->message, e->GetDescription()});
    return CWinApp::ProcessWndProcException(e, msg);
  }
};

TEST(classlib_message_map, exceptions_from_handlers_reach_the_application_hook) {
  HookApp app;
  CThrowingWindow wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"thrower", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_USER + 2, 0, 0), 0);
  ::SendMessageW(wnd.m_hWnd, WM_PAINT, 0, 0);
  ASSERT_EQ(app.seen.size(), 3u);
  EXPECT_EQ(app.seen[0].cls, RUNTIME_CLASS(CFileException));
  EXPECT_EQ(app.seen[0].message, static_cast<UINT>(WM_USER + 1));
  EXPECT_NE(app.seen[0].text.find(L"x.sna"), std::wstring::npos);
  EXPECT_EQ(app.seen[1].cls, RUNTIME_CLASS(CMemoryException));  // std::bad_alloc arrives as this
  EXPECT_EQ(app.seen[1].text, L"Out of memory.");
  EXPECT_EQ(app.seen[2].cls, RUNTIME_CLASS(CUserException));
  EXPECT_EQ(app.seen[2].message, static_cast<UINT>(WM_PAINT));
  // The library's default: the file failure and the memory failure are shown (stop and warning
  // icon), the user exception and the paint message are not.
  ASSERT_EQ(app.boxes.size(), 2u);
  EXPECT_EQ(app.boxes[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(app.boxes[1].first, L"Out of memory.");
  EXPECT_EQ(app.boxes[1].second & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  wnd.DestroyWindow();
}

}  // namespace
