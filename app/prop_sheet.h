// prop_sheet.h: placeholder, being written by the dialogs helper.
