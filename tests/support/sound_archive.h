// sound_archive.h -- stand-in sound archives for the sample bank, and finding what the mixer plays.
#pragma once
#include <allegro.h>
#include <vector>
#include "ogg_fixture.h"
#include "sound/sample_bank.h"

// An archive as load_datafile leaves it: the objects in order as raw data, then DAT_END. The
// objects must outlive it.
inline std::vector<DATAFILE> archive_of(std::vector<Bytes> &objects)
{
   std::vector<DATAFILE> archive;
   for (Bytes &object : objects)
      archive.push_back({object.data(), DAT_DATA, static_cast<long>(object.size()), nullptr});
   archive.push_back({nullptr, DAT_END, 0, nullptr});
   return archive;
}

const int VOICES = 256;  // Allegro's virtual voices

// The voice playing spl, or -1.
inline int voice_of(const SAMPLE *spl)
{
   for (int v = 0; v < VOICES; v++)
      if (spl && voice_check(v) == spl)
         return v;
   return -1;
}

// Whether bank sample index is playing; stops it, so the next check starts afresh.
inline bool heard(int index)
{
   const bool playing = voice_of(get_sample(index)) >= 0;
   stop_sample(get_sample(index));
   return playing;
}

// A sample bank of stand-in tones for one test, every object frames long at STAND_IN_RATE; the
// music stopped and the bank unloaded after it.
const int STAND_IN_RATE = 22050;

class StandInSoundBank {
public:
   explicit StandInSoundBank(int frames = STAND_IN_RATE)
   {
      std::vector<Bytes> objects;
      for (int i = 0; i < SOUND_OBJECTS; i++)
         objects.push_back(make_ogg(1, STAND_IN_RATE, frames));
      load_sample_bank(archive_of(objects).data());
   }
   ~StandInSoundBank()
   {
      stop_music();
      unload_sample_bank();
   }
   StandInSoundBank(const StandInSoundBank &) = delete;
   StandInSoundBank &operator=(const StandInSoundBank &) = delete;
};
