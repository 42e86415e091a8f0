// frame_commands.h: placeholder, being written by the dialogs helper.
