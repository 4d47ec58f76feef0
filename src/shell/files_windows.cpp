// files_windows.cpp -- the game's folders on Windows: the archives beside the program, the
// player's files in %APPDATA%\Mirefen (or beside the program, for a game carried on a stick), and
// files written and read through the system's wide calls.
#include "shell/files.h"
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <vector>
#include "shell/wide_text.h"

static const char GAME_FOLDER[] = "Mirefen";
static const char PORTABLE_MARK[] = "portable.txt";  // beside the program: everything stays there

// A Windows build is always the product: the folder it is started from says nothing about where
// its files are, and its own folder may be read-only (Program Files).
bool installed_layout()
{
   return true;
}

static DWORD attributes_of(const std::string &path)
{
   return GetFileAttributesW(wide_text(path).c_str());
}

static bool is_folder(const std::string &path)
{
   const DWORD attributes = attributes_of(path);
   return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static bool is_file(const std::string &path)
{
   const DWORD attributes = attributes_of(path);
   return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder of the running program, however long its path.
static std::string program_folder()
{
   std::vector<wchar_t> path(MAX_PATH);
   for (;;) {
      const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (n == 0)
         return "";
      if (n < path.size())
         break;
      path.resize(path.size() * 2);
   }
   std::string folder = utf8_text(path.data());
   return folder.substr(0, folder.find_last_of("\\/"));
}

// The player's roaming application data folder (%APPDATA%), "" when the system names none.
static std::string roaming_folder()
{
   wchar_t *path = nullptr;
   std::string folder;
   if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK)
      folder = utf8_text(path);
   CoTaskMemFree(path);
   return folder;
}

bool find_installed_places(InstalledPlaces &places, std::string &problem)
{
   const std::string program = program_folder();
   if (program.empty()) {
      problem = "Cannot find the folder the game is in: " + system_reason(GetLastError()) + ".";
      return false;
   }
   places.archive_folder = program + "\\data\\";
   if (is_file(program + "\\" + PORTABLE_MARK)) {
      places.user_folder = program;
   } else {
      const std::string roaming = roaming_folder();
      if (roaming.empty()) {
         problem = "No folder for your files: Windows names no application data folder.";
         return false;
      }
      places.user_folder = roaming + "\\" + GAME_FOLDER;
   }
   places.preferences_file = places.user_folder + "\\mirefen.cfg";
   return true;
}

static bool make_one_folder(const std::string &path, std::string &problem)
{
   if (CreateDirectoryW(wide_text(path).c_str(), nullptr))
      return true;
   const DWORD why = GetLastError();  // before the look below can change it
   if (is_folder(path))
      return true;
   if (why == ERROR_ALREADY_EXISTS)
      problem = path + " is not a folder.";
   else
      problem = "Cannot make the folder " + path + ": " + system_reason(why) + ".";
   return false;
}

// Where the folders below the root begin: after "C:\", or after "\\server\share\".
static size_t first_folder_at(const std::string &path)
{
   if (path.size() > 2 && path[1] == ':')
      return 3;
   size_t at = 0;
   if (path.compare(0, 2, "\\\\") == 0)
      for (int separators = 0; separators < 2 && at != std::string::npos; separators++)
         at = path.find_first_of("\\/", at == 0 ? 2 : at + 1);
   return at == std::string::npos ? path.size() : at + 1;
}

// Only a file made there shows that the game may write in a folder: its rights are not the
// attributes' business.
static bool can_write_in(const std::string &folder, DWORD &why)
{
   const HANDLE probe =
      CreateFileW(wide_text(folder + "\\write-test.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
   if (probe == INVALID_HANDLE_VALUE) {
      why = GetLastError();
      return false;
   }
   CloseHandle(probe);
   return true;
}

bool make_user_folder(const std::string &path, std::string &problem)
{
   for (size_t separator = path.find_first_of("\\/", first_folder_at(path));
        separator != std::string::npos; separator = path.find_first_of("\\/", separator + 1))
      if (!make_one_folder(path.substr(0, separator), problem))
         return false;
   if (!make_one_folder(path, problem))
      return false;
   DWORD why = 0;
   if (!can_write_in(path, why)) {
      problem = "Cannot write in the folder " + path + ": " + system_reason(why) + ".";
      return false;
   }
   return true;
}

// True only when the bytes have reached the disk: a write that fails at the end (a full disk)
// shows only when the file is flushed and closed.
static bool write_flushed(const std::wstring &path, const void *bytes, size_t size)
{
   const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
   if (file == INVALID_HANDLE_VALUE)
      return false;
   const char *at = static_cast<const char *>(bytes);
   bool written = true;
   while (written && size > 0) {
      DWORD n = 0;
      written = WriteFile(file, at, static_cast<DWORD>(size < (1u << 30) ? size : 1u << 30), &n,
                          nullptr) &&
                n > 0;
      at += n;
      size -= n;
   }
   written = FlushFileBuffers(file) && written;
   return CloseHandle(file) && written;
}

// A plain rename fails over an existing file on Windows: the move replaces it, and reaches the
// disk before it returns.
bool write_whole_file(const std::string &path, const void *bytes, size_t size)
{
   const std::wstring target = wide_text(path);
   const std::wstring fresh = wide_text(path + ".new");
   if (write_flushed(fresh, bytes, size) &&
       MoveFileExW(fresh.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
   DeleteFileW(fresh.c_str());
   return false;
}

const char *files_usage()
{
   return "Files: data\\gfx.dat and data\\sfx.dat beside mirefen.exe (read); the log (log.txt),\n"
          "the settings and best score (fh.dat), screenshots (mirefen_000.bmp, ...), replays\n"
          "(replays\\last.mfr, replays\\best.mfr) and preferences (mirefen.cfg, read only) in\n"
          "%APPDATA%\\Mirefen\\, or all beside mirefen.exe when a file portable.txt is there.\n"
          "The game never writes mirefen.cfg.\n";
}

bool read_regular_file(const char *path, size_t most, std::string &text, std::string &problem)
{
   text.clear();
   problem.clear();
   const HANDLE file =
      CreateFileW(wide_text(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
   if (file == INVALID_HANDLE_VALUE) {
      const DWORD why = GetLastError();
      if (is_folder(path))
         problem = "not a regular file";
      else if (why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND)
         problem = "cannot be read: " + system_reason(why);
      return false;
   }
   // A pipe or a device (CON, a serial port) may wait for a writer who never comes.
   if (GetFileType(file) != FILE_TYPE_DISK) {
      problem = "not a regular file";
      CloseHandle(file);
      return false;
   }
   std::vector<char> bytes(most);
   size_t got = 0;
   DWORD n = 0;
   bool read = true;
   while (
      got < most &&
      (read = ReadFile(file, bytes.data() + got, static_cast<DWORD>(most - got), &n, nullptr)) &&
      n > 0)
      got += n;
   if (!read)
      problem = "cannot be read: " + system_reason(GetLastError());
   CloseHandle(file);
   text.assign(bytes.data(), got);
   return problem.empty();
}

FILE *open_file(const char *path, const char *mode)
{
   return _wfopen(wide_text(path).c_str(), wide_text(mode).c_str());
}

bool look_at_file(const char *path, FileFacts &facts)
{
   struct _stat64 st;
   if (_wstat64(wide_text(path).c_str(), &st) != 0)
      return false;
   facts.kind = (st.st_mode & _S_IFMT) == _S_IFREG   ? FileKind::regular
                : (st.st_mode & _S_IFMT) == _S_IFDIR ? FileKind::folder
                                                     : FileKind::other;
   facts.size = static_cast<unsigned long long>(st.st_size);
   return true;
}
