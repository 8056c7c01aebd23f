// The Hungarian order of texts: texts of digits alone (registration numbers,
// codes) are compared without the collator, and must come out as it orders
// them.
#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Collation.h"

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(Collation, TextsOfDigitsOrderAsTheCollatorOrdersThem) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> hu(icu::Collator::createInstance(icu::Locale("hu", "HU"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    hu->setStrength(icu::Collator::TERTIARY);
    const std::vector<std::string> texts = {"",    "0",  "00",          "000000001",  "00000000010",
                                            "1",   "10", "19",          "2",          "9",
                                            "099", "99", "12345678901", "12345678910"};
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            status = U_ZERO_ERROR;
            int want = hu->compareUTF8(a, b, status);
            if (want == 0) want = a.compare(b);
            EXPECT_EQ(Sign(db::CollateHu(a, b)), Sign(want)) << "'" << a << "' '" << b << "'";
        }
    // Letters still go through the collator: "cs" is one letter, after "c".
    EXPECT_LT(db::CollateHu("cz", "csa"), 0);
}

}  // namespace
