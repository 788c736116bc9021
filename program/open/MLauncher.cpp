#include "MLauncher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include <Alert.h>
#include <Application.h>
#include <HostPath.h>
#include <NetMD.h>

#include "../SettingsPath.h"

namespace
{

const char* kSignature = "application/x-vnd.Vantor-Korvane-Open";
const char* kTitle = "Korvane";
const char* kNoneFound = "No NetMD recorder found.";
const char* kChoose = "Several NetMD recorders are plugged in. Which one should Korvane control?";
const char* kOthers = "Others…";
const char* kQuit = "Quit";
const char* kTryAgain = "Try Again";
// BAlert's most buttons.
const size_t kMostButtons = 3;

// 0 when the node can be opened for reading and writing, else the error.
int OpenError(const std::string& node)
{
	int fd = open(node.c_str(), O_RDWR | O_CLOEXEC);
	if (fd < 0)
		return errno;
	close(fd);
	return 0;
}

bool Supported(const usb_device_info& device)
{
	return NetMD::IsSupportedModel(device.vendor, device.product);
}

// The launcher's alerts need a display, which comes up with the first one:
// a single recorder starts without any.
void NeedApplication()
{
	if (be_app == nullptr)
		new BApplication(kSignature);
}

std::string DeniedText(const usb_device_info& device, int error)
{
	return "The NetMD recorder " + MLauncher::Label(device) +
	       " cannot be opened for writing: " + strerror(error) +
	       ".\n\nKorvane needs the udev rule 70-korvane.rules, which gives the user at the "
	       "desktop access to the supported recorders. The Korvane package installs it; after "
	       "a build from source, copy packaging/70-korvane.rules to /etc/udev/rules.d/ and run "
	       "\"sudo udevadm control --reload\". Then unplug the recorder and plug it in again.";
}

// Korvane shows an alert without a settings file; an empty one gives the
// defaults. A file that is there is left as it is. When none can be made,
// Korvane's own alert names the file.
void MakeSettingsFile()
{
	const std::string path = HostPath(kSettingsPath).String();
	std::error_code error;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
	if (fd >= 0)
		close(fd);
	else if (errno != EEXIST)
		fprintf(stderr, "korvane-open: cannot create %s: %s\n", path.c_str(), strerror(errno));
}

} // namespace

MLauncher::MLauncher(Starter starter)
    : fStarter(std::move(starter)), fStarting(false), fStarted(false), fWatching(true)
{
}

MLauncher::~MLauncher()
{
	Stop();
}

std::string MLauncher::Label(const usb_device_info& device)
{
	std::string name = device.name;
	if (name.empty()) {
		char ids[16];
		snprintf(ids, sizeof(ids), "%04x:%04x", device.vendor, device.product);
		name = ids;
	}
	// "/dev/bus/usb/001/002" is shown as "001/002", as lsusb counts.
	const std::string prefix = "/dev/bus/usb/";
	std::string where = device.node.compare(0, prefix.size(), prefix) == 0
	                        ? device.node.substr(prefix.size())
	                        : device.node;
	return name + " (" + where + ")";
}

int MLauncher::Run()
{
	// Watching starts before the first scan, so that no arrival falls
	// between the two.
	if (Start() != B_OK)
		fprintf(stderr, "korvane-open: cannot watch for recorders being plugged in\n");
	for (;;) {
		std::vector<usb_device_info> usable;
		std::vector<Denied> denied;
		_Scan(usable, denied);
		if (usable.size() == 1) {
			_Start(usable[0].node);
			break;
		}
		if (usable.size() > 1) {
			// The user is choosing: a recorder plugged in now waits for
			// the next start.
			{
				std::lock_guard<std::mutex> hold(fLock);
				fWatching = false;
			}
			if (const usb_device_info* chosen = _Choose(usable))
				_Start(chosen->node);
			break;
		}
		if (!_AskToRetry(denied))
			break;
	}
	Stop();
	bool started = _Started();
	delete be_app;
	return started ? 0 : 1;
}

void MLauncher::DeviceAdded(const usb_device_info& device)
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		if (!fWatching)
			return;
	}
	if (Supported(device) && OpenError(device.node) == 0)
		_Start(device.node);
}

void MLauncher::_Scan(std::vector<usb_device_info>& usable, std::vector<Denied>& denied) const
{
	std::vector<usb_device_info> devices;
	if (!USBRoster::Scan(devices))
		fprintf(stderr, "korvane-open: cannot read the USB bus\n");
	for (const usb_device_info& device : devices) {
		if (!Supported(device))
			continue;
		int error = OpenError(device.node);
		if (error == 0)
			usable.push_back(device);
		else
			denied.push_back({device, error});
	}
}

bool MLauncher::_AskToRetry(const std::vector<Denied>& denied)
{
	NeedApplication();
	std::string text = denied.empty() ? kNoneFound : DeniedText(denied[0].device, denied[0].error);
	alert_type type = denied.empty() ? B_INFO_ALERT : B_STOP_ALERT;
	BAlert* alert =
	    new BAlert(kTitle, text.c_str(), kQuit, kTryAgain, nullptr, B_WIDTH_AS_USUAL, type);
	return alert->Go() == 1 && !_Started();
}

const usb_device_info* MLauncher::_Choose(const std::vector<usb_device_info>& usable)
{
	NeedApplication();
	// Three recorders a page; with more, the last button turns the page.
	size_t first = 0;
	for (;;) {
		size_t left = usable.size() - first;
		size_t shown = left <= kMostButtons ? left : kMostButtons - 1;
		std::vector<std::string> labels;
		for (size_t i = 0; i < shown; i++)
			labels.push_back(Label(usable[first + i]));
		if (shown < left)
			labels.push_back(kOthers);
		auto label = [&](size_t i) { return i < labels.size() ? labels[i].c_str() : nullptr; };
		BAlert* alert = new BAlert(kTitle, kChoose, label(0), label(1), label(2),
		                           B_WIDTH_FROM_LABEL, B_IDEA_ALERT);
		int32 pressed = alert->Go();
		if (pressed < 0)
			return nullptr;
		if (static_cast<size_t>(pressed) < shown)
			return &usable[first + pressed];
		first = first + shown < usable.size() ? first + shown : 0;
	}
}

bool MLauncher::_Start(const std::string& node)
{
	// One start at a time, made without the lock: the real one replaces the
	// process. A start that failed lets the next one try.
	{
		std::unique_lock<std::mutex> hold(fLock);
		fStartDone.wait(hold, [this] { return !fStarting; });
		if (fStarted)
			return true;
		fStarting = true;
	}
	printf("korvane-open:\tStarting Korvane on %s\n", node.c_str());
	fflush(stdout);
	MakeSettingsFile();
	const bool started = fStarter(node);
	{
		std::lock_guard<std::mutex> hold(fLock);
		fStarting = false;
		fStarted = started;
	}
	fStartDone.notify_all();
	return started;
}

bool MLauncher::_Started()
{
	std::lock_guard<std::mutex> hold(fLock);
	return fStarted;
}
