// files.cpp -- where the game's files are: in the build tree, or installed with a per-user folder.
// Where the installed game's folders lie is the system's business (files_linux.cpp and
// files_windows.cpp); the names of the files within them are the same everywhere.
#include "shell/files.h"

// Until settled (and for good in the build tree): everything from the working folder.
static std::string folder;  // the per-user folder, "" for the working folder
static std::string log_path = "log.txt";
static std::string settings_path = "data/fh.dat";
static std::string archive_prefix = "data/";
static std::string preferences_path = "mirefen.cfg";

bool settle_file_places(std::string &problem)
{
   return find_file_places(problem) && (!installed_layout() || make_user_folder(folder, problem));
}

bool find_file_places(std::string &problem)
{
   if (!installed_layout())
      return true;
   InstalledPlaces places;
   if (!find_installed_places(places, problem))
      return false;
   folder = places.user_folder;
   log_path = own_file("log.txt");
   settings_path = own_file("fh.dat");
   archive_prefix = places.archive_folder;
   preferences_path = places.preferences_file;
   return true;
}

const std::string &user_folder()
{
   return folder;
}

const char *log_file()
{
   return log_path.c_str();
}

const char *settings_file()
{
   return settings_path.c_str();
}

std::string archive_file(const char *name)
{
   return archive_prefix + name;
}

std::string own_file(const char *name)
{
   return folder.empty() ? name : folder + "/" + name;
}

const char *preferences_file()
{
   return preferences_path.c_str();
}
