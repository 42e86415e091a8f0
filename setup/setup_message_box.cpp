// The message-box route of setup: the class library's box unless a hook answers instead.
#include "setup/setup_message_box.h"

#include "platform/classlib/win_app.h"

namespace {

SetupMessageBoxHook g_hook = nullptr;

}  // namespace

int SetupMessageBox(const std::string& text, UINT type) {
  if (g_hook) return g_hook(text, type);
  return AfxMessageBox(text, type);
}

SetupMessageBoxHook SetSetupMessageBoxHook(SetupMessageBoxHook hook) {
  SetupMessageBoxHook previous = g_hook;
  g_hook = hook;
  return previous;
}
