// prop_joystick.cpp: placeholder, being written by the dialogs helper.
