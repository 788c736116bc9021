#ifndef KORVANE_KORVANE_MAIN_H
#define KORVANE_KORVANE_MAIN_H

// The program: checks the argument, creates the application object, runs it
// and deletes it. Returns the process's exit status.
int KorvaneMain(int argc, char** argv);

#endif
