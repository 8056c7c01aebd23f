#include <gtest/gtest.h>

#include <cmath>

#include "core/helpers/SegedUnit.h"
#include "platform/db/ListDataset.h"
#include "platform/os/DayNumber.h"
#include "support/TestSupport.h"

using testsupport::Bytes;

// Kerekit rounds the exact binary value it receives, half away from zero: 2.5 gives 3, -2.5 gives
// -3 and 2.4999 gives 2.
TEST(Kerekit, HalfAwayFromZeroOnTheValueAsReceived) {
    struct Case {
        long double x;
        long long expected;
    };
    // 2^53 + 1 needs more than a double's 53-bit significand, so its case holds only where long
    // double carries that integer exactly.
    const Case cases[] = {
        {2.5L, 3},
        {-2.5L, -3},
        {2.4999L, 2},
        {-2.4999L, -2},
        {-1234.5L, -1235},
        {7, 7},
        {0.5L, 1},
        {-0.5L, -1},
        {0.4999999L, 0},
        {0, 0},
        {9007199254740993.0L, 9007199254740993LL},
        // The binary value of 10 × 0.15 lies below 1.5: no decimal correction.
        {10 * static_cast<long double>(0.15), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Kerekit(c.x), c.expected) << static_cast<double>(c.x);
    // 1e19 lies above the largest long long (about 9.22e18) and NaN has no integer at all, so both
    // throw std::overflow_error.
    EXPECT_THROW(Kerekit(1e19L), std::overflow_error);
    EXPECT_THROW(Kerekit(NAN), std::overflow_error);
    // KerekitFel moves away from zero (2.1 to 3, -2.1 to -3) and leaves whole numbers alone,
    // Csonkit drops the fraction toward zero (-2.9 to -2), and Elojel gives -1 for any negative
    // fraction.
    EXPECT_EQ(KerekitFel(2.1L), 3);
    EXPECT_EQ(KerekitFel(-2.1L), -3);
    EXPECT_EQ(KerekitFel(-2), -2);
    EXPECT_EQ(Csonkit(-2.9L), -2);
    EXPECT_EQ(Elojel(-0.1L), -1);
}

// KerekitN rounds to n decimals, half away from zero, and its result converted to double must
// equal the double of the literal exactly: 0.125 at two places gives 0.13, and 22839.545L gives
// 22839.55.
TEST(Kerekit, DecimalsAndTheBinaryValue) {
    struct Case {
        int n;
        long double x;
        double expected;
    };
    const Case cases[] = {
        {2, 0.125L, 0.13},   {2, -0.125L, -0.13},  {1, 0.24L, 0.2},
        {3, 1.0005L, 1.001}, {2, 1.005, 1.00},  // the double 1.005 lies below its decimal value
        {0, 2.5L, 3},        {0, -1234.5L, -1235}, {2, 22839.545L, 22839.55},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<double>(KerekitN(c.n, c.x)), c.expected)
            << c.n << " " << static_cast<double>(c.x);
}

TEST(Kerekit, ExactDecimalProducts) {
    EXPECT_EQ(RoundProduct(10, 0.15), 2);    // 1.5 exactly
    EXPECT_EQ(RoundProduct(50, 0.17), 9);    // 8.5
    EXPECT_EQ(RoundProduct(50, 6.67), 334);  // 333.5
    EXPECT_EQ(RoundProduct(-10, 0.15), -2);
    // RoundPercent divides the product by 100: 123457 × 18.5 / 100 is 22839.545, which rounds to
    // the whole 22840, and 1 × 50 / 100 is the tie 0.5, which gives 1.
    EXPECT_EQ(RoundPercent(123457, 18.5), 22840);  // 22839.545
    EXPECT_EQ(RoundPercent(1, 50), 1);             // 0.5
    EXPECT_EQ(RoundPercent(1e15, 19.5), 195000000000000LL);
    // RoundQuotient rounds the exact quotient half away from zero (1 / 0.08 is 12.5, which gives
    // 13, and 3 / -0.2 gives -15), and a zero divisor throws std::domain_error.
    EXPECT_EQ(RoundQuotient(20, 0.15), 133);  // 133.33...
    EXPECT_EQ(RoundQuotient(25, 10), 3);      // 2.5
    EXPECT_EQ(RoundQuotient(-25, 10), -3);
    EXPECT_EQ(RoundQuotient(3, -0.2), -15);
    EXPECT_EQ(RoundQuotient(1, 0.08), 13);  // 12.5
    EXPECT_THROW(RoundQuotient(1, 0), std::domain_error);
    EXPECT_EQ(static_cast<double>(KerekitN(2, Multiply(ToDecimal(123457), ToDecimal(0.185)))), 22839.55);
    EXPECT_EQ(static_cast<double>(KerekitN(1, ToDecimal(1.005))), 1.0);
    // ToDecimal(1.005) holds the tie itself, so two places give 1.01, where KerekitN(2, 1.005) on
    // the binary value gave 1.00.
    EXPECT_EQ(static_cast<double>(KerekitN(2, ToDecimal(1.005))), 1.01);      // the decimal tie
    // A negative n rounds left of the point: 12345 to tens gives 12350, and -1250 to hundreds
    // gives -1300, with the half again going away from zero.
    EXPECT_EQ(static_cast<double>(KerekitN(-1, ToDecimal(12345))), 12350.0);  // to tens
    EXPECT_EQ(static_cast<double>(KerekitN(-2, ToDecimal(-1250))), -1300.0);
    // 1.5e20 keeps scale 0 and 1e-30 throws std::range_error. 1e19 converts, but it overflows once
    // Kerekit makes it a long long, and 9e19 × 9e19 = 8.1e39 is past the roughly 1.7e38 an
    // __int128 holds.
    EXPECT_EQ(ToDecimal(1.5e20).scale, 0);
    EXPECT_THROW(ToDecimal(1e-30), std::range_error);
    EXPECT_THROW(Kerekit(ToDecimal(1e19)), std::overflow_error);
    EXPECT_THROW(Multiply(ToDecimal(9e19), ToDecimal(9e19)), std::overflow_error);
}

// RoundHalfEven sends a tie to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2, 0.5 to 0) and
// any other value to the nearer integer. Out-of-range and NaN inputs throw as they do in Kerekit.
TEST(Kerekit, HalfToEvenAndExactSums) {
    struct Case {
        long double x;
        long long expected;
    };
    const Case cases[] = {
        {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4},  {0.5L, 0}, {1.5L, 2},
        {7.5L, 8}, {6.5L, 6}, {2.51L, 3},  {-2.49L, -2}, {4, 4},    {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << static_cast<double>(c.x);
    EXPECT_THROW(RoundHalfEven(1e19L), std::overflow_error);
    EXPECT_THROW(RoundHalfEven(NAN), std::overflow_error);

    // 0.1 + 0.2 + 0.2 is 0.5 exactly, which the binary sum misses.
    const Decimal sum = Add(Add(ToDecimal(0.1), ToDecimal(0.2)), ToDecimal(0.2));
    EXPECT_EQ(Kerekit(sum), 1);
    EXPECT_EQ(Kerekit(Subtract(ToDecimal(0.1), ToDecimal(0.6))), -1);  // -0.5
    EXPECT_EQ(static_cast<double>(ToLongDouble(Subtract(ToDecimal(300000), ToDecimal(0.25)))), 299999.75);
    // The first operand is 2^120 with no decimals. Taking it to the other's 18 decimals means
    // 2^120 × 10^18, near 2^180, far past the 2^127 limit of __int128, so the case expects
    // std::overflow_error.
    EXPECT_THROW(Add(Decimal{static_cast<__int128>(1) << 120, 0}, Decimal{1, 18}), std::overflow_error);
}

// DatumResz picks the year, month or day by index 0 to 2, and gives 0 for index 3 and for the zero
// date.
TEST(SegedDates, PartsOrderAndText) {
    const double d = os::EncodeDate(2019, 3, 5);
    const double e = os::EncodeDate(2019, 5, 1);
    EXPECT_EQ(DatumResz(0, d), 2019);
    EXPECT_EQ(DatumResz(1, d), 3);
    EXPECT_EQ(DatumResz(2, d), 5);
    EXPECT_EQ(DatumResz(3, d), 0);
    EXPECT_EQ(DatumResz(0, 0), 0);
    // In both KisebbDatum and NagyobbDatum, a 0 on one side yields the other date, and
    // NagyobbDatum(0, 0) stays 0.
    EXPECT_EQ(KisebbDatum(0, e), e);
    EXPECT_EQ(KisebbDatum(d, e), d);
    EXPECT_EQ(NagyobbDatum(d, e), e);
    EXPECT_EQ(NagyobbDatum(e, 0), e);
    EXPECT_EQ(NagyobbDatum(0, 0), 0);
    EXPECT_EQ(KisebbDatum(d, d), d);
    // DatumSzoveg writes year.month.day with a two-digit month and day, and gives an empty string
    // for 0.
    EXPECT_EQ(DatumSzoveg(d), "2019.03.05");
    EXPECT_EQ(DatumSzoveg(0), "");
    EXPECT_EQ(SzhaSzazalek(6), 19.5);
    EXPECT_EQ(SzhaSzazalek(7), 17.5);
    EXPECT_EQ(SzhaSzazalek(12), 17.5);
    // Accepted codes begin with a capital letter and a digit. A lone letter, a letter in second
    // place, lower case and empty text are all rejected.
    for (const char* yes : {"S1", "S301A", "L04_SZAKKEPZESIALAP"}) EXPECT_TRUE(KodEllenoriz(yes)) << yes;
    for (const char* no : {"S", "SX1", "s1", ""}) EXPECT_FALSE(KodEllenoriz(no)) << no;
}

// The cases pin where a hyphen joins groups: after a thousands or millions group only once the
// value is above 2000. So 1001 and 1999 have none, while 2001, 100500 and 1000001 take one. A
// negative value is the positive spelling in lower case after its sign word.
TEST(SzamBetuvel, EveryExample) {
    struct Case {
        int v;
        const char* text;
    };
    const Case cases[] = {
        {0, "Nulla"},
        {1, "Egy"},
        {2, "Kettő"},
        {3, "Három"},
        {5, "Öt"},
        {10, "Tíz"},
        {11, "Tizenegy"},
        {21, "Huszonegy"},
        {100, "Száz"},
        {101, "Százegy"},
        {110, "Száztíz"},
        {200, "Kettőszáz"},
        {1000, "Ezer"},
        {1001, "Ezeregy"},
        {1500, "Ezerötszáz"},
        {1999, "Ezerkilencszázkilencvenkilenc"},
        {2000, "Kettőezer"},
        {2001, "Kettőezer-egy"},
        {12345, "Tizenkettőezer-háromszáznegyvenöt"},
        {100000, "Százezer"},
        {100500, "Százezer-ötszáz"},
        {123456, "Százhuszonháromezer-négyszázötvenhat"},
        {1000001, "Egymillió-egy"},
        {1000500, "Egymillió-ötszáz"},
        {1500000, "Egymillió-ötszázezer"},
        {2000005, "Kettőmillió-öt"},
        {123456789, "Százhuszonhárommillió-négyszázötvenhatezer-hétszáznyolcvankilenc"},
        {1000000000, "Egymilliárd"},
        {-1234, "Mínusz ezerkettőszázharmincnégy"},
        {-5, "Mínusz öt"},
        {2147483647, "Kettőmilliárd-száznegyvenhétmillió-négyszáznyolcvanháromezer-hatszáznegyvenhét"},
    };
    for (const Case& c : cases) EXPECT_EQ(SzamBetuvel(c.v), c.text) << c.v;
    // INT_MIN is the one int whose negation does not fit in an int, so it throws
    // std::overflow_error, while INT_MAX is spelt in full.
    EXPECT_THROW(SzamBetuvel(std::numeric_limits<int>::min()), std::overflow_error);
}

// At width 0 a one-digit positive value is padded to two digits, and "0" and negatives are left as
// given. A positive width pads to that many digits, and text that is too long or not numeric
// throws std::invalid_argument.
TEST(NullaKitolt, WidthAndTwoDigitMonths) {
    EXPECT_EQ(NullaKitolt("5", 0), "05");
    EXPECT_EQ(NullaKitolt("12", 0), "12");
    EXPECT_EQ(NullaKitolt("0", 0), "0");
    EXPECT_EQ(NullaKitolt("-3", 0), "-3");
    EXPECT_EQ(NullaKitolt("7", 3), "007");
    EXPECT_EQ(SzamNullaKitolt(9, 0), "09");
    EXPECT_THROW(NullaKitolt("1234", 3), std::invalid_argument);
    EXPECT_THROW(NullaKitolt("x", 0), std::invalid_argument);
}

// FixSzoveg returns one byte per letter, so the nine letters fill nine of the twelve bytes and
// three blanks follow, and at width 3 the text is cut. A fourth argument of 1 pads on the left,
// while 2 or an empty pad string leaves the text at its own length.
TEST(FixFields, TextIsCodePage852CutAndPadded) {
    EXPECT_EQ(Bytes(FixSzoveg("Árvíztűrő", 12, " ", 0)),
              (std::vector<int>{181, 114, 118, 161, 122, 116, 251, 114, 139, 32, 32, 32}));
    EXPECT_EQ(Bytes(FixSzoveg("Árvíztűrő", 3, " ", 0)), (std::vector<int>{181, 114, 118}));
    EXPECT_EQ(FixSzoveg("7", 3, "0", 1), "007");
    EXPECT_EQ(FixSzoveg("ab", 5, " ", 2), "ab");
    EXPECT_EQ(FixSzoveg("ab", 5, "", 0), "ab");
    EXPECT_EQ(FixSzoveg("", 4, " ", 0), "    ");
    // Other CP1250 letters pass as CP1250 bytes; a letter CP1250 lacks is an error.
    EXPECT_EQ(Bytes(FixSzoveg("ä", 1, " ", 0)), (std::vector<int>{228}));
    EXPECT_THROW(FixSzoveg("€x✓", 4, " ", 0), std::runtime_error);
    // FixKitolt pads and cuts like FixSzoveg but keeps the text in its input encoding.
    EXPECT_EQ(FixKitolt("3", 2, "0", 1), "03");
    EXPECT_EQ(FixKitolt("Ő", 2, " ", 0), "Ő ");  // one character, not two bytes
    EXPECT_EQ(FixKitolt("Árvíz", 3, " ", 0), "Árv");
}

// FixSzam takes the width first and rounds half away from zero before zero-padding, so 2.5 gives
// 0003. FixEgesz takes the value first, and FixOsszeg pads with blanks, keeping the sign next to
// the digits.
TEST(FixFields, NumbersAndDates) {
    EXPECT_EQ(FixSzam(4, 2.5), "0003");
    EXPECT_EQ(FixSzam(4, 1234.4), "1234");
    EXPECT_EQ(FixSzam(0, -5), "-5");  // own length
    // A negative number that fills its field needs no zeros before its sign:
    // the member-fee file writes each value at its own length.
    EXPECT_EQ(FixSzam(2, -7), "-7");
    EXPECT_EQ(FixEgesz(-12, 3), "-12");
    EXPECT_EQ(FixOsszeg(4, -5), "  -5");
    EXPECT_EQ(FixOsszeg(4, 12.5), "  13");
    EXPECT_EQ(FixEgesz(7, 4), "0007");
    EXPECT_EQ(FixEgesz(1, 3), "001");
    const double d = os::EncodeDate(2019, 12, 1);
    // Width 8 gives yyyymmdd, 6 drops the century and 4 drops the year. Width 10 still gives the
    // eight digits.
    EXPECT_EQ(FixDatum(8, d), "20191201");
    EXPECT_EQ(FixDatum(6, d), "191201");
    EXPECT_EQ(FixDatum(4, d), "1201");
    EXPECT_EQ(FixDatum(10, os::EncodeDate(2019, 3, 5)), "20190305");
    // "I" maps to X, and the other cases, lower-case i included, give one blank.
    EXPECT_EQ(FixJelolo("I"), "X");
    for (const char* t : {"i", "N", ""}) EXPECT_EQ(FixJelolo(t), " ");
    EXPECT_EQ(CsakSzamjegy("12-34 5"), "12345");
    EXPECT_EQ(CsakSzam("abc"), "");
}

// Blanks or dashes may separate the groups, but the digit count must be 16 or 24 (15, 20 and 25
// fail). Any other character rejects the number, and the mask's separators alone count as empty.
TEST(BankAccounts, HungarianAccountsHave16Or24Digits) {
    // clang-format off
    const struct { const char* szamla; bool rendben; } esetek[] = {
        {"",                              false},
        {"        -        -        ",    false},  // the mask's dashes alone
        {"11111111-222",                  false},
        {"11111111-2222222",              false},  // one digit short
        {"11111111-22222222",             true},
        {"1111111122222222",              true},   // typed without dashes
        {"11111111-22222222-3333",        false},
        {"11111111-22222222-33333333",    true},
        {"11111111-22222222-333333334",   false},
        {"11111111 22222222",             true},   // grouped by blanks
        {"1111 1111 2222 2222",           true},
        {"1111111l-22222222-3",           false},  // a letter l typed for a 1: 16 digits, another account
        {"11111111-2222222O",             false},  // a letter O for a 0
        {"11111111/22222222",             false},
    };
    // clang-format on
    for (const auto& e : esetek) EXPECT_EQ(SzamlaszamRendben(e.szamla), e.rendben) << e.szamla;
}

// A value wider than its field throws, and so does a negative value narrower than it: -2.5 rounds
// to -3, which is short of width 5.
TEST(FixFields, ANumberThatWouldCorruptTheFileStopsIt) {
    // A cut amount or "000-3" in a bank record would be read as another number.
    EXPECT_THROW(FixSzam(2, 12345), FieldFormatError);
    EXPECT_THROW(FixSzam(5, -2.5), FieldFormatError);
    EXPECT_THROW(FixEgesz(12345, 3), FieldFormatError);
    EXPECT_THROW(FixEgesz(-1, 3), FieldFormatError);
    EXPECT_THROW(FixOsszeg(2, 123), FieldFormatError);
    // The message names both the value and the width. If nothing were thrown, the catch would be
    // skipped, and the EXPECT_THROW above already reports that.
    try {
        FixSzam(2, 12345);
    } catch (const FieldFormatError& e) {
        EXPECT_STREQ(e.what(), "A(z) 12345 érték nem fér el a(z) 2 karakter széles mezőben.");
    }
}

// CimBont finds a street word (utca, u., tér, út or körút here) and returns the text before it,
// the word itself or what follows, for parts 0, 1 and 2. Without such a word, or with nothing
// before it, every part is empty, as is part 3.
TEST(TextSplitting, AddressesAndNames) {
    struct Case {
        const char* line;
        const char* p0;
        const char* p1;
        const char* p2;
    };
    const Case cases[] = {
        {"Kossuth Lajos utca 12.", "Kossuth Lajos", "utca", "12."},
        {"Fő u. 5", "Fő", "u.", "5"},
        {"Petőfi tér 3", "Petőfi", "tér", "3"},
        {"Bartók Béla ÚT 9", "Bartók Béla", "Út", "9"},  // only a-z are upper-cased
        {"Nagy körút 1", "Nagy", "körút", "1"},
        {"Akácfa", "", "", ""},
        {"utca 5", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CimBont(c.line, 0), c.p0) << c.line;
        EXPECT_EQ(CimBont(c.line, 1), c.p1) << c.line;
        EXPECT_EQ(CimBont(c.line, 2), c.p2) << c.line;
    }
    EXPECT_EQ(CimBont("Kossuth Lajos utca 12.", 3), "");
    EXPECT_EQ(CimBont("", 0), "");
    // ElsoSzo trims the outer blanks and returns the first word only when another follows.
    // MaradekSzo splits at the first blank, so a doubled blank stays at the start of the rest.
    EXPECT_EQ(ElsoSzo(" Kiss Anna Mária "), "Kiss");
    EXPECT_EQ(MaradekSzo("Kiss Anna Mária"), "Anna Mária");
    EXPECT_EQ(MaradekSzo("Kiss  Anna"), " Anna");
    EXPECT_EQ(ElsoSzo("Kiss"), "");
    EXPECT_EQ(MaradekSzo("Kiss"), "");
    // With 1, SzovegBont returns the rest after the first word, or the word itself when it stands
    // alone. With 0, a one-word text gives empty.
    EXPECT_EQ(SzovegBont("Kiss", 0), "");
    EXPECT_EQ(SzovegBont("Kiss", 1), "Kiss");
    EXPECT_EQ(SzovegBont("Kiss Anna Mária", 1), "Anna Mária");
}

// Unlike ElsoSzo, SplitName keeps a lone trimmed word as the family name with an empty given name,
// and a doubled inner blank stays on the given name.
TEST(SegedUnit, SplitNameKeepsAOneWordNameAsFamilyName) {
    struct Case {
        const char* name;
        const char* family;
        const char* given;
    };
    const Case cases[] = {
        {" Kiss Anna Mária ", "Kiss", "Anna Mária"},
        {"Kiss", "Kiss", ""},
        {"  Kovács  ", "Kovács", ""},
        {"Kiss  Anna", "Kiss", " Anna"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const NameParts p = SplitName(c.name);
        EXPECT_EQ(p.family, c.family) << c.name;
        EXPECT_EQ(p.given, c.given) << c.name;
    }
}

// Each type is checked null and then set. Null text gives blanks, even one blank at width 0. A
// null integer gives zeros to the width, or nothing at its own length, and a null date gives
// blanks.
TEST(FixFields, FixMezoByFieldType) {
    db::ListDataset ds;
    ds.SetFieldDefs({{"T", db::FieldType::String, 20},
                     {"I", db::FieldType::Integer},
                     {"F", db::FieldType::Float},
                     {"D", db::FieldType::Date},
                     {"B", db::FieldType::Boolean}});
    ds.Open();
    ds.Append();
    ds.Post();  // every field null
    EXPECT_EQ(FixMezo(ds.FieldByName("T"), 4, " ", 0), "    ");
    EXPECT_EQ(FixMezo(ds.FieldByName("T"), 0, " ", 0), " ");
    EXPECT_EQ(FixMezo(ds.FieldByName("I"), 3, " ", 0), "000");
    EXPECT_EQ(FixMezo(ds.FieldByName("I"), 0, " ", 0), "");  // own length: nothing
    EXPECT_EQ(FixMezo(ds.FieldByName("D"), 8, " ", 0), "        ");
    ds.Edit();
    ds.FieldByName("T").SetAsString("  Őri ");
    ds.FieldByName("I").SetAsInteger(-7);
    ds.FieldByName("F").SetAsFloat(2.5);
    ds.FieldByName("D").SetAsDateTime(os::EncodeDate(2019, 12, 1));
    ds.Post();
    // The text is trimmed to its three letters, written one byte each and, with 1 as the fourth
    // argument, padded on the left to width 5.
    EXPECT_EQ(Bytes(FixMezo(ds.FieldByName("T"), 5, " ", 1)), (std::vector<int>{32, 32, 138, 114, 105}));
    // -7 fits width 2 but throws at width 3, where a zero would stand before its sign. The float
    // 2.5 is rounded half away from zero before padding.
    EXPECT_EQ(FixMezo(ds.FieldByName("I"), 0, " ", 0), "-7");
    EXPECT_EQ(FixMezo(ds.FieldByName("I"), 2, " ", 0), "-7");  // at its own length
    EXPECT_THROW(FixMezo(ds.FieldByName("I"), 3, " ", 0), FieldFormatError);
    EXPECT_EQ(FixMezo(ds.FieldByName("F"), 4, " ", 0), "0003");
    EXPECT_EQ(FixMezo(ds.FieldByName("D"), 8, " ", 0), "20191201");
    // An unknown type stops the writer instead of shortening its record.
    try {
        FixMezo(ds.FieldByName("B"), 1, " ", 0);
        ADD_FAILURE() << "no error";
    } catch (const FieldFormatError& e) {
        EXPECT_STREQ(e.what(), "Nem található a mező típusa: B");
    }
}
