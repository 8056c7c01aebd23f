// Simplified employment (281A, with its public charge 281B): casual work
// declared by its days, without an insured category in 2019. The papers
// that treat a month of it alone apart (the 1908M, the labour statistics)
// tell such a month by one condition.
#pragma once

#include <string>

// SQL condition: the month `honap` (a parameter or a value) of the employee
// whose number is `dolgozo` (a column) holds no row besides simplified
// employment (281A, 281B) of an item that is more than informational (the
// run's totals) with an amount (and meeting `feltetel`, a condition on
// tEgysz, when given). Its own aliases are tEgysz and tEgyszJc.
std::string CsakEgyszerusitettTetelek(const std::string& dolgozo, const std::string& honap,
                                      const std::string& feltetel = {});
