// prop_spectrum.h: placeholder, being written by the dialogs helper.
