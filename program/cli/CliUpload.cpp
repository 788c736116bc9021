#include "CliUpload.h"

#include <csignal>
#include <memory>
#include <unistd.h>

#include "AudioReader.h"
#include "CliProgress.h"
#include "CliStatus.h"

namespace
{

volatile sig_atomic_t sInterrupted = 0;

void Interrupt(int)
{
	sInterrupted = 1;
}

// Ctrl+C asks the upload to stop at the next packet; a second one ends the
// tool at once, as it would without this.
void CatchInterrupt()
{
	struct sigaction action = {};
	action.sa_handler = Interrupt;
	action.sa_flags = SA_RESETHAND;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
}

int StatusOf(upload_status status)
{
	switch (status) {
	case UPLOAD_DONE:
		return kCliDone;
	case UPLOAD_NO_TIME:
	case UPLOAD_NO_TRACK_ROOM:
	case UPLOAD_NO_TITLE_ROOM:
		return kCliNoRoom;
	case UPLOAD_NO_DISC:
		return kCliNoDisc;
	case UPLOAD_FAILED:
		return kCliNoRecorder;
	case UPLOAD_CANCELLED:
		return kCliCancelled;
	default:
		return kCliRefused;
	}
}

} // namespace

CliUpload::CliUpload(CliConsole& console, CliRecorder& recorder)
    : fConsole(console), fRecorder(recorder)
{
}

bool CliUpload::Parse(const std::vector<std::string>& args, Options* options)
{
	for (size_t i = 0; i < args.size(); i++) {
		const std::string& arg = args[i];
		if (arg == "--json") {
			options->json = true;
		} else if ((arg == "--format" || arg == "--title") && i + 1 < args.size()) {
			(arg == "--format" ? options->format : options->title) = args[++i];
			options->titled = options->titled || arg == "--title";
		} else if (arg.compare(0, 2, "--") == 0) {
			return false;
		} else {
			options->files.push_back(arg);
		}
	}
	const bool format =
	    options->format == "sp" || options->format == "lp2" || options->format == "lp4";
	// One title cannot name several tracks.
	return format && !options->files.empty() && (!options->titled || options->files.size() == 1);
}

bool CliUpload::Knows(const std::vector<std::string>& args)
{
	Options options;
	return Parse(args, &options);
}

int CliUpload::Run(const std::vector<std::string>& args)
{
	Options options;
	if (!Parse(args, &options)) {
		fprintf(fConsole.Err(), "korvane-cli: bad upload arguments; see korvane-cli --help\n");
		return kCliUsage;
	}
	int status = fRecorder.RequireDisc();
	if (status != kCliDone)
		return status;
	CatchInterrupt();
	const CliProgress::Style style = options.json                     ? CliProgress::kJson
	                                 : isatty(fileno(fConsole.Out())) ? CliProgress::kBar
	                                                                  : CliProgress::kLines;
	CliProgress progress(fConsole.Out(), style);
	for (size_t i = 0; i < options.files.size() && status == kCliDone; i++) {
		progress.Start(options.files[i], static_cast<int>(i + 1),
		               static_cast<int>(options.files.size()));
		status = Send(options.files[i], options, progress);
	}
	return status;
}

int CliUpload::Send(const std::string& file, const Options& options, CliProgress& progress)
{
	AudioReader reader(file.c_str());
	std::unique_ptr<UploadTrack> track =
	    options.format == "sp" ? reader.ReadPCM() : reader.ReadATRAC3();
	if (track == nullptr)
		return Tell(kCliUsage, file, "cannot read it: " + reader.Error());
	const upload_format wanted = options.format == "lp2" ? UPLOAD_LP2 : UPLOAD_LP4;
	if (options.format != "sp" && track->Format() != wanted)
		return Tell(kCliUsage, file,
		            std::string("it holds ") + track->FormatName() + ", not " +
		                (wanted == UPLOAD_LP2 ? "LP2" : "LP4"));
	// Ctrl+C is answered at the first packet: the session, entered and left
	// again, is what tells the recorder nothing comes.
	const std::string title = options.titled ? options.title : reader.Title();
	TrackUploader uploader(fRecorder.Device().GetChannel());
	const upload_result result =
	    uploader.Upload(*track, title.c_str(), [&progress](uint64 written, uint64 total) {
		    progress.Update(written, total);
		    return sInterrupted == 0;
	    });
	const int status = StatusOf(result.status);
	progress.Finish(TrackUploader::StatusText(result.status),
	                status == kCliDone ? result.track + 1 : 0, status == kCliDone ? title : "");
	if (status == kCliNoRoom)
		return Tell(status, file,
		            std::string("does not fit: ") + TrackUploader::StatusText(result.status));
	if (result.track >= 0 && status != kCliDone)
		return Tell(status, file,
		            std::string(TrackUploader::StatusText(result.status)) + "; track " +
		                std::to_string(result.track + 1) + " may hold part of it");
	if (status != kCliDone)
		return Tell(status, file, TrackUploader::StatusText(result.status));
	if (!result.titled && !title.empty())
		return Tell(kCliRefused, file,
		            "sent as track " + std::to_string(result.track + 1) +
		                ", but its title could not be written");
	return kCliDone;
}

int CliUpload::Tell(int status, const std::string& file, const std::string& why)
{
	fprintf(fConsole.Err(), "korvane-cli: %s: %s\n", file.c_str(), why.c_str());
	return status;
}
