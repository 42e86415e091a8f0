// The switch letters of setup: the first character decides, in either case; the rest is its value.
#include "setup/setup_switches.h"

namespace {

std::string WithBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

void ApplySetupSwitch(const std::string& text, SetupSwitches& switches) {
  if (text.empty()) return;
  const std::string value = text.substr(1);
  switch (text[0]) {
    case 'U':
    case 'u': switches.uninstallPath = value; break;
    case 'R':
    case 'r': switches.report = TRUE; break;
    case 'M':
    case 'm': switches.folderM = WithBackslash(value); break;
    case 'O':
    case 'o': switches.folderO = WithBackslash(value); break;
    default: break;  // C, S and anything else: no effect
  }
}
