// files_linux.cpp -- the installed game's folders by the XDG base-directory rules, and files
// written and read with the POSIX calls.
#include "shell/files.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef MIREFEN_INSTALL_LAYOUT
static const bool INSTALLED = true;  // a build setting: the package builds the installed program
#else
static const bool INSTALLED = false;
#endif

static const char GAME_FOLDER[] = "mirefen";
static const char INSTALLED_DATA[] = "/share/games/mirefen/";  // from the program's folder's parent

bool installed_layout()
{
   return INSTALLED;
}

static bool is_absolute(const char *path)
{
   return path && path[0] == '/';
}

// $XDG_..._HOME/mirefen when that is absolute, else $HOME/<fallback>/mirefen.
static std::string xdg_folder(const char *xdg_home, const char *home, const char *fallback)
{
   if (is_absolute(xdg_home))
      return std::string(xdg_home) + "/" + GAME_FOLDER;
   if (is_absolute(home))
      return std::string(home) + fallback + GAME_FOLDER;
   return "";
}

std::string user_folder_from(const char *xdg_data_home, const char *home)
{
   return xdg_folder(xdg_data_home, home, "/.local/share/");
}

std::string config_folder_from(const char *xdg_config_home, const char *home)
{
   return xdg_folder(xdg_config_home, home, "/.config/");
}

static bool is_folder(const std::string &path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool make_one_folder(const std::string &path, std::string &problem)
{
   if (mkdir(path.c_str(), 0700) == 0)
      return true;
   const int why = errno;  // before the look below can change it
   if (is_folder(path))
      return true;
   if (why == EEXIST)
      problem = path + " is not a folder.";
   else
      problem = "Cannot make the folder " + path + ": " + std::strerror(why) + ".";
   return false;
}

bool make_user_folder(const std::string &path, std::string &problem)
{
   // Every folder on the way down, so that a fresh XDG_DATA_HOME works too.
   for (size_t slash = path.find('/', 1); slash != std::string::npos;
        slash = path.find('/', slash + 1))
      if (!make_one_folder(path.substr(0, slash), problem))
         return false;
   if (!make_one_folder(path, problem))
      return false;
   if (access(path.c_str(), W_OK | X_OK) != 0) {
      problem = "Cannot write in the folder " + path + ": " + std::strerror(errno) + ".";
      return false;
   }
   return true;
}

// The folder above the running program's ("/usr" for "/usr/games/mirefen"), from the link the
// kernel keeps to the program. That link holds no "." or ".." and no symbolic link, so cutting
// off two names is the same as going up, and a path shown to the player reads plainly.
static std::string program_parent_folder()
{
   char path[4096];
   const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
   if (n <= 0)
      return "";
   path[n] = '\0';
   std::string folder(path);
   folder.erase(folder.rfind('/'));
   return folder.substr(0, folder.rfind('/'));
}

bool find_installed_places(InstalledPlaces &places, std::string &problem)
{
   places.user_folder = user_folder_from(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
   if (places.user_folder.empty()) {
      problem = "No folder for your files: HOME is not set to an absolute path.";
      return false;
   }
   places.archive_folder = program_parent_folder() + INSTALLED_DATA;
   // Read only, so the folder is neither made nor needed: without it the defaults hold.
   places.preferences_file =
      config_folder_from(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) + "/mirefen.cfg";
   return true;
}

// True only when the bytes have reached the disk: a write that fails at the end (a full disk)
// shows only when the file is flushed, synced and closed.
static bool write_synced(const std::string &path, const void *bytes, size_t size)
{
   FILE *f = open_file(path.c_str(), "wb");
   if (!f)
      return false;
   bool written = std::fwrite(bytes, 1, size, f) == size;
   written = std::fflush(f) == 0 && written;
   written = fsync(fileno(f)) == 0 && written;
   return std::fclose(f) == 0 && written;
}

bool write_whole_file(const std::string &path, const void *bytes, size_t size)
{
   const std::string fresh = path + ".new";
   if (write_synced(fresh, bytes, size) && std::rename(fresh.c_str(), path.c_str()) == 0)
      return true;
   std::remove(fresh.c_str());
   return false;
}

const char *files_usage()
{
   if (INSTALLED)
      return "Files: preferences in $XDG_CONFIG_HOME/mirefen/mirefen.cfg (or\n"
             "~/.config/mirefen/mirefen.cfg); the log (log.txt), the settings and best score\n"
             "(fh.dat), screenshots (mirefen_000.bmp, ...) and replays (replays/last.mfr,\n"
             "replays/best.mfr) in $XDG_DATA_HOME/mirefen/ (or ~/.local/share/mirefen/). The\n"
             "game never writes mirefen.cfg.\n";
   return "Files, all in the folder the game is started from: data/gfx.dat and data/sfx.dat\n"
          "(read), mirefen.cfg (preferences, read only), log.txt, data/fh.dat (settings and\n"
          "best score), screenshots (mirefen_000.bmp, ...) and replays (replays/last.mfr,\n"
          "replays/best.mfr).\n";
}

bool read_regular_file(const char *path, size_t most, std::string &text, std::string &problem)
{
   text.clear();
   problem.clear();
   // Without waiting: opening a FIFO for reading waits for a writer, who may never come.
   const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      if (errno != ENOENT)
         problem = std::string("cannot be read: ") + std::strerror(errno);
      return false;
   }
   struct stat st;
   if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = "not a regular file";
      close(fd);
      return false;
   }
   std::vector<char> bytes(most);
   size_t got = 0;
   ssize_t n = 0;
   while (got < most && (n = read(fd, bytes.data() + got, most - got)) > 0)
      got += static_cast<size_t>(n);
   if (n < 0)
      problem = std::string("cannot be read: ") + std::strerror(errno);
   close(fd);
   text.assign(bytes.data(), got);
   return problem.empty();
}

FILE *open_file(const char *path, const char *mode)
{
   return std::fopen(path, mode);
}

bool look_at_file(const char *path, FileFacts &facts)
{
   struct stat st;
   if (stat(path, &st) != 0)
      return false;
   facts.kind = S_ISREG(st.st_mode)   ? FileKind::regular
                : S_ISDIR(st.st_mode) ? FileKind::folder
                                      : FileKind::other;
   facts.size = static_cast<unsigned long long>(st.st_size);
   return true;
}
