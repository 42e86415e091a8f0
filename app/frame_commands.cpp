// frame_commands.cpp: placeholder, being written by the dialogs helper.
