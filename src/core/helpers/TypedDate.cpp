/*
 * Sorts a typed date into one of four outcomes. Text without a digit is Empty, text that
 * os::TextToDate rejects is NoDate, and a date outside 1900-01-01..lastYear-12-31 is OutOfRange.
 */
#include "core/helpers/TypedDate.h"

#include <algorithm>
#include <cctype>

#include "platform/os/DayNumber.h"

TypedDate CheckTypedDate(const std::string& text, double& date, int lastYear) {
    // Reset first, so an Empty result leaves date at 0.
    date = 0;
    if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return TypedDate::Empty;
    if (!os::TextToDate(text, date)) return TypedDate::NoDate;
    return DateInRange(date, lastYear) ? TypedDate::Valid : TypedDate::OutOfRange;
}

bool DateInRange(double date, int lastYear) {
    return date >= os::EncodeDate(1900, 1, 1) && date <= os::EncodeDate(lastYear, 12, 31);
}
