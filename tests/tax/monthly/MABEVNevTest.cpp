// A sole trader's name from his business name: the legal form, and an
// activity after it, are no part of the person's given name, nor a title.
#include "tax/monthly/MABEVNev.h"

#include <gtest/gtest.h>

namespace {

TEST(MABEVNevTest, TheBusinessFormAndWhatFollowsIsNoPartOfTheName) {
    struct Case {
        const char* cegNev;
        const char* titulus;
        const char* csaladi;
        const char* uto;
        bool ellenorzendo;  // more than two words left
    };
    // clang-format off
    const Case cases[] = {
        {"Nagy Bela egyeni vallalkozo",          "",    "Nagy",       "Bela",              false},
        {"Nagy Béla egyéni vállalkozó",          "",    "Nagy",       "Béla",              false},
        {"Kovácsné Tóth Éva, Egyéni Vállalkozó", "",    "Kovácsné",   "Tóth Éva",          true},
        {"Kiss Péter e.v.",                      "",    "Kiss",       "Péter",             false},
        {"Kiss Péter E. V.",                     "",    "Kiss",       "Péter",             false},
        {"Szabó Ödön ev.",                       "",    "Szabó",      "Ödön",              false},
        {"  Kovács   Ilona  ",                   "",    "Kovács",     "Ilona",             false},
        {"Kovácsné",                             "",    "Kovácsné",   "",                  false},
        // the form is never the name's first word, and no title is the whole name
        {"Vállalkozó Béla",                      "",    "Vállalkozó", "Béla",              false},
        {"Nagy e.v.",                            "",    "Nagy",       "",                  false},
        {"e.v.",                                 "",    "e.v.",       "",                  false},
        {"Dr. e.v.",                             "",    "Dr.",        "",                  false},
        // a title leads, an activity follows the form or precedes it
        {"Dr. Kiss János e.v.",                  "Dr.", "Kiss",       "János",             false},
        {"özv. dr. Kovácsné Éva ev",             "özv. dr.", "Kovácsné", "Éva",            false},
        {"Ifj. Tóth Ede egyéni vállalkozó",      "Ifj.", "Tóth",      "Ede",               false},
        {"Kiss János e.v. Autójavító",           "",    "Kiss",       "János",             false},
        {"Kiss János egyéni vállalkozó, fuvarozás", "", "Kiss",       "János",             false},
        {"Kiss János autószerelő e.v.",          "",    "Kiss",       "János autószerelő", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cegNev);
        const EVNev n = EVNevCegnevbol(c.cegNev);
        EXPECT_EQ(n.titulus, c.titulus);
        EXPECT_EQ(n.family, c.csaladi);
        EXPECT_EQ(n.given, c.uto);
        EXPECT_EQ(n.ellenorzendo, c.ellenorzendo);
    }
    EXPECT_EQ(EVNevUzenet(EVNevCegnevbol("Kiss János autószerelő e.v.")),
              "A vállalkozó nevét a cég nevéből vettük: Kiss / János autószerelő – ellenőrizze!");
    EXPECT_EQ(EVNevUzenet(EVNevCegnevbol("Dr. Kiss János e.v.")), "");
}

}  // namespace
