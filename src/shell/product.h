// product.h -- the game's name and version, as the window, the log and the title show them.
#pragma once

const char GAME_NAME[] = "Mirefen";  // window title, log header, first line of every message
const char GAME_VERSION[] = "1.0";
