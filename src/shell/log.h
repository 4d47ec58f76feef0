// log.h -- "log.txt" (see files.h for its folder): a line-by-line trace of start-up, state changes,
// game events and shutdown.
#pragma once

extern int logging;  // 0: every line is dropped, in the runs that must write nothing

// Empties "log.txt" (or creates it); called once, before the first message.
void truncate_log();

// Appends one printf-style line to "log.txt". The file is opened and closed on every call, so the
// log is complete up to the last line even if the program stops abruptly. Lost silently if the
// file cannot be opened.
void log_message(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
