// machine_select_dialog.h: placeholder, being written by the dialogs helper.
