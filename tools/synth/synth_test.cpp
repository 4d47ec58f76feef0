// synth_test.cpp -- checks of the synthesizer: loop seams, determinism, the game's sources, source errors.
#include "synth.h"

#include <gtest/gtest.h>
