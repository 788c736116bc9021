#ifndef KORVANE_SETTINGS_PATH_H
#define KORVANE_SETTINGS_PATH_H

// Korvane's settings file as a Be path; HostPath names it on this system.
// Korvane never creates it; korvane-open does, empty, before it starts
// Korvane.
const char* const kSettingsPath = "/boot/home/config/settings/Korvane.settings";

#endif
