#pragma once
#include <string>

namespace velqor {

// "dd/mm/yyyy"
std::string FormatDate(int day, int month, int year);
// Today's local date as "dd/mm/yyyy".
std::string TodayDate();

}  // namespace velqor
