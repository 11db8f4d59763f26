#pragma once
// The program entry: one instance per user, the panel, the message loop.

// Returns the process's exit code: 0 for a run that ended in order and for a second start;
// non-zero when no user-private folder for the instance lock can be had, when the start-up
// stopped early, or when the notes could not be stored at the exit.
int WinMain(int argc, char** argv);

namespace ProgramEntry {
constexpr const char* MutexName = "TolvaneNotes3";
constexpr const char* ApplicationTitle = "Tolvane Notes";
constexpr const char* ApplicationName = "tolvane-notes";
} // namespace ProgramEntry
