#pragma once

#include <QString>

// Starts a program (or opens a file) the way the desktop shell does: the
// default verb, in a normal window, detached from this process, with no
// arguments. No command interpreter sees the path, so nothing in it is run
// as a command. Returns false when the launch failed.
// Callable from any thread.
bool openWithShell(const QString& path);
