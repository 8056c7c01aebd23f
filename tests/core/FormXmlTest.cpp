/*
 * Tests for FormXmlWriter. The first test writes a full document through Begin, Tag, Element, Cell
 * and Finish, then checks the raw bytes: no byte-order mark, CR LF line ends, a CP1250 golden
 * file, and xmllint's acceptance. The second test runs each text under both SkipRule values and
 * records whether a cell came out. The third test checks failures: an unencodable character or a
 * folder in the target's place throws, and the existing file is left untouched.
 */
#include "core/helpers/FormXml.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/AtomicFile.h"
#include "platform/os/CodePage.h"
#include "support/Golden.h"
#include "support/TestSupport.h"

namespace {

// HomeTest supplies a home folder, and Path places each test file in it.
class FormXmlTest : public testsupport::HomeTest {
protected:
    std::string Path(const std::string& name) const { return home.Path() + "/" + name; }
};

TEST_F(FormXmlTest, WritesTheDocumentEscapedInCp1250WithCrLf) {
    const std::string path = Path("urlap.xml");
    {
        // The writer is built in an inner block, so it is destroyed before the file is read back.
        FormXmlWriter xml(path, SkipRule::EmptyOrZero);
        xml.Begin();
        xml.Tag("nyomtatvany");
        xml.Tag("nyomtatvanyinformacio");
        xml.Element("nyomtatvanyazonosito", "19SZJA");
        xml.Tag("adozo");
        xml.Element("nev", "Kovács Ödön");
        xml.Element("adoszam", "");
        xml.Tag("/adozo");
        xml.Tag("/nyomtatvanyinformacio");
        xml.Tag("mezok");
        xml.Cell("0A0001E010A", "Pest & Buda <Óbuda> \"régi\"");
        xml.Cell("0A0001E\"1", "x");
        xml.Cell("0A0001E004A", "", true);     // forced, empty
        xml.Cell("0B0001C0001DA", "0", true);  // forced zero
        xml.Cell("0B0001C0002BA", "0");        // dropped
        xml.Cell("0B0001C0002CA", " 0\t");     // dropped by the trim-zero rule
        xml.Cell("0B0001C0002DA", "");         // dropped
        xml.Cell("0B0001C0003BA", "-1500");
        xml.Tag("/mezok");
        xml.Tag("/nyomtatvany");
        xml.Finish();
    }
    const std::string bytes = testsupport::ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, 5), "<?xml");  // no byte-order mark
    // 18 is the length of "</nyomtatvanyok>" plus CR LF. No Tag call passes that name, so Begin
    // and Finish must supply the outer element.
    EXPECT_EQ(bytes.substr(bytes.size() - 18), "</nyomtatvanyok>\r\n");
    EXPECT_TRUE(testsupport::MatchesGolden("core/golden/FormXml", "escaped-and-skipped", bytes,
                                           testsupport::Encoding::Cp1250));
    std::string out;
    // A non-zero exit fails the test and prints xmllint's messages, which out captured.
    EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
}

TEST_F(FormXmlTest, SkipRulesDifferOnlyInTheTrimmedZero) {
    struct Case {
        const char* text;
        bool plain, trimZero;  // written under each rule
    };
    // "00" and "0,5" are written under both rules. "0" and " 0 " are written only under Empty. " "
    // is not empty, but trimmed it is, so EmptyOrZero drops it.
    const Case cases[] = {{"", false, false}, {"0", true, false},  {" 0 ", true, false},
                          {"00", true, true}, {"0,5", true, true}, {" ", true, false}};
    for (const Case& c : cases) {
        for (SkipRule rule : {SkipRule::Empty, SkipRule::EmptyOrZero}) {
            const std::string path = Path("skip.xml");
            FormXmlWriter xml(path, rule);
            xml.Cell("0A0001C001A", c.text);
            xml.Finish();
            // Only Cell and Finish run here, so "mezo" anywhere in the bytes is taken to mean that
            // the cell was written.
            const bool written = testsupport::ReadBytes(path).find("mezo") != std::string::npos;
            EXPECT_EQ(written, rule == SkipRule::Empty ? c.plain : c.trimZero)
                << "'" << c.text << "' rule " << int(rule);
        }
    }
}

TEST_F(FormXmlTest, AFailedWriteLeavesTheTargetAsItWas) {
    const std::string path = Path("regi.xml");
    testsupport::WriteBytes(path, "old");
    try {
        FormXmlWriter xml(path);
        xml.Begin();
        // ForEmployee surrounds the cell, so the error can also name the employee.
        ForEmployee("00000000001 Kiss Anna", [&] { xml.Cell("0A0001C017A", "Ωmega"); });  // no Ω in CP1250
        xml.Finish();
        ADD_FAILURE() << "written";
    } catch (const os::CodePageError& e) {
        // The character, the field and its text, and whose data it is.
        EXPECT_EQ(std::string(e.what()),
                  "A(z) \"Ω\" (U+03A9) karakter nem ábrázolható a(z) 1250-es kódlapon. Mező: 0A0001C017A "
                  "(\"Ωmega\"). Dolgozó: 00000000001 Kiss Anna.");
    }
    // The throw happens before Finish, and the old bytes must survive it.
    EXPECT_EQ(testsupport::ReadBytes(path), "old");
    // A folder in the target's place.
    EXPECT_THROW(
        {
            FormXmlWriter xml(home.Path());
            xml.Begin();
            xml.Finish();
        },
        os::FileError);
    // The message and the system's reason are joined by a lone \r.
    EXPECT_EQ(XmlWriteError("/x/a.xml", "nincs hely"),
              "Hiba történt a(z) /x/a.xml fájl írása során...\rnincs hely");
}

}  // namespace
