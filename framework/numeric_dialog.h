// numeric_dialog.h: placeholder, being written by the dialogs helper.
