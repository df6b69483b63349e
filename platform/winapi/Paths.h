#pragma once
// Paths as the programs build them ("dir\\name") turned into paths this system opens.
#include <string>

namespace winapi {

// Every '\\' becomes '/'.
std::string NativePath(std::string path);

// A typed name as a settings file gives it back once written: the blanks at either end
// (" \t\r\n") dropped, as TIniFile drops them from every value it reads. A dialog takes
// this name before it checks one, so the file it asks about is the file the command reaches.
// A '\\' stays as typed: NativePath makes it a separator when the name is opened.
std::string StoredName(const std::string& typed);

// Where a file name comes from: typed (or taken from a name history, which holds typed names),
// or picked in a file browser or listed from a folder, the name of a file as it stands.
enum class NameSource { Typed, Picked };

// Whether the settings file hands `name` on whole, so that the command reaches the file it
// names: no control character (below 0x20, or 0x7F) anywhere, as a line break would end its
// line and write lines of its own. A picked name must also come back unchanged: no blank at
// either end (the file drops them) and no '\\' (taken for a folder). A typed name is checked
// as StoredName gives it, and its '\\' is meant as a folder.
bool SettingsCarryName(const std::string& name, NameSource source);

// The name with each control character shown as its ASCII abbreviation in angle brackets
// ("a.bin<LF>b"), so that a box naming it shows where it is in any font.
std::string VisibleName(const std::string& name);

// The process's current directory, without a trailing separator.
std::string CurrentDirectory();

// The running program's own file (the executable) as it was when the program started, or
// the path set by SetProgramPath.
std::string ProgramPath();
// The program's own INI file: its path with the extension changed to ".INI" (added when
// the name has none), so it lies in the program's folder.
std::string ProgramIniPath();
// Stands in for the executable's path (tests, which must not write beside the test
// program); an empty path goes back to the executable.
void SetProgramPath(const std::string& path);

}  // namespace winapi
