// sample_bank.cpp -- the decoded sounds, positional effects and looped music.
#include "sound/sample_bank.h"
#include "shell/log.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/ogg_stream.h"
#include "sfx_data.h"

SAMPLE *sample_bank[SAMPLE_SLOTS];
SAMPLE *current_music = nullptr;

// The listener's coordinates, owned by play; null while no game runs.
static const double *listener_x = nullptr;
static const double *listener_y = nullptr;

// Effects farther than this squared distance from the listener are not played at all.
static const int HEARING_LIMIT = 64000;
static const int CENTRE_PAN = 128;
static const int NORMAL_PITCH = 1000;  // thousandths of the recorded rate: as recorded
static const int LOW_PITCH = 900;      // the menu's effects and a bouncer's approach start lower
static const int PITCH_SPREAD = 200;   // every effect is played up to this much higher...
static const int WIDE_PITCH_SPREAD = 400;  // ...a bouncer's approach up to this much

// Object index of the archive, or none when the archive ends before it.
static const DATAFILE *archive_object(const DATAFILE *archive, int index)
{
   for (int i = 0; archive && archive[i].type != DAT_END; i++)
      if (i == index)
         return &archive[i];
   return nullptr;
}

static SAMPLE *decode_object(const DATAFILE *object, int index)
{
   OggMemoryStream *stream = object ? ogg_open_memory(object->dat, object->size) : nullptr;
   if (!stream) {
      log_message("   *** sound %d: failed to create ogg from buffer", index);
      return nullptr;
   }
   SAMPLE *spl = ogg_to_sample(stream);
   ogg_destroy(stream);
   if (!spl)
      log_message("   *** sound %d: failed to create sample from ogg", index);
   return spl;
}

void load_sample_bank(const DATAFILE *archive)
{
   for (int i = 0; i < SAMPLE_SLOTS; i++)
      sample_bank[i] = nullptr;
   for (int i = 0; i < SOUND_OBJECTS; i++) {
      log_message("   createing sample %d", i);
      sample_bank[i] = decode_object(archive_object(archive, i), i);
   }
}

void unload_sample_bank()
{
   for (int i = 0; i < SAMPLE_SLOTS; i++) {
      if (sample_bank[i])
         destroy_sample(sample_bank[i]);
      sample_bank[i] = nullptr;
   }
   current_music = nullptr;  // it was one of the samples just destroyed
}

SAMPLE *get_sample(int index)
{
   return sample_bank[index];
}

static void play_once(int index, int volume, int pan, int freq)
{
   SAMPLE *spl = get_sample(index);
   if (spl)
      play_sample(spl, volume, pan, freq, 0);
}

// 127 straight ahead, full right from 200 pixels to the right, full left from 200 to the left.
static int pan_for(int dx)
{
   if (dx > 200)
      return 255;
   int pan = 127 + dx * 128 / 200;
   return pan < 0 ? 0 : pan;
}

void set_listener(const double *x, const double *y)
{
   listener_x = x;
   listener_y = y;
}

void clear_listener()
{
   set_listener(nullptr, nullptr);
}

void play_effect(int index, int x, int y)
{
   if (sound_volume == 0)
      return;
   // The whole game shares one rand() sequence: every played effect draws its pitch, even from
   // an empty slot, and effects out of hearing draw nothing.
   if (!listener_x || !listener_y) {
      int r = random_draw();
      play_once(index, sound_volume, CENTRE_PAN, LOW_PITCH + r % PITCH_SPREAD);
      return;
   }
   int dx = x - static_cast<int>(*listener_x);
   int dy = y - static_cast<int>(*listener_y);
   int d = dx * dx + dy * dy;
   if (d > HEARING_LIMIT)
      return;
   // Falls linearly with the squared distance, to silence at the hearing limit.
   double loudness = static_cast<double>(sound_volume) * (HEARING_LIMIT - d);
   int volume = static_cast<int>(loudness * (1.0 / HEARING_LIMIT));
   int freq = NORMAL_PITCH + random_draw() % PITCH_SPREAD;
   if (index == SFX_BOUNCER_NEAR)  // the one effect with a wider pitch range
      freq = LOW_PITCH + random_draw() % WIDE_PITCH_SPREAD;
   play_once(index, volume, pan_for(dx), freq);
}

void play_music(int index)
{
   if (current_music)
      stop_music();
   current_music = get_sample(index);
   if (!current_music)
      return;
   log_message("    playing music at volume %d", music_volume);
   play_sample(current_music, music_volume, CENTRE_PAN, NORMAL_PITCH, 1);
}

void stop_music()
{
   if (current_music)
      stop_sample(current_music);
}

void set_music_volume(int volume)
{
   if (current_music)
      adjust_sample(current_music, volume, CENTRE_PAN, NORMAL_PITCH, 1);
}
