// How a message of any subsystem names a field of the employee record: as the
// employee form labels it and with the tab it stands on, so the user finds
// it there. Read from the form's own page tables (TorzskezDolgozo.cpp).
#pragma once

#include <string>

// "\"Alk. min.\" mezője (\"Kötelezettségek\" fül)": the field's caption on the
// form without "(F2)" and the colon, and its tab (none for the fields above
// the tabs). With `nevelo` the Hungarian article ("a" or "az") leads.
// std::out_of_range for a field the form does not show.
std::string DolgozoMezoje(const std::string& field, bool nevelo = false);
