// What every form-import file the declaration writes must be for its reader:
// well formed for xmllint, no byte-order mark, every line ended by CR LF;
// and the sum of a cell over its forms of one kind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/TestSupport.h"

namespace mabtest {

inline void FormXmlCheck(const std::string& path, const std::string& bytes) {
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
    size_t crlf = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++crlf;
    EXPECT_EQ(crlf, size_t(std::count(bytes.begin(), bytes.end(), '\n')));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// The sum of the cells whose identifier ends in `item` ("0070CA": row 70,
// column C, on any page) over the file's forms of that kind ("1908A").
inline long long FormXmlSum(const std::string& file, const std::string& form, const std::string& item) {
    long long sum = 0;
    for (size_t at = file.find("<nyomtatvany>"); at != std::string::npos;) {
        const size_t end = file.find("</nyomtatvany>", at);
        const std::string f = file.substr(at, end - at);
        at = file.find("<nyomtatvany>", end);
        if (f.find("<nyomtatvanyazonosito>" + form + "<") == std::string::npos) continue;
        const std::string tail = item + "\">";
        for (size_t c = f.find(tail); c != std::string::npos; c = f.find(tail, c + 1))
            sum += std::stoll(f.substr(c + tail.size()));
    }
    return sum;
}

}  // namespace mabtest
