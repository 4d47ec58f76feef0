// contact_sheet.cpp -- mirefen_contact_sheet: draws every object of a built graphics archive onto
// one labelled picture for review: pictures in their own palettes, walker and tile sheets cell by
// cell, every glyph of the fonts, the palettes as swatches.
// Usage: mirefen_contact_sheet ARCHIVE.dat MANIFEST OUT.bmp   (password in
// MIREFEN_ARCHIVE_PASSWORD)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue_rules.h"

static const int SHEET_W = 1400;
static const int GAP = 12;

// Where the next object goes: objects flow left to right in rows.
struct Layout {
   int x = GAP, y = GAP, row_h = 0;
};

static int backdrop_colour(int x, int y)
{
   // a checkerboard, so that transparent pixels show as transparent
   return ((x / 8 + y / 8) & 1) ? makecol32(70, 70, 80) : makecol32(90, 90, 100);
}

// Copies an 8-bit image into the 32-bit sheet through its palette, scaled; colour 0 left out
// when the image is drawn as a sprite.
static void paint(BITMAP *sheet, BITMAP *src, const RGB *pal, int sx, int sy, int w, int h, int dx,
                  int dy, int scale, bool masked)
{
   for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
         int c = getpixel(src, sx + x, sy + y);
         if (c < 0 || (masked && c == 0))
            continue;
         rectfill(sheet, dx + x * scale, dy + y * scale, dx + (x + 1) * scale - 1,
                  dy + (y + 1) * scale - 1, makecol32(pal[c].r * 4, pal[c].g * 4, pal[c].b * 4));
      }
}

static void backdrop(BITMAP *sheet, int x, int y, int w, int h)
{
   for (int yy = y; yy < y + h; yy++)
      for (int xx = x; xx < x + w; xx++)
         putpixel(sheet, xx, yy, backdrop_colour(xx, yy));
}

// Reserves a w x h block (plus its label line) and returns its top-left corner.
static void place(Layout *at, int w, int h, int *x, int *y)
{
   if (at->x + w > SHEET_W - GAP) {
      at->x = GAP;
      at->y += at->row_h + GAP;
      at->row_h = 0;
   }
   *x = at->x;
   *y = at->y + 10;
   at->x += w + GAP;
   at->row_h = std::max(at->row_h, h + 10);
}

static void label(BITMAP *sheet, int x, int y, const std::string &text)
{
   textout_ex(sheet, font, text.c_str(), x, y - 10, makecol32(255, 255, 255), -1);
}

// A sheet of equal cells (walkers, tiles, the mark animation): cells apart, each numbered.
static void draw_cells(BITMAP *sheet, Layout *at, BITMAP *bmp, const RGB *pal, int cell_w,
                       const std::string &title)
{
   const int scale = 3;
   int cells = bmp->w / cell_w;
   int pitch = cell_w * scale + 6;
   int x, y;
   place(at, cells * pitch, bmp->h * scale + 10, &x, &y);
   label(sheet, x, y, title);
   for (int i = 0; i < cells; i++) {
      int cx = x + i * pitch;
      backdrop(sheet, cx, y, cell_w * scale, bmp->h * scale);
      paint(sheet, bmp, pal, i * cell_w, 0, cell_w, bmp->h, cx, y, scale, true);
      textprintf_ex(sheet, font, cx, y + bmp->h * scale + 2, makecol32(200, 200, 200), -1, "%d", i);
   }
}

static void draw_picture(BITMAP *sheet, Layout *at, BITMAP *bmp, const RGB *pal,
                         const std::string &title)
{
   int scale = bmp->w <= 120 && bmp->h <= 120 ? 3 : bmp->w <= 400 && bmp->h <= 240 ? 2 : 1;
   int x, y;
   place(at, std::max(bmp->w * scale, int(title.size()) * 8), bmp->h * scale, &x, &y);
   label(sheet, x, y, title);
   backdrop(sheet, x, y, bmp->w * scale, bmp->h * scale);
   paint(sheet, bmp, pal, 0, 0, bmp->w, bmp->h, x, y, scale, true);
}

static void draw_font(BITMAP *sheet, Layout *at, FONT *f, const RGB *pal, const std::string &title)
{
   const int scale = 3, per_row = 32;
   int h = text_height(f), w = 0;
   for (int c = 32; c <= 126; c++) {
      char s[2] = {char(c), 0};
      w = std::max(w, text_length(f, s));
   }
   BITMAP *glyphs = create_bitmap_ex(8, per_row * (w + 2), 3 * (h + 2));
   clear_bitmap(glyphs);
   for (int c = 32; c <= 126; c++) {
      char s[2] = {char(c), 0};
      int i = c - 32;
      // mono fonts take the colour they are drawn in: the pale text colour of the game palette
      textout_ex(glyphs, f, s, (i % per_row) * (w + 2), (i / per_row) * (h + 2),
                 is_color_font(f) ? -1 : 1, -1);
   }
   int x, y;
   place(at, glyphs->w * scale, glyphs->h * scale, &x, &y);
   label(sheet, x, y, title);
   backdrop(sheet, x, y, glyphs->w * scale, glyphs->h * scale);
   paint(sheet, glyphs, pal, 0, 0, glyphs->w, glyphs->h, x, y, scale, true);
   destroy_bitmap(glyphs);
}

static void draw_palette(BITMAP *sheet, Layout *at, const RGB *pal, const std::string &title)
{
   int x, y;
   place(at, 16 * 10, 16 * 10, &x, &y);
   label(sheet, x, y, title);
   for (int i = 0; i < PAL_SIZE; i++)
      rectfill(sheet, x + (i % 16) * 10, y + (i / 16) * 10, x + (i % 16) * 10 + 8,
               y + (i / 16) * 10 + 8, makecol32(pal[i].r * 4, pal[i].g * 4, pal[i].b * 4));
}

// Cell width of a sheet the manifest asks to hold at least W x 24 (tiles) or W x 32 (walkers).
static int cell_width(const CatalogueEntry &e)
{
   int w, h;
   if (std::sscanf(e.layout.c_str(), ">=%dx%d", &w, &h) == 2 && (h == 24 || h == 32))
      return 16;
   return 0;
}

int main(int argc, char **argv)
{
   if (argc != 4) {
      std::fprintf(stderr, "usage: %s ARCHIVE.dat MANIFEST OUT.bmp\n", argv[0]);
      return 2;
   }
   std::vector<CatalogueEntry> catalogue = start_catalogue_tool(argv[2]);
   if (catalogue.empty())
      return 1;
   DATAFILE *data = load_built_archive(argv[1]);
   if (!data) {
      std::fprintf(stderr, "%s: cannot be loaded with the archive password\n", argv[1]);
      return 1;
   }
   std::vector<std::string> problems = check_archive(data, catalogue);
   if (!problems.empty()) {
      for (const std::string &p : problems)
         std::fprintf(stderr, "%s\n", p.c_str());
      return 1;
   }

   BITMAP *sheet = create_bitmap_ex(32, SHEET_W, 8000);  // cut to the height used below
   clear_to_color(sheet, makecol32(40, 40, 48));
   Layout at;
   for (const CatalogueEntry &e : catalogue) {
      DATAFILE &object = data[e.index];
      int pal_index = palette_index_for(catalogue, e);
      const RGB *pal = static_cast<RGB *>(data[pal_index < 0 ? 0 : pal_index].dat);
      std::string title = std::to_string(e.index) + " " + e.name;
      if (e.kind == "BMP") {
         BITMAP *bmp = static_cast<BITMAP *>(object.dat);
         title += " " + std::to_string(bmp->w) + "x" + std::to_string(bmp->h);
         if (cell_width(e))
            draw_cells(sheet, &at, bmp, pal, cell_width(e), title);
         else
            draw_picture(sheet, &at, bmp, pal, title);
      } else if (e.kind == "FONT") {
         draw_font(sheet, &at, static_cast<FONT *>(object.dat), pal,
                   title + " (" + e.layout + " font)");
      } else if (e.kind == "PAL") {
         draw_palette(sheet, &at, static_cast<RGB *>(object.dat), title);
      } else {
         int x, y;
         place(&at, 200, 10, &x, &y);
         label(sheet, x, y, title + ": " + std::to_string(object.size) + " bytes of data");
      }
   }
   int used_h = at.y + at.row_h + GAP;
   BITMAP *out = create_sub_bitmap(sheet, 0, 0, SHEET_W, used_h);
   int saved = save_bitmap(argv[3], out, nullptr);
   destroy_bitmap(out);
   destroy_bitmap(sheet);
   unload_datafile(data);
   if (saved != 0) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
      return 1;
   }
   return 0;
}
