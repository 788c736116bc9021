#ifndef KORVANE_LIBKORVANE_H
#define KORVANE_LIBKORVANE_H

// libkorvane: remote control of a NetMD recorder over USB.
//
// Ownership: NetMD owns the USB device and the device lock. GetDisc and
// GetTrackAt hand out new objects that the caller deletes, tracks before
// their disc, discs before the NetMD object. Texts returned as char* are
// the caller's, released with free(); const char* texts belong to the
// library. Traces go to standard output, failures to standard error.

#include "DiscEditor.h"
#include "DiscInfo.h"
#include "MiniDisc.h"
#include "NetMD.h"
#include "Printhex.h"
#include "TitleText.h"
#include "Track.h"
#include "TrackUploader.h"
#include "UploadTrack.h"
#include "edit_outcome.h"
#include "group_record.h"
#include "korvane_log.h"
#include "netmd_track.h"
#include "title_write.h"

#endif
