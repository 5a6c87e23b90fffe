#pragma once
#include <string>

namespace velqor {

// "dd/mm/yyyy"
std::string FormatDate(int day, int month, int year);
// Today's local date as "dd/mm/yyyy".
std::string TodayDate();

// The local date and time of now.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};
LocalTime LocalTimeNow();

}  // namespace velqor
