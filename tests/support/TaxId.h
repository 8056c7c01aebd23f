// Tax ids for fixtures that pass their check digit, made from a ten-digit
// placeholder whose third digit is 0 ("8000000001", "8100000011"): the
// placeholder without that digit, then the check digit, so placeholders that
// differ stay apart.
#pragma once

#include <stdexcept>
#include <string>

namespace testsupport {

inline std::string ValidTaxId(const std::string& placeholder) {
    if (placeholder.size() != 10 || placeholder[2] != '0') throw std::logic_error("not a placeholder tax id");
    const std::string nine = placeholder.substr(0, 2) + placeholder.substr(3);
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (nine[i] - '0') * (i + 1);
    if (sum % 11 == 10) throw std::logic_error("no tax id ends " + nine);
    return nine + std::to_string(sum % 11);
}

}  // namespace testsupport
