// Every library query against any replies: lengths 0 to 255, any bytes,
// failing transfers, interim replies. No crash, no leak, no read past a
// reply.
#include <cstdlib>
#include <functional>
#include <vector>

#include "ScriptedDevice.h"
#include "libkorvane.h"

namespace
{

using Operation = std::function<void(NetMD&, MiniDisc&, Track&)>;

const std::vector<Operation>& Operations()
{
	static const std::vector<Operation> operations = {
	    [](NetMD& n, MiniDisc&, Track&) { n.Play(); },
	    [](NetMD& n, MiniDisc&, Track&) { n.Pause(); },
	    [](NetMD& n, MiniDisc&, Track&) { n.Stop(); },
	    [](NetMD& n, MiniDisc&, Track&) { n.Move(static_cast<char>(fuzz::TakeByte()), 0); },
	    [](NetMD& n, MiniDisc&, Track&) { n.MoveTo(fuzz::TakeByte()); },
	    [](NetMD& n, MiniDisc&, Track&) { n.GetCurrentTrack(); },
	    [](NetMD& n, MiniDisc&, Track&) { n.GetPlaybackPosition(); },
	    [](NetMD& n, MiniDisc&, Track&) { delete n.GetDisc(); },
	    [](NetMD&, MiniDisc& d, Track&) { d.GetBufferLength(); },
	    [](NetMD&, MiniDisc& d, Track&) { free(d.GetRawDiscName()); },
	    [](NetMD&, MiniDisc& d, Track&) { d.SetDiscName("New"); },
	    [](NetMD&, MiniDisc& d, Track&) { d.GetTrackCount(); },
	    [](NetMD&, MiniDisc& d, Track&) { d.DeleteTrack(fuzz::TakeByte()); },
	    [](NetMD&, MiniDisc&, Track& t) { t.SetTitle("Title"); },
	    [](NetMD&, MiniDisc&, Track& t) { free(t.GetTitle()); },
	    [](NetMD&, MiniDisc&, Track& t) { t.GetFormat(); },
	    [](NetMD&, MiniDisc&, Track& t) { t.GetCodec(); },
	    [](NetMD&, MiniDisc&, Track& t) { t.GetTrackTime(); },
	    [](NetMD&, MiniDisc&, Track& t) { t.GetTimeString(); },
	};
	return operations;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz::SetScript(data, size);
	NetMD netmd("/dev/bus/usb/001/002");
	MiniDisc* disc = netmd.GetDisc();
	Track* track = disc->GetTrackAt(fuzz::TakeByte());
	const std::vector<Operation>& operations = Operations();
	while (fuzz::Remaining() > 0)
		operations[fuzz::TakeByte() % operations.size()](netmd, *disc, *track);
	delete track;
	delete disc;
	return 0;
}
