// catalogue_rules.h -- what every archive object must be, read from a manifest, and the checks of
// built archives and of their source images against it.
#pragma once
#include <allegro.h>
#include <string>
#include <vector>

// One manifest line: index, name, kind (PAL, BMP, FONT, DATA), source file and layout.
struct CatalogueEntry {
   int index;
   std::string name;
   std::string kind;
   std::string source;
   std::string layout;  // WxH, >=WxH, <=WxH, 256, colour, mono, ogg or any
};

// The palette object a picture is drawn in: the one grabbed from the same image, else the first.
int palette_index_for(const std::vector<CatalogueEntry> &catalogue, const CatalogueEntry &picture);

// Loads a built archive with the password the build hands the tools in
// $MIREFEN_ARCHIVE_PASSWORD (none when unset); null when it cannot be loaded.
DATAFILE *load_built_archive(const char *path);

// What every tool over the archives starts with: Allegro without a system driver in 8-bit colour,
// and the manifest read; on failure says why on stderr and returns an empty list.
std::vector<CatalogueEntry> start_catalogue_tool(const char *manifest);

// Reads a manifest; on failure returns an empty list and says why in *error.
std::vector<CatalogueEntry> read_catalogue(const std::string &path, std::string *error);

// Every way the loaded archive differs from the catalogue, one line each naming the object;
// empty when it holds everything.
std::vector<std::string> check_archive(DATAFILE *data,
                                       const std::vector<CatalogueEntry> &catalogue);

// Every problem of the source files under source_dir before packing: missing files, images that
// are not 8-bit indexed or have the wrong size, pictures not in the palette of object 0.
std::vector<std::string> check_sources(const std::vector<CatalogueEntry> &catalogue,
                                       const std::string &source_dir);

// Characters 32..126 that the font cannot draw (no glyph, zero width, or a blank non-space glyph).
std::string missing_glyphs(FONT *font);

// Whether libvorbisfile opens the bytes as an Ogg Vorbis stream and decodes its first samples.
bool is_playable_ogg(const void *bytes, long size, std::string *why);
