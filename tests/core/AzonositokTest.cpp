// The check digits of the tax identification and TAJ numbers.
#include <gtest/gtest.h>

#include "core/helpers/Azonositok.h"

namespace {

TEST(Azonositok, CheckDigits) {
    struct Eset {
        const char* szam;
        bool adoazonosito, taj;
    };
    const Eset esetek[] = {
        {"8412861043", true, false},    // 146 mod 11 = 3
        {"8412861044", false, false},   // one digit off
        {" 8412861043 ", true, false},  // blanks around it are no part of it
        {"7412861043", false, false},   // a tax id starts with 8
        {"8000000010", false, false},   // 1*8 + 9*1 = 17, mod 11 = 6
        {"8000000105", true, false},    // 8 + 1*8 = 16, mod 11 = 5
        {"8000000201", false, false},   // 8 + 2*8 = 24, mod 11 = 2
        {"8100000005", false, false},   // 8 + 2 = 10: a remainder of 10 is never valid
        {"8100000000", false, false},  {"841286104", false, false},  // nine digits
        {"84128610431", false, false},                               // eleven
        {"84128610a3", false, false},  {"", false, false},
        {"123490032", false, true},  // 102 mod 10 = 2
        {"123490033", false, false},   {"123456788", false, true},
        {"000000000", false, true},    {"12349003", false, false},
        {"1234900320", false, false},  {"12349O032", false, false},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.szam);
        EXPECT_EQ(AdoazonositoJelRendben(e.szam), e.adoazonosito);
        EXPECT_EQ(TajSzamRendben(e.szam), e.taj);
    }
}

// A number of the identifier's length that fails is asked about; a sound
// one, an empty one, or another text (a placeholder, a tax number of eleven
// digits in the tax id's place) is not.
TEST(Azonositok, OnlyANumberOfItsLengthThatFailsIsAskedAbout) {
    EXPECT_EQ(AdoazonositoKerdes("8412861044"),
              "Az adóazonosító jel ellenőrző számjegye hibás. Így rögzíti?");
    EXPECT_EQ(AdoazonositoKerdes("7412861043"), AdoazonositoKerdes("8412861044"));
    EXPECT_EQ(TajKerdes("123490033"), "A TAJ szám ellenőrző számjegye hibás. Így rögzíti?");
    for (const char* nem : {"8412861043", "", "   ", "1", "81234567890", "841286104a"})
        EXPECT_EQ(AdoazonositoKerdes(nem), "") << nem;
    for (const char* nem : {"123490032", "", "   ", "1", "1234900320"}) EXPECT_EQ(TajKerdes(nem), "") << nem;
}

}  // namespace
