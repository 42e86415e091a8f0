// prop_keys.h: placeholder, being written by the dialogs helper.
