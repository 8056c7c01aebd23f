// The closing word of a run that left employees out: each reason with its
// count and its employees, a long list cut with the rest counted, and no
// word at all when nobody was left out.
#include "core/Kimaradasok.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(Kimaradasok, EachReasonCountsAndNamesItsEmployees) {
    std::vector<Kimaradas> okok = {{"%1 dolgozó kimaradt:", {}}, {"%1 dolgozó hiányos:", {}}};
    EXPECT_EQ(KimaradasSzoveg(okok), "");
    for (int i = 1; i <= kKimaradtNevek + 2; ++i)
        okok[1].dolgozok.emplace_back(std::to_string(100 + i), "Név " + std::to_string(i));
    okok[0].dolgozok.emplace_back("00000000007", "");
    const QString szoveg = KimaradasSzoveg(okok);
    const QStringList bekezdesek = szoveg.split("\n\n");
    ASSERT_EQ(bekezdesek.size(), 2);
    EXPECT_EQ(bekezdesek[0], "1 dolgozó kimaradt:\n00000000007");
    const QStringList sorok = bekezdesek[1].split('\n');
    ASSERT_EQ(sorok.size(), kKimaradtNevek + 2);
    EXPECT_EQ(sorok.front(), "22 dolgozó hiányos:");
    EXPECT_EQ(sorok[kKimaradtNevek], "120 Név 20");
    EXPECT_EQ(sorok.back(), "... és további 2 dolgozó");
}
