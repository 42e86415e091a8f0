// prop_joystick.h: placeholder, being written by the dialogs helper.
