// The codes the frame reports through ReportCheckpoint when a window or resource it needs cannot be
// made: one list for the framework and the program.
#pragma once

enum Checkpoint : int {
  kCheckpointTooltip = 1017,       // a tooltip text of the button band
  kCheckpointBands = 1034,         // the command bands
  kCheckpointRecreateView = 3002,  // the view given back after hibernation
  kCheckpointAboutButton = 3003,   // the About box's picture button
  kCheckpointFloatEdit = 3008,     // the numeric dialogs' edits
  kCheckpointIntegerEdit = 3009,
  kCheckpointCardinalEdit = 3010,
  kCheckpointScreenWindow = 3014,  // the view's screen window
};
