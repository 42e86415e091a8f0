// real_speed.h: placeholder, being written by the dialogs helper.
