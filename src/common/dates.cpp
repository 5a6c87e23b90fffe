/*
 * Turns the system clock into local calendar fields and formats dates as text. Today's date takes
 * day, month and year from a single clock reading, so they agree even at midnight.
 */
#include "common/dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velqor {

std::string FormatDate(int day, int month, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  return buf;
}

std::string TodayDate() {
  const LocalTime t = LocalTimeNow();
  return FormatDate(t.day, t.month, t.year);
}

LocalTime LocalTimeNow() {
  const auto clock = std::chrono::system_clock::now();
  const std::time_t now = std::chrono::system_clock::to_time_t(clock);
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() % 1000);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // A clock set before 1970 can leave a negative remainder, which is given as 0 milliseconds.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          ms < 0 ? 0 : ms};
}

}  // namespace velqor
