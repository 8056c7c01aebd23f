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

TEST(Kimaradasok, AnEmployeeIsNamedOnceHoweverHeWasAdded) {
    Kimaradas k{"%1 dolgozó kimaradt:", {}};
    k.dolgozok.emplace_back("00000000002", "Kiss Anna");  // as a caller fills the list itself
    for (const char* t : {"00000000001", "00000000002", "00000000001", "00000000003"})
        k.Dolgozo(t, std::string("Név ") + t[10]);
    k.dolgozok.emplace_back("00000000004", "Tóth Ede");
    k.Dolgozo("00000000004", "Más Név");
    k.Dolgozo("00000000003", "Más Név");
    const std::vector<std::pair<std::string, std::string>> vart = {{"00000000002", "Kiss Anna"},
                                                                   {"00000000001", "Név 1"},
                                                                   {"00000000003", "Név 3"},
                                                                   {"00000000004", "Tóth Ede"}};
    EXPECT_EQ(k.dolgozok, vart);
}
