// real_speed.cpp: placeholder, being written by the dialogs helper.
