// actors.cpp -- cost of the game's update pass over 1, 50 and 200 frogs (each looks for the
// nearest actor around it, so this is where many actors cost most), and of one draw pass over as
// many actors of every kind, on a 15x15 map. The "tick_%" counter is the cost of one pass as
// a share of the 20 ms tick.
#include <benchmark/benchmark.h>
#include <allegro.h>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include "actors/actor.h"
#include "map/map.h"
#include "play/update.h"
#include "shell/settings.h"

namespace {

const double TICK_SECONDS = 0.020;

// Processor time of one pass as a percentage of the tick. Processor time rather than wall time,
// so that other programs on a busy machine do not count.
double tick_share(std::clock_t start, benchmark::State &state)
{
   const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
   return 100.0 * seconds / state.iterations() / TICK_SECONDS;
}

BITMAP *solid_bitmap(int w, int h, int colour)
{
   BITMAP *b = create_bitmap(w, h);
   clear_to_color(b, colour);
   return b;
}

// A field of frogs, bouncers and animations in the proportions 2 : 1 : 1, with its own sheets.
struct Field {
   BITMAP *tiles = solid_bitmap(16 * 13, 24, 3);
   BITMAP *walker = solid_bitmap(16 * 22, 32, 40);
   BITMAP *bouncer = solid_bitmap(20, 10, 50);
   BITMAP *landing = solid_bitmap(32, 16, 60);
   CMap *map = nullptr;
   ActorList actors;

   // Every kind in turn, or only the one given.
   explicit Field(int count, int only_kind = -1)
   {
      std::srand(1);
      map = new CMap(15, 15, tiles);
      for (int i = 0; i < count; i++)
         actors.push_back(make_actor(i, only_kind));
   }
   ~Field()
   {
      for (CActor *a : actors)
         delete a;
      delete map;
      destroy_bitmap(tiles);
      destroy_bitmap(walker);
      destroy_bitmap(bouncer);
      destroy_bitmap(landing);
   }
   CActor *make_actor(int i, int only_kind)
   {
      static const int kinds[4] = {FROG, FROG, BOUNCER, MARK_ANIMATION};
      int kind = only_kind >= 0 ? only_kind : kinds[i % 4];
      if (kind == MARK_ANIMATION && i % 8 == 7)
         kind = LANDING_EFFECT;
      CActor *a = new CActor(kind, 0);
      a->x = 10 + std::rand() % 200;
      a->y = 25 + std::rand() % 200;
      a->entering = 0;  // settled frogs: every one runs the keep-away search
      a->sprite = kind == BOUNCER ? bouncer : kind == LANDING_EFFECT ? landing : walker;
      return a;
   }
};

// Frogs never finish, so the field keeps its size however long the benchmark runs.
void BM_UpdatePass(benchmark::State &state)
{
   Field field(static_cast<int>(state.range(0)), FROG);
   std::vector<CActor *> landed;
   const std::clock_t start = std::clock();
   for (auto _ : state)
      update_pass(field.actors, field.map, landed);
   state.counters["tick_%"] = tick_share(start, state);
}
BENCHMARK(BM_UpdatePass)->Arg(1)->Arg(50)->Arg(200);

void BM_DrawPass(benchmark::State &state)
{
   Field field(static_cast<int>(state.range(0)));
   std::vector<CActor *> landed;
   for (int i = 0; i < 20; i++)  // spread the frames and heights a little
      update_pass(field.actors, field.map, landed);
   BITMAP *back_buffer = create_bitmap(320, 240);
   PALETTE pal;
   for (int i = 0; i < 256; i++)
      pal[i].r = pal[i].g = pal[i].b = i / 4;
   COLOR_MAP light;
   create_light_table(&light, pal, 0, 0, 0, nullptr);
   field.map->draw(back_buffer);
   color_map = &light;
   drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
   const std::clock_t start = std::clock();
   for (auto _ : state)
      for (CActor *a : field.actors)
         a->draw(back_buffer);
   state.counters["tick_%"] = tick_share(start, state);
   solid_mode();
   destroy_bitmap(back_buffer);
}
BENCHMARK(BM_DrawPass)->Arg(1)->Arg(50)->Arg(200);

}  // namespace

int main(int argc, char **argv)
{
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   sound_volume = 0;  // effects stay silent and draw nothing
   std::filesystem::current_path(std::filesystem::temp_directory_path());  // the maps' log
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}
