// Built against the installed library only: lists the disc and renames the
// track given by number.
#include <cstdio>
#include <cstdlib>

#include <libkorvane.h>

int main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s DEVICE NUMBER TITLE\n", argv[0]);
		return 2;
	}
	NetMD netmd(argv[1]);
	if (netmd.GetStatus() != 0 || !netmd.IsSupported())
		return 1;

	// The caller owns the disc and each track it hands out, and frees titles with free.
	MiniDisc* disc = netmd.GetDisc();
	printf("disc: %s\n", disc->GetDiscName());
	// The list ends at the first index without a title, so no track count is needed.
	for (int32 index = 0;; index++) {
		Track* track = disc->GetTrackAt(index);
		char* title = track->GetTitle();
		if (title == nullptr) {
			delete track;
			break;
		}
		printf("%d\t%s\t%s\n", index + 1, title, track->GetTimeString());
		free(title);
		delete track;
	}

	// NUMBER counts from one, as the list prints it: "3" becomes index 2.
	Track* renamed = disc->GetTrackAt(atoi(argv[2]) - 1);
	int32 result = renamed->SetTitle(argv[3]);
	char* title = renamed->GetTitle();
	printf("renamed: %d %s\n", result, title != nullptr ? title : "(none)");
	free(title);
	delete renamed;
	delete disc;
	return 0;
}
