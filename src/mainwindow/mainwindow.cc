// The main window's classes live in this folder.
