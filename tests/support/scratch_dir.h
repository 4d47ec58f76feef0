// scratch_dir.h -- runs a test inside a fresh empty working folder, removed afterwards, and reads
// back what the code under test wrote there.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class ScratchDir {
public:
   // A folder of its own in the system's temporary folder (/tmp, or %TEMP% on Windows): a name
   // that another run took already is passed over.
   ScratchDir()
   {
      std::random_device random;
      do
         path_ =
            std::filesystem::temp_directory_path() / ("mirefen-test-" + std::to_string(random()));
      while (!std::filesystem::create_directory(path_));
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
   }
   ~ScratchDir()
   {
      std::filesystem::current_path(old_);
      std::filesystem::remove_all(path_);
   }
   const std::filesystem::path &path() const { return path_; }

private:
   std::filesystem::path path_, old_;
};

// The whole text of a file ("" when it is missing), such as "log.txt".
inline std::string read_text(const char *name)
{
   std::ifstream in(name);
   std::stringstream text;
   text << in.rdbuf();
   return text.str();
}

// How many times "log.txt" holds this line whole.
inline int times_logged(const std::string &line)
{
   const std::string log = "\n" + read_text("log.txt");
   int count = 0;
   for (size_t at = log.find("\n" + line + "\n"); at != std::string::npos;
        at = log.find("\n" + line + "\n", at + 1))
      count++;
   return count;
}
