// numeric_dialog.cpp: placeholder, being written by the dialogs helper.
