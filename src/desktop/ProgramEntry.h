#pragma once
// The program entry: one instance per user, the panel, the message loop.

// Returns the process's exit code: 0 for every run of the program, also for a second start;
// non-zero only when no user-private folder for the instance lock can be had.
int WinMain(int argc, char** argv);

namespace ProgramEntry {
constexpr const char* MutexName = "TolvaneNotes3";
constexpr const char* ApplicationTitle = "Tolvane Notes";
constexpr const char* ApplicationName = "tolvane-notes";
} // namespace ProgramEntry
