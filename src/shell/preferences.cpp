// preferences.cpp -- "mirefen.cfg" and the command line: the player's choices, checked line by
// line, read through the library's config reader, and handed to the services that use them.
#include "shell/preferences.h"
#include <allegro.h>
#include <cstdio>
#include <string>
#include <vector>
#include "shell/display.h"
#include "shell/files.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/pad.h"
#include "shell/replay.h"
#include "shell/state.h"

int danger_cue = 0;
int volume_bars = 0;
int pad_help = 0;

static const char KEYS_SECTION[] = "keys";
static const char NO_KEY[] = "none";
static const size_t MOST_BYTES = 64 * 1024;  // a preferences file is a few hundred bytes
static const size_t LONGEST_LINE = 200;
static const size_t LONGEST_QUOTE = 60;  // of a skipped line, in the log
static const int MOST_TOLD = 10;         // skipped lines logged one by one; the rest are counted
static const char UNKNOWN_SECTION[] = "?";

// How one preference reads its text into a value, and where the value goes.
struct Preference {
   const char *section, *name;  // in the file
   const char *option;          // on the command line: --option VALUE, or a switch
   const char *build_default, *installed_default;
   const char *values;  // what it takes, for messages
   const char *form;    // the option as the usage shows it
   const char *help;    // what it chooses
   bool (*read)(const std::string &text, int &value);
   void (*set)(int value);
};

static std::string lower(std::string text)
{
   for (char &c : text)
      if (c >= 'A' && c <= 'Z')
         c = static_cast<char>(c - 'A' + 'a');
   return text;
}

static bool read_yes_no(const std::string &text, int &value)
{
   for (const char *yes : {"yes", "on", "true", "1"})
      if (text == yes)
         return value = 1, true;
   for (const char *no : {"no", "off", "false", "0"})
      if (text == no)
         return value = 0, true;
   return false;
}

static bool read_scale(const std::string &text, int &value)
{
   if (text == "auto")
      return value = AUTO_SCALE, true;
   if (text.size() != 1 || text[0] < '0' + MIN_SCALE || text[0] > '0' + MAX_SCALE)
      return false;
   value = text[0] - '0';
   return true;
}

// One of two words: the first means 1, the second 0.
static bool read_either(const std::string &text, const char *one, const char *zero, int &value)
{
   if (text != one && text != zero)
      return false;
   value = text == one;
   return true;
}

static bool read_fullscreen(const std::string &text, int &value)
{
   return read_either(text, "desktop", "640x480", value);
}

static bool read_percent(const std::string &text, int &value)
{
   if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
      return false;
   value = std::stoi(text);
   return value >= 5 && value <= 90;
}

static bool read_gauge(const std::string &text, int &value)
{
   return read_either(text, "bars", "frogs", value);
}

static const Preference PREFERENCES[] = {
   {"display", "scale", "scale", "2", "auto", "a whole number from 1 to 8, or auto",
    "--scale N|auto", "the window at N times 320x240, or the largest that fits", read_scale,
    [](int v) { display_scale = v; }},
   {"display", "fullscreen", "fullscreen", "640x480", "desktop", "desktop or 640x480",
    "--fullscreen desktop|640x480", "full screen: the whole monitor, or a 640x480 mode",
    read_fullscreen, [](int v) { desktop_fullscreen = v; }},
   {"display", "rest", "rest", "no", "yes", "yes or no", "--rest, --no-rest",
    "give the processor back while waiting for the next tick", read_yes_no,
    [](int v) { rest_when_idle = v; }},
   {"look", "danger_cue", "danger-cue", "no", "yes", "yes or no", "--danger-cue, --no-danger-cue",
    "the player shows how long it has stood on marked ground", read_yes_no,
    [](int v) { danger_cue = v; }},
   {"look", "volume_gauge", "volume-gauge", "frogs", "bars", "bars or frogs",
    "--volume-gauge bars|frogs", "the options page's volumes as bars or as frogs", read_gauge,
    [](int v) { volume_bars = v; }},
   {"look", "pad_help", "pad-help", "no", "yes", "yes or no", "--pad-help, --no-pad-help",
    "the play screen's help names the pad's controls while a pad is played with", read_yes_no,
    [](int v) { pad_help = v; }},
   {"pad", "enabled", "pad", "no", "yes", "yes or no", "--pad, --no-pad",
    "play with a game pad as well as the keyboard", read_yes_no, [](int v) { pads_wanted = v; }},
   {"pad", "dead_zone", "pad-dead-zone", "25", "25", "a whole number from 5 to 90",
    "--pad-dead-zone PERCENT", "how far the stick moves before it counts", read_percent,
    [](int v) { pad_dead_zone = v; }},
   {"replays", "record", "record", "no", "yes", "yes or no", "--record, --no-record",
    "keep every game as a replay (replays/last.mfr, and replays/best.mfr)", read_yes_no,
    [](int v) { record_replays = v; }},
};

static const char *default_of(const Preference &p, bool installed = installed_layout())
{
   return installed ? p.installed_default : p.build_default;
}

// This run's choices from the command line: a preference and its value, or an extra key.
struct Choice {
   const Preference *preference;  // null for a key
   int value;                     // the value, or the key's scancode (0: none)
   int action;
};
static std::vector<Choice> choices;

static const Preference *preference_for(const std::string &section, const std::string &name)
{
   for (const Preference &p : PREFERENCES)
      if (section == p.section && name == p.name)
         return &p;
   return nullptr;
}

static const Preference *preference_with_option(const std::string &option)
{
   for (const Preference &p : PREFERENCES)
      if (option == p.option)
         return &p;
   return nullptr;
}

static bool takes_yes_no(const Preference *p)
{
   return p && p->read == read_yes_no;
}

bool is_switch(const std::string &option)
{
   if (takes_yes_no(preference_with_option(option)))
      return true;
   return option.rfind("no-", 0) == 0 && takes_yes_no(preference_with_option(option.substr(3)));
}

std::string option_values(const std::string &option)
{
   if (option == "key")
      return "ACTION=KEY";
   const Preference *p = preference_with_option(option);
   return p ? p->values : "";
}

static bool read_key(const std::string &text, int &scancode)
{
   scancode = text == NO_KEY ? 0 : key_from_name(text);
   return text == NO_KEY || scancode != 0;
}

static bool choose_key(const std::string &value, std::string &problem)
{
   const size_t equals = value.find('=');
   const int action = action_from_name(value.substr(0, equals));
   int scancode;
   if (equals == std::string::npos || action < 0) {
      problem = "--key takes ACTION=KEY, ACTION one of left, right, up, down, back, confirm, "
                "screenshot, not '" +
                value + "'";
      return false;
   }
   if (!read_key(value.substr(equals + 1), scancode)) {
      problem = "--key: no key is called '" + value.substr(equals + 1) + "' (see --help)";
      return false;
   }
   choices.push_back({nullptr, scancode, action});
   return true;
}

bool choose_for_this_run(const std::string &option, const std::string &value, std::string &problem)
{
   if (option == "key")
      return choose_key(value, problem);
   if (is_switch(option)) {
      const bool off = option.rfind("no-", 0) == 0;
      choices.push_back({preference_with_option(off ? option.substr(3) : option), !off, 0});
      return true;
   }
   const Preference *p = preference_with_option(option);
   int v;
   if (!p) {
      problem = "unknown option '--" + option + "'";
      return false;
   }
   if (!p->read(lower(value), v)) {
      problem = "--" + option + " takes " + p->values + ", not '" + value + "'";
      return false;
   }
   choices.push_back({p, v, 0});
   return true;
}

void forget_choices_for_this_run()
{
   choices.clear();
}

static void use_defaults()
{
   for (const Preference &p : PREFERENCES) {
      int v = 0;
      p.read(default_of(p), v);
      p.set(v);
   }
   clear_extra_keys();
}

// --- The file ---

static std::string trimmed(const std::string &text)
{
   const size_t first = text.find_first_not_of(" \t");
   if (first == std::string::npos)
      return "";
   return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A line as the log may show it: printable ASCII only, and not too long.
static std::string quoted(const std::string &line)
{
   std::string shown;
   for (char c : line.substr(0, LONGEST_QUOTE))
      shown += (c >= ' ' && c <= '~') ? c : '?';
   return "\"" + shown + (line.size() > LONGEST_QUOTE ? "...\"" : "\"");
}

static bool is_text(const std::string &line)
{
   for (char c : line)
      if (static_cast<unsigned char>(c) < ' ' && c != '\t')
         return false;
   return true;
}

// Reads at most MOST_BYTES of the file; false when there is nothing to read, which is logged
// unless there is no file at all.
static bool read_file(const char *path, std::string &text, bool &cut)
{
   std::string problem;
   if (!read_regular_file(path, MOST_BYTES + 1, text, problem)) {
      if (!problem.empty())
         log_message("  *** %s skipped, %s", path, problem.c_str());
      return false;
   }
   cut = text.size() > MOST_BYTES;
   if (cut)
      text.resize(MOST_BYTES);
   return true;
}

// What the checking of the file keeps: the lines that can be used, and which settings they set.
struct Checked {
   std::string text;               // the usable lines, for the library's reader
   std::vector<std::string> seen;  // "section.name" already set
   std::string section;
};

// Why a line cannot be used, or "" when it can; a usable line is added to `checked`.
static std::string check_line(const std::string &raw, Checked &checked)
{
   if (raw.size() > LONGEST_LINE)
      return "longer than " + std::to_string(LONGEST_LINE) + " characters";
   if (!is_text(raw))
      return "not text";
   const std::string line = trimmed(raw);
   if (line.empty() || line[0] == '#')
      return "";
   if (line[0] == '[') {
      if (line.back() != ']')
         return "a section's name ends with ]";
      const std::string section = lower(trimmed(line.substr(1, line.size() - 2)));
      bool known = section == KEYS_SECTION;
      for (const Preference &p : PREFERENCES)
         known = known || section == p.section;
      checked.section = known ? section : UNKNOWN_SECTION;
      if (!known)
         return "no section is called [" + section + "]";
      checked.text += "[" + section + "]\n";
      return "";
   }
   if (checked.section == UNKNOWN_SECTION)
      return "";  // the section's own line has told of it
   const size_t equals = line.find('=');
   if (equals == std::string::npos)
      return "not a setting (name = value)";
   if (checked.section.empty())
      return "outside a section";
   const std::string name = lower(trimmed(line.substr(0, equals)));
   const std::string value = trimmed(line.substr(equals + 1));
   const std::string full = checked.section + "." + name;
   const bool is_key = checked.section == KEYS_SECTION;
   const Preference *p = is_key ? nullptr : preference_for(checked.section, name);
   if (is_key && action_from_name(name) < 0)
      return "no action is called '" + name + "'";
   if (!is_key && !p)
      return "no setting is called " + full;
   for (const std::string &seen : checked.seen)
      if (seen == full)
         return full + " is set already";
   // Set from here on, even when its value is refused below: which of two lines for one name
   // counts must not hang on whether the first happens to be good.
   checked.seen.push_back(full);
   int v;
   if (is_key) {
      std::string problem;
      if (!read_key(value, v))
         return "no key is called '" + value + "'";
      if (!bind_extra_key(action_from_name(name), v, problem))  // now, so a later line sees it
         return problem;
   } else if (!p->read(lower(value), v)) {
      return full + " takes " + p->values + ", not '" + value + "'";
   }
   checked.text += name + " = " + value + "\n";
   return "";
}

static std::string file_name(const char *path)
{
   const std::string p(path);
   return p.substr(p.rfind('/') + 1);
}

// The usable lines of the file; every other line is logged.
static std::string usable_lines(const char *path, const std::string &text, bool cut)
{
   Checked checked;
   int number = 0, skipped = 0;
   size_t start = 0;
   while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos)
         end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r')
         line.pop_back();
      number++;
      const std::string why = check_line(line, checked);
      if (!why.empty() && ++skipped <= MOST_TOLD)
         log_message("  *** %s line %d skipped, %s: %s", file_name(path).c_str(), number,
                     why.c_str(), quoted(line).c_str());
      start = end + 1;
   }
   if (skipped > MOST_TOLD)
      log_message("  *** %s: %d more lines skipped", file_name(path).c_str(), skipped - MOST_TOLD);
   if (cut)
      log_message("  *** %s: only its first %u bytes read", file_name(path).c_str(),
                  static_cast<unsigned>(MOST_BYTES));
   return checked.text;
}

// Through the library's own reader, as any other file of its format would be read.
static void use_file(const std::string &usable)
{
   push_config_state();
   set_config_data(usable.c_str(), static_cast<int>(usable.size()));
   for (const Preference &p : PREFERENCES) {
      const char *text = get_config_string(p.section, p.name, nullptr);
      int v;
      if (text && p.read(lower(text), v))
         p.set(v);
   }
   clear_extra_keys();
   for (int action = 0; action < ACTION_COUNT; action++) {
      std::string problem;
      const char *text = get_config_string(KEYS_SECTION, action_name(action), nullptr);
      int scancode;
      if (text && read_key(text, scancode))
         bind_extra_key(action, scancode, problem);
   }
   pop_config_state();
}

// A key chosen on the command line wins over the file: an action of the file's that had it
// loses it.
static void use_key_choice(const Choice &c)
{
   std::string problem;
   for (int action = 0; action < ACTION_COUNT; action++)
      if (c.value != 0 && extra_key[action] == c.value)
         extra_key[action] = 0;
   extra_key[c.action] = 0;
   if (c.value != 0 && !bind_extra_key(c.action, c.value, problem))
      log_message("  *** --key: %s", problem.c_str());
}

void load_preferences(const char *path)
{
   use_defaults();
   std::string text;
   bool cut = false;
   if (read_file(path, text, cut)) {
      log_message("Preferences read from %s", path);
      use_file(usable_lines(path, text, cut));
   }
   for (const Choice &c : choices) {
      if (c.preference)
         c.preference->set(c.value);
      else
         use_key_choice(c);
   }
}

std::string preferences_usage(bool installed)
{
   std::string usage;
   for (const Preference &p : PREFERENCES) {
      char line[200];
      std::snprintf(line, sizeof line, "  %s\n      %s (default %s)\n", p.form, p.help,
                    default_of(p, installed));
      usage += line;
   }
   return usage;
}
