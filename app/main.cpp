// The emulator program's one application object; the class library's entry point runs it.
#include "app/spectrum_app.h"

CSpectrumApp theApp;
