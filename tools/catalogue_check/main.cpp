// main.cpp -- mirefen_catalogue_check: the build's check of an archive (or of its sources) against
// its manifest. Usage: mirefen_catalogue_check ARCHIVE.dat MANIFEST
//                      mirefen_catalogue_check --sources MANIFEST SOURCE_DIR
// The archive password comes from MIREFEN_ARCHIVE_PASSWORD. Exit 0 when everything holds.
#include <cstdio>
#include <cstring>

#include "catalogue_rules.h"

static int report(const std::vector<std::string> &problems)
{
   for (const std::string &p : problems)
      std::fprintf(stderr, "*** %s\n", p.c_str());
   return problems.empty() ? 0 : 1;
}

int main(int argc, char **argv)
{
   bool sources = argc == 4 && std::strcmp(argv[1], "--sources") == 0;
   if (!sources && argc != 3) {
      std::fprintf(stderr, "usage: %s ARCHIVE.dat MANIFEST | --sources MANIFEST SOURCE_DIR\n",
                   argv[0]);
      return 2;
   }
   std::vector<CatalogueEntry> catalogue = start_catalogue_tool(argv[2]);
   if (catalogue.empty())
      return 1;
   if (sources)
      return report(check_sources(catalogue, argv[3]));

   DATAFILE *data = load_built_archive(argv[1]);
   if (!data) {
      std::fprintf(stderr, "*** %s: cannot be loaded with the archive password\n", argv[1]);
      return 1;
   }
   int result = report(check_archive(data, catalogue));
   unload_datafile(data);
   return result;
}
