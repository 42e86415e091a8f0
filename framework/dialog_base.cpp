// dialog_base.cpp: placeholder, being written by the dialogs helper.
