// The steps of the Faster and Slower commands along frames-per-redraw values 1..9, 12, 16, 25, 50.
#pragma once

namespace krovel::app {

int FasterStep(int framesPerRefresh);
int SlowerStep(int framesPerRefresh);

}  // namespace krovel::app
