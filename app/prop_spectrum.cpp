// prop_spectrum.cpp: placeholder, being written by the dialogs helper.
