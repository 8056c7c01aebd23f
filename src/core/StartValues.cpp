/*
 * Derives the processing year's current day from today, and the data and year folders from the
 * base folder.
 */
#include "core/StartValues.h"

#include "platform/os/DayNumber.h"
#include "platform/os/System.h"

double FeldolgozasiMaiNap() { return os::SameDayInYear(os::Today(), std::stoi(FeldolgozasiEv)); }

std::string AdatKonyvtar() { return os::BaseFolder(); }

std::string EvKonyvtar() { return AdatKonyvtar() + "/" + FeldolgozasiEv; }
