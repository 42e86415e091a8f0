// numeric_edit.h: placeholder, being written by the dialogs helper.
