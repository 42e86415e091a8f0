// dialog_base.h: placeholder, being written by the dialogs helper.
