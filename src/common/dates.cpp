/*
 * Reads the system clock as local calendar fields and writes dates as text; TodayDate joins the
 * two.
 */
#include "common/dates.h"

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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // std::tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace velqor
