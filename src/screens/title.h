// title.h -- the title screen: the main menu page and the options page.
#pragma once

// --- Menu state: kept across games, so a finished game returns to the main page ---
extern int menu_page;       // 0 = main page, 1 = options page
extern int menu_selection;  // selected row on the page, from 0

// Main page, first row: how start-up opens the menu.
void reset_menu();

// One logic step of the menu: reads at most one buffered key.
void title_logic();

// Draws the title picture, the version, the rows, the volume figures and the bobbing marker.
void title_draw();
