// numeric_edit.cpp: placeholder, being written by the dialogs helper.
