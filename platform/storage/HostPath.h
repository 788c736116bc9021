#ifndef KORVANE_PLATFORM_HOST_PATH_H
#define KORVANE_PLATFORM_HOST_PATH_H

#include "String.h"

// The host path for a Be path. "/boot/home/config/settings" and what lies
// under it map onto $XDG_CONFIG_HOME (or ~/.config when that is unset,
// empty or relative); "/boot/home" onto $HOME (or the user's home
// directory from the password database). A prefix matches whole path
// components only ("/boot/homework" stays as it is). Other paths are
// returned unchanged. Read on every call, so a test may change the
// environment between calls.
BString HostPath(const char* bePath);

#endif
