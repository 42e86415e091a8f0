// prop_sheet.cpp: placeholder, being written by the dialogs helper.
