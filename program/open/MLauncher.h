#ifndef KORVANE_OPEN_M_LAUNCHER_H
#define KORVANE_OPEN_M_LAUNCHER_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <USBRoster.h>

// korvane-open: finds a supported recorder on the bus and starts Korvane on
// its node. One usable recorder starts at once; several let the user pick
// one; none, or only recorders whose node cannot be opened for writing, put
// up an alert that says what to do, and a recorder plugged in meanwhile
// starts by itself. Without a settings file it creates an empty one before
// the start, so that Korvane starts with the defaults instead of an alert.
class MLauncher : public USBRoster
{
public:
	// Starts Korvane on a node. The real one replaces the process and so
	// returns only when that failed (false); tests record the node.
	using Starter = std::function<bool(const std::string& node)>;

	explicit MLauncher(Starter starter);
	~MLauncher() override;

	// Returns the exit status: 0 once Korvane was started, 1 when the user
	// quit or Korvane could not be started.
	int Run();

	// The button label that names a recorder: its product name and node.
	static std::string Label(const usb_device_info& device);

protected:
	void DeviceAdded(const usb_device_info& device) override;

private:
	struct Denied {
		usb_device_info device;
		int error;
	};

	void _Scan(std::vector<usb_device_info>& usable, std::vector<Denied>& denied) const;
	// True when the user wants to scan again.
	bool _AskToRetry(const std::vector<Denied>& denied);
	// The recorder the user picked, or nullptr when the alert was closed.
	const usb_device_info* _Choose(const std::vector<usb_device_info>& usable);
	bool _Start(const std::string& node);
	bool _Started();

	Starter fStarter;
	std::mutex fLock;
	std::condition_variable fStartDone;
	bool fStarting; // a start is under way, outside the lock
	bool fStarted;
	bool fWatching; // an arrival starts Korvane
};

#endif
