// files.h -- where the game's files are: the two archives it reads, and the log, the settings and
// the screenshots it writes. In the build tree every one of them is found from the working folder;
// the installed game reads its archives beside the program and writes into a per-user folder.
// Paths are UTF-8 strings throughout; each system's file names them to its own calls.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Whether this is the installed game (the package's build, and every Windows build) rather than
// the build tree's.
bool installed_layout();

// Settles where the files are. Installed, this makes the per-user folder when it is missing and
// checks that it can be written in; false, with the reason in `problem`, when it cannot. In the
// build tree there is nothing to settle.
bool settle_file_places(std::string &problem);

// Finds where the files are, as settle_file_places does, but makes and checks nothing: for the
// runs that only read (a replay checked or drawn). False, with the reason, when there is no
// per-user folder to speak of.
bool find_file_places(std::string &problem);

// The per-user folder the game writes in, "" when it writes in the working folder.
const std::string &user_folder();

const char *log_file();       // "log.txt"
const char *settings_file();  // "data/fh.dat" in the build tree, "fh.dat" in the per-user folder
std::string archive_file(const char *name);  // "data/<name>", or beside the installed program
std::string own_file(const char *name);      // a file the game writes, such as a screenshot
const char *preferences_file();  // "mirefen.cfg": the working folder's, or the per-user one

// Writes the bytes to a new file beside `path`, which takes the old one's place only once it is
// whole on the disk: a full disk or a failing write leaves the file that was there. False when
// the file could not be written whole.
bool write_whole_file(const std::string &path, const void *bytes, size_t size);

// Where the files are, in a few lines for the usage.
const char *files_usage();

// --- By the system's rules ---

// Where the installed game's files lie.
struct InstalledPlaces {
   std::string user_folder;       // written in: log, settings, screenshots, replays
   std::string archive_folder;    // read from, ending in a separator
   std::string preferences_file;  // read only
};

// Finds the installed game's places on this system; false, with the reason in `problem`, when
// there is no per-user folder to speak of.
bool find_installed_places(InstalledPlaces &places, std::string &problem);

// Makes the folder and any missing folders above it (mode 0700 on Linux, as the XDG rules ask) and
// checks that the game can write in it; false, with the reason in `problem`, when it cannot.
bool make_user_folder(const std::string &folder, std::string &problem);

// Reads up to `most` bytes of the file at `path` into `text`, never waiting on it: a FIFO, a
// device or a folder is not read at all. False when nothing could be read: `problem` is "" when
// there is no such file, else why ("not a regular file", "cannot be read: Permission denied").
bool read_regular_file(const char *path, size_t most, std::string &text, std::string &problem);

// Opens the file as std::fopen does, the UTF-8 path handed to the system in the form its calls
// take (on Windows, the wide one: a user name outside the code page is in the per-user folder).
FILE *open_file(const char *path, const char *mode);

// What stands at the path, named by the same rules as open_file, without opening it.
enum class FileKind { regular, folder, other };
struct FileFacts {
   FileKind kind;
   unsigned long long size;
};
// False, with errno set, when nothing stands there or it cannot be looked at.
bool look_at_file(const char *path, FileFacts &facts);

// --- Linux: the XDG base-directory rules ---

// The per-user folder by the XDG base-directory rules: $XDG_DATA_HOME/mirefen when that is an
// absolute path, else $HOME/.local/share/mirefen; "" when HOME is not an absolute path either.
std::string user_folder_from(const char *xdg_data_home, const char *home);

// The folder of the player's preferences by the XDG base-directory rules: $XDG_CONFIG_HOME/mirefen
// when that is an absolute path, else $HOME/.config/mirefen; "" when HOME is not absolute either.
std::string config_folder_from(const char *xdg_config_home, const char *home);
