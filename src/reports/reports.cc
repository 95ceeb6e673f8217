// The reports subsystem's windows and runs live in this folder.
