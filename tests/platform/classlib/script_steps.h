// Scripted GUI steps driven from idle time: each WM_KICKIDLE of the modal loop runs the next step,
// so a step's messages are all handled before the next step starts.
#pragma once

#include <functional>
#include <vector>

class ScriptSteps {
 public:
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  // Runs the next step; true while steps remain (the loop keeps kicking).
  bool RunNext() {
    if (next >= steps.size()) return false;
    steps[next++]();
    return true;
  }
  bool Done() const { return next >= steps.size(); }
};
