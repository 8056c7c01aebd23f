// A sole trader's name from his business name: the legal form at its end is
// no part of the person's given name.
#include "tax/monthly/MABEVNev.h"

#include <gtest/gtest.h>

namespace {

TEST(MABEVNevTest, TheBusinessFormAtTheEndIsNoPartOfTheName) {
    struct Case {
        const char* cegNev;
        const char* csaladi;
        const char* uto;
    };
    const Case cases[] = {
        {"Nagy Bela egyeni vallalkozo", "Nagy", "Bela"},
        {"Nagy Béla egyéni vállalkozó", "Nagy", "Béla"},
        {"Kovácsné Tóth Éva, Egyéni Vállalkozó", "Kovácsné", "Tóth Éva"},
        {"Kiss Péter e.v.", "Kiss", "Péter"},
        {"Kiss Péter E. V.", "Kiss", "Péter"},
        {"Szabó Ödön ev.", "Szabó", "Ödön"},
        {"  Kovács   Ilona  ", "Kovács", "Ilona"},
        {"Kovácsné", "Kovácsné", ""},
        // the form is cut from the end only, and never the name with it
        {"Vállalkozó Béla", "Vállalkozó", "Béla"},
        {"Nagy e.v.", "Nagy", ""},
        {"e.v.", "e.v.", ""},
    };
    for (const Case& c : cases) {
        const NameParts n = EVNevCegnevbol(c.cegNev);
        EXPECT_EQ(n.family, c.csaladi) << c.cegNev;
        EXPECT_EQ(n.given, c.uto) << c.cegNev;
    }
}

}  // namespace
