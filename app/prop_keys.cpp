// prop_keys.cpp: placeholder, being written by the dialogs helper.
