// archive_check.h -- refuses damaged data archives before Allegro's loader can crash on them.
#pragma once

// True only when the datafile at `path`, read with `password` (NULL for none), is whole: its
// magic, object count, properties, object types and every size match data that is really there,
// in the layouts our archives use (8-bit bitmaps, palettes, fonts, raw data), so load_datafile is
// safe on it. Leaves the packfile password set to `password` for the load that follows.
bool archive_is_whole(const char *path, const char *password);
