// The PDF writer and the report-to-PDF export, checked by the bytes the
// writer promises and by qpdf and poppler, the tools PDF readers trust.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <regex>
#include <vector>

#include <zlib.h>

#include "core/ExportQR.h"
#include "core/ListLayout.h"
#include "core/PrintPDF.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/TempDir.h"
#include "platform/report/Report.h"
#include "support/DialogTest.h"
#include "support/TestSupport.h"

namespace {

QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 10; y < h - 10; ++y) image.setPixelColor(w / 2, y, Qt::black);
    return image;
}

std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    int rc = testsupport::RunCommand(command, &out);
    if (status) *status = rc;
    return out;
}

// Every xref entry points at its "n 0 obj" line, startxref at "xref".
void ExpectConsistentXref(const std::string& pdf) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\r\n(\\d+)\r\n%%EOF\r\n$")));
    size_t xref = std::stoul(m[1]);
    ASSERT_EQ(pdf.compare(xref, 6, "xref\r\n"), 0);
    std::regex header("xref\r\n0 (\\d+)\r\n");
    ASSERT_TRUE(std::regex_search(pdf.begin() + long(xref), pdf.end(), m, header));
    int size = std::stoi(m[1]);
    size_t entry = xref + m.length(0) + 20;  // past the free entry
    for (int n = 1; n < size; ++n, entry += 20) {
        size_t offset = std::stoul(pdf.substr(entry, 10));
        std::string expected = std::to_string(n) + " 0 obj\r\n";
        EXPECT_EQ(pdf.compare(offset, expected.size(), expected), 0) << "object " << n;
    }
}

// Every stream of the file ends as its reader expects: its /Length bytes
// (given, or in the object it names) are followed by "endstream", and a
// Flate stream inflates within them to its end, checksum and all, leaving no
// byte over; a picture's to its width times its height. qpdf checks less: it
// forgives a wrong checksum, and warns ("input stream is complete but output
// may still be valid") only where the data ends early.
void ExpectEveryStreamWhole(const std::string& pdf) {
    // Where each object's body starts, from the cross-reference table.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf.end() - 40, pdf.end(), m, std::regex("startxref\r\n(\\d+)")));
    const size_t xref = std::stoul(m[1]);
    std::vector<size_t> bodies(std::stoul(pdf.substr(xref + 8, 12)));  // "xref\r\n0 " + count
    for (size_t n = 1, entry = pdf.find("65535 f\r\n", xref) + 9; n < bodies.size(); ++n, entry += 20) {
        const std::string head = std::to_string(n) + " 0 obj\r\n";
        const size_t at = std::stoul(pdf.substr(entry, 10));
        ASSERT_EQ(pdf.compare(at, head.size(), head), 0);
        bodies[n] = at + head.size();
    }
    int streams = 0;
    for (size_t n = 1; n < bodies.size(); ++n) {
        const size_t end = pdf.find(">>", bodies[n]);
        const size_t start = pdf.find_first_not_of(" \r\n", end + 2);
        if (pdf.compare(bodies[n], 2, "<<") != 0 || pdf.compare(start, 8, "stream\r\n") != 0) continue;
        SCOPED_TRACE("object " + std::to_string(n));
        ++streams;
        const std::string dict = pdf.substr(bodies[n], end - bodies[n]);
        ASSERT_TRUE(std::regex_search(dict, m, std::regex("/Length (\\d+)( 0 R)?")));
        // An indirect length is the number its object holds.
        const size_t length =
            std::stoul(m[2].matched ? pdf.substr(bodies.at(std::stoul(m[1])), 20) : m[1].str());
        const size_t data = start + 8;
        ASSERT_LE(data + length, pdf.size());
        EXPECT_EQ(pdf.compare(pdf.find_first_not_of("\r\n", data + length), 9, "endstream"), 0);
        if (dict.find("/FlateDecode") == std::string::npos) continue;
        std::smatch w, h;
        const bool picture = std::regex_search(dict, w, std::regex("/Width (\\d+)")) &&
                             std::regex_search(dict, h, std::regex("/Height (\\d+)"));
        // A page's drawing commands are a few lines.
        const size_t expected = picture ? std::stoul(w[1]) * std::stoul(h[1]) : 1000;
        std::string out(expected + 1, '\0');
        z_stream z{};
        ASSERT_EQ(inflateInit(&z), Z_OK);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + data));
        z.avail_in = uInt(length);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = inflate(&z, Z_FINISH);
        EXPECT_EQ(rc, Z_STREAM_END) << (z.msg ? z.msg : "the data ends early");
        EXPECT_EQ(z.avail_in, 0u) << "bytes past the stream's end";
        if (picture) {
            EXPECT_EQ(out.size() - z.avail_out, expected);
        }
        inflateEnd(&z);
    }
    EXPECT_GT(streams, 0);
}

// qpdf finds the file sound, without a warning.
void ExpectQpdfFindsNoFault(const std::string& path) {
    int rc;
    const std::string out = Shell("qpdf --check " + path, &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
}

std::string WriteOnePage(const std::string& path, bool compress) {
    TPrintPDF pdf;
    pdf.FileName = path;
    pdf.Compress = compress;
    pdf.BeginDoc();
    pdf.DrawPageImage(0, 0, Picture(794, 1123));
    pdf.EndDoc();
    return os::ReadFile(path);
}

}  // namespace

TEST(PrintPDF, OnePageOneImageHasTheFixedObjectsAndPassesQpdf) {
    os::TempDir dir;
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "compressed" : "uncompressed");
        std::string path = dir.File(compress ? "c.pdf" : "u.pdf");
        std::string pdf = WriteOnePage(path, compress);
        EXPECT_EQ(pdf.substr(0, 10), "%PDF-1.4\r\n");
        EXPECT_NE(pdf.find("trailer\r\n<< /Size 24\r\n/Root 23 0 R\r\n/Info 1 0 R\r\n>>"), std::string::npos);
        EXPECT_NE(pdf.find("23 0 obj\r\n<< /Type /Catalog\r\n/Pages 19 0 R\r\n/Outlines 4 0 R"),
                  std::string::npos);
        EXPECT_NE(pdf.find("21 0 obj\r\n<< /Type /XObject"), std::string::npos);
        EXPECT_NE(pdf.find("/Kids [\r\n22 0 R\r\n]"), std::string::npos);
        EXPECT_NE(pdf.find("/XObject << \r\n/Im1 21 0 R\r\n>>"), std::string::npos);
        EXPECT_NE(
            pdf.find(
                "18 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F14\r\n/BaseFont /ZapfDingbats"),
            std::string::npos);
        EXPECT_EQ(pdf.find("/Filter") != std::string::npos, compress);
        ExpectConsistentXref(pdf);
        ExpectEveryStreamWhole(pdf);

        // The image's /Length counts the bytes between "stream" and the line
        // break before "endstream".
        std::smatch m;
        ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/Length (\\d+)\r\n/Name /Im1\r\n")));
        size_t length = std::stoul(m[1]);
        size_t start = pdf.find("stream\r\n", m.position(0)) + 8;
        EXPECT_EQ(pdf.compare(start + length, 11, "\r\nendstream"), 0);
        // The page content's length object holds the content stream's size.
        ASSERT_TRUE(std::regex_search(pdf, m, std::regex("3 0 obj\r\n(\\d+)\r\nendobj")));
        size_t contentStart = pdf.find("stream\r\n", pdf.find("2 0 obj")) + 8;
        EXPECT_EQ(pdf.compare(contentStart + std::stoul(m[1]), 9, "endstream"), 0);

        int rc;
        std::string out = Shell("qpdf --check " + path, &rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
    }
}

TEST(PrintPDF, PicturesKeepTheirTrueSizeAndShrinkByOneScaleToFit) {
    struct Case {
        int pageW, pageH, x, bitmapW, bitmapH;
        const char* placement;
        const char* why;
    };
    const Case cases[] = {
        {595, 842, 0, 794, 1123, "595 0 0 842 0 0 cm", "A4 portrait picture at 96 dpi fills the page"},
        {842, 595, 0, 1123, 794, "842 0 0 595 0 0 cm", "A4 landscape picture fills the landscape page"},
        {842, 595, 52, 400, 300, "300 0 0 225 52 370 cm", "a small picture keeps its size and corner"},
        {595, 842, 0, 1000, 100, "595 0 0 59 0 783 cm", "too wide: shrunk to the width, proportions kept"},
        {842, 595, 52, 1123, 794, "790 0 0 558 52 37 cm", "too wide right of its corner: shrunk to the room"},
    };
    os::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TPrintPDF pdf;
        pdf.FileName = dir.File("g.pdf");
        pdf.Compress = false;
        pdf.BeginDoc();
        pdf.PageWidth = c.pageW;
        pdf.PageHeight = c.pageH;
        pdf.DrawPageImage(c.x, 0, Picture(c.bitmapW, c.bitmapH));
        pdf.EndDoc();
        const std::string bytes = os::ReadFile(pdf.FileName);
        EXPECT_NE(bytes.find(std::string("q\r\n") + c.placement + "\r\n/Im1 Do\r\nQ\r\n"), std::string::npos);
        EXPECT_NE(
            bytes.find("/MediaBox [ 0 0 " + std::to_string(c.pageW) + " " + std::to_string(c.pageH) + "]"),
            std::string::npos);
    }
}

TEST(PrintPDF, JpegPagesAndSeveralPagesPassQpdf) {
    testsupport::TempHome home;  // a private temporary folder, so other runs' files don't count
    os::TempDir dir;
    TPrintPDF pdf;
    pdf.FileName = dir.File("j.pdf");
    pdf.TITLE = "Bérlap (május)";  // brackets must not end the string
    pdf.BeginDoc();
    pdf.DrawPageJpeg(52, 0, Picture(400, 600));
    pdf.NewPage();
    pdf.DrawPageImage(52, 0, Picture(400, 600));
    pdf.NewPage();
    pdf.DrawPageJpeg(52, 0, Picture(400, 600));
    EXPECT_EQ(pdf.PageNumber(), 3);
    pdf.EndDoc();
    std::string bytes = os::ReadFile(pdf.FileName);
    EXPECT_NE(bytes.find("/Filter [/DCTDecode]"), std::string::npos);
    EXPECT_NE(bytes.find("/Title (Bérlap \\(május\\))"), std::string::npos);
    ExpectConsistentXref(bytes);
    ExpectEveryStreamWhole(bytes);
    int rc;
    std::string out = Shell("qpdf --check " + pdf.FileName, &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(Shell("pdfinfo " + pdf.FileName).find("Pages:           3"), std::string::npos);
    // The temporary image files went with the document.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"tavrina-pdf-*"}, QDir::Dirs).size(), 0);
}

// qpdf decodes every picture, and warns ("input stream is complete but
// output may still be valid") at one whose data ends before its stream
// does. Pictures of the widths where the packing changes its way (narrower
// than deflate's shortest match of 3, around its longest of 258), rows
// repeated one or two at a time, in each way the writer indexes them.
TEST(PrintPDF, PicturesOfEveryWidthAroundTheDeflateLimitsPassQpdf) {
    os::TempDir dir;
    TPrintPDF pdf;
    pdf.FileName = dir.File("w.pdf");
    pdf.BeginDoc();
    bool first = true;
    for (int width : {1, 2, 3, 4, 257, 258, 259, 260})
        for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_Indexed8}) {
            QImage image(width, 3, QImage::Format_RGB888);
            image.fill(Qt::white);
            for (int y = 1; y < 3; ++y) image.setPixelColor(0, y, Qt::black);  // the last row repeats
            if (!first) pdf.NewPage();
            first = false;
            pdf.DrawPageImage(0, 0, image.convertToFormat(format));
        }
    pdf.EndDoc();
    ExpectEveryStreamWhole(os::ReadFile(pdf.FileName));
    ExpectQpdfFindsNoFault(pdf.FileName);
}

// Uncompressed A4 pictures make a file of several megabytes, written out in
// parts: every offset still points at its object. Pictures past the memory
// limit wait in temporary files and come back the same.
TEST(PrintPDF, LargeFileKeepsItsOffsets) {
    testsupport::TempHome home;  // a private temporary folder, so other runs' files don't count
    const os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    os::TempDir dir;
    std::string kept;
    for (size_t limit : {size_t(64) << 20, size_t(1) << 20, size_t(0)}) {
        SCOPED_TRACE(limit);
        TPrintPDF pdf;
        pdf.FileName = dir.File("large.pdf");
        pdf.Compress = false;
        pdf.KeptImageBytes = limit;
        pdf.BeginDoc();
        for (int page = 1; page <= 3; ++page) {
            pdf.DrawPageImage(0, 0, Picture(794, 1123));
            if (page < 3) pdf.NewPage();
        }
        pdf.EndDoc();
        const std::string bytes = os::ReadFile(pdf.FileName);
        EXPECT_GT(bytes.size(), 3u * 794 * 1123);
        ExpectConsistentXref(bytes);
        ExpectEveryStreamWhole(bytes);
        int rc;
        std::string out = Shell("qpdf --check " + pdf.FileName, &rc);
        EXPECT_EQ(rc, 0) << out;
        if (kept.empty()) kept = bytes;
        EXPECT_TRUE(bytes == kept) << "pictures from temporary files differ from those kept in memory";
        EXPECT_EQ(QDir(QDir::tempPath()).entryList({"tavrina-pdf-*"}, QDir::Dirs).size(), 0);
    }
}

// An export killed while its pictures waited in files left their folder; the
// next export that needs one removes it, and leaves a live export's.
TEST(PrintPDF, TheNextExportRemovesThePicturesAKilledOneLeft) {
    testsupport::TempHome home;  // a private temporary folder
    const std::string left = os::TempFolder() + "/tavrina-pdf-Ab12Cd";
    testsupport::WriteBytes(left + "/~tmpim1", "left");
    const os::TempDir live("tavrina-pdf");
    os::TempDir dir;
    TPrintPDF pdf;
    pdf.FileName = dir.File("s.pdf");
    pdf.KeptImageBytes = 0;
    pdf.BeginDoc();
    pdf.DrawPageImage(0, 0, Picture(100, 100));
    EXPECT_FALSE(QDir(QString::fromStdString(left)).exists());
    EXPECT_TRUE(QDir(QString::fromStdString(live.Path())).exists());
    pdf.EndDoc();
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"tavrina-pdf-*"}, QDir::Dirs).size(), 1);
}

TEST(PrintPDF, WriteErrorLeavesNoFile) {
    os::TempDir dir;
    // The target's name is taken by a folder: the final rename fails.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("taken.pdf"))));
    TPrintPDF pdf;
    pdf.FileName = dir.File("taken.pdf");
    pdf.BeginDoc();
    pdf.DrawPageImage(52, 0, Picture(100, 100));
    EXPECT_THROW(pdf.EndDoc(), os::FileError);
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

namespace {

// A list of `rows` rows with a header line, in the given orientation.
struct ListFixture {
    report::Report r{QStringLiteral("List_TorzsKifhelyQRForm")};
    int row = 0;
    ListFixture(int rows, report::Orientation orientation = report::Orientation::Portrait,
                double bottomMargin = 10) {
        r.Page.orientation = orientation;
        r.Page.bottomMargin = bottomMargin;
        auto& header = r.AddPageHeader(20);
        header.Label(0, 0, 120, "Kifizető hely lista").SetFont("Arial", 16, report::Bold);
        header.SysData(0, 0, r.Page.Width() - 20, report::SysKind::PageOfPages, report::Align::Right,
                       "Lapszám : ");
        r.AddDetail(8).Computed(0, 0, 100, [this] { return QString("Kifizető hely ŐŰ őű %1").arg(row); });
        auto& footer = r.AddPageFooter(10);
        footer.HLine(0, 0, r.Page.Width() - 20);
        footer.Label(0, 2, 100, "Lista vége").SetFont("Arial", 14);
        r.NeedData = [this, rows] { return ++row <= rows; };
        r.Prepare();
    }
};

// A payment list of a real company's size: a row of 5 mm for each
// employee (code, name, payment date, amount), a hundred pages.
struct PaymentList {
    report::Report r{QStringLiteral("List_KifizQRForm")};
    int row = 0;
    explicit PaymentList(int rows) {
        static const char* const kNames[] = {"Kovács Ödön",           "Nagy Őrs Ürsula", "Szűcs Ágnes",
                                             "Hódmezővásárhelyi Éva", "Tóth Béla",       "Kis Ilona Mária"};
        auto& header = r.AddPageHeader(16);
        header.Label(0, 0, 120, "Kifizetési lista").SetFont("Arial", 14, report::Bold);
        header.SysData(100, 0, 90, report::SysKind::PageOfPages, report::Align::Right, "Lapszám : ");
        header.HLine(0, 14, 190);
        auto& detail = r.AddDetail(5);
        detail.Computed(0, 0, 24,
                        [this] { return QString("%1").arg(row * 7919 % 100000, 11, 10, QChar('0')); });
        detail.Computed(24, 0, 60, [this] { return QString::fromUtf8(kNames[row * 5 % 6]); });
        detail.Computed(86, 0, 22,
                        [this] { return QString("2019.12.%1").arg(5 + row % 3 * 5, 2, 10, QChar('0')); });
        detail.Computed(
            110, 0, 28, [this] { return SzamSzoveg(double(row * 104729LL % 99999999)); },
            report::Align::Right);
        detail.Label(140, 0, 50, "...................................");
        r.NeedData = [this, rows] { return ++row <= rows; };
        r.Prepare();
    }
};

}  // namespace

// Every page of a real company's list reaches the reader whole.
TEST(ExportQR, PaymentListOfARealCompanyPassesQpdf) {
    PaymentList list(5190);
    const report::PagePrinter& pages = list.r.PagePrinter();
    ASSERT_GE(pages.PageCount(), 100);
    os::TempDir dir;
    const std::string path = dir.File("kifiz.PDF");
    ExportPagesToPdf(pages, false, path, 1, true, 96);
    ExpectEveryStreamWhole(os::ReadFile(path));
    ExpectQpdfFindsNoFault(path);
}

TEST(ExportQR, ThreePageListRendersWithItsHeader) {
    ListFixture list(80);
    ASSERT_EQ(list.r.PagePrinter().PageCount(), 3);
    os::TempDir dir;
    TExportQR exporter;
    exporter.QuickRep = &list.r;
    ASSERT_TRUE(exporter.ExportReportPdf(QString::fromStdString(dir.File("lista.pdf")), 1, false));
    EXPECT_EQ(exporter.LastProgressText(), "Page... 3 of 3");
    std::string path = dir.File("lista.pdf.PDF");
    int rc;
    std::string out = Shell("qpdf --check " + path, &rc);
    EXPECT_EQ(rc, 0) << out;
    std::string pdf = os::ReadFile(path);
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
    EXPECT_NE(pdf.find("/Im3 "), std::string::npos);

    ASSERT_EQ(testsupport::RunCommand("pdftoppm -r 60 -png " + path + " " + dir.File("page")), 0);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.File("page-" + std::to_string(page) + ".png"))));
    QImage first(QString::fromStdString(dir.File("page-1.png")));
    ASSERT_FALSE(first.isNull());
    if (const char* keep = std::getenv("TAVRINA_KEEP_PAGE")) first.save(keep);
    // The bold header stands at the top left of the page.
    int dark = 0;
    for (int y = 0; y < first.height() / 20; ++y)
        for (int x = 0; x < first.width() / 2; ++x) dark += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

// The export reduces pages to 8 bits itself: the same bytes as Qt's exact
// conversion (palette in order of first appearance), and Qt's own quantizing
// past 256 colours. One encoder goes from picture to picture, as a worker
// does; a picture it whitens comes out white, one it only reads unchanged.
TEST(PrintPDF, IndexedImagesMatchQtsConversion) {
    ListFixture list(40);
    const report::PagePrinter& pages = list.r.PagePrinter();
    auto colours = [](int count) {
        QImage image(61, 37, QImage::Format_RGB888);  // odd width: padded 8-bit rows
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int c = (y * image.width() + x) * 7919 % count;
                image.setPixel(x, y, qRgb(c * 37 % 256, c / 3 % 256, 255 - c % 256));
            }
        return image;
    };
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"rendered page", pages.GetPage(1)->Render(96, pages.PageCount(), QImage::Format_RGB888)},
        {"rendered page, 32 bits", pages.GetPage(2)->Render(96, pages.PageCount(), QImage::Format_RGB32)},
        {"256 colours", colours(256)},
        {"257 colours", colours(257)},
        {"257 colours, 32 bits", colours(257).convertToFormat(QImage::Format_RGB32)},
        {"one colour",
         [] {
             QImage image(5, 3, QImage::Format_RGB888);
             image.fill(qRgb(1, 2, 3));
             return image;
         }()},
    };
    for (bool compress : {false, true}) {
        IndexedImageEncoder encoder(compress);
        for (const auto& c : cases)
            for (bool whiten : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (compress ? ", compressed" : "") +
                             (whiten ? ", whitened" : ""));
                QImage picture = c.image.copy();
                const PdfImage ours = whiten ? encoder.EncodeAndWhiten(picture) : encoder.Encode(picture);
                const PdfImage qt = EncodeIndexedImage(
                    c.image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), compress);
                EXPECT_EQ(ours.width, qt.width);
                EXPECT_EQ(ours.height, qt.height);
                EXPECT_EQ(ours.colorSpace, qt.colorSpace);
                EXPECT_TRUE(ours.data == qt.data);
                if (compress) {
                    std::string pixels(size_t(ours.width) * size_t(ours.height) + 1, '\0');
                    uLongf size = uLongf(pixels.size());
                    ASSERT_EQ(
                        uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size,
                                   reinterpret_cast<const Bytef*>(ours.data.data()), uLong(ours.data.size())),
                        Z_OK);
                    EXPECT_EQ(size, uLongf(ours.width) * uLongf(ours.height));
                }
                QImage white(c.image.size(), c.image.format());
                white.fill(Qt::white);
                EXPECT_TRUE(picture == (whiten ? white : c.image));
            }
    }
}

// Pages encoded on worker threads land in the file as one page after the
// other reduced by Qt and placed by hand.
TEST(ExportQR, ParallelExportGivesTheBytesOfPageByPagePlacing) {
    const os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    ListFixture list(300);
    const report::PagePrinter& pages = list.r.PagePrinter();
    ASSERT_GT(pages.PageCount(), 8);  // more pages than workers
    os::TempDir dir;
    ExportPagesToPdf(pages, false, dir.File("parallel.PDF"), 1, true, 96);
    TPrintPDF pdf;
    pdf.FileName = dir.File("serial.PDF");
    pdf.BeginDoc();
    for (int i = 1; i <= pages.PageCount(); ++i) {
        const QImage page = pages.GetPage(i)->Render(96, pages.PageCount(), QImage::Format_RGB888);
        pdf.DrawPageImage(0, 0, page.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
        if (i < pages.PageCount()) pdf.NewPage();
    }
    pdf.EndDoc();
    EXPECT_TRUE(os::ReadFile(dir.File("parallel.PDF")) == os::ReadFile(dir.File("serial.PDF")));
}

TEST(ExportQR, SameReportAtTheSameTimeGivesTheSameBytes) {
    const os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    ListFixture list(50);
    os::TempDir dir;
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        TExportQR exporter;
        exporter.QuickRep = &list.r;
        const std::string name = dir.File("lista" + std::to_string(i));
        ASSERT_TRUE(exporter.ExportReportPdf(QString::fromStdString(name), 1, false));
        files[i] = os::ReadFile(name + ".PDF");
    }
    EXPECT_NE(files[0].find("/CreationDate (D:20190502143005)"), std::string::npos);
    EXPECT_TRUE(files[0] == files[1]) << "the two exports differ";
}

TEST(ExportQR, LandscapePageIsLandscapeA4AtTrueSize) {
    ListFixture list(5, report::Orientation::Landscape, 2);
    os::TempDir dir;
    TExportQR exporter;
    exporter.QuickRep = &list.r;
    ASSERT_TRUE(exporter.ExportReportPdf(QString::fromStdString(dir.File("fekvo")), 1, false));
    std::string path = dir.File("fekvo.PDF");
    EXPECT_NE(os::ReadFile(path).find("/MediaBox [ 0 0 842 595]"), std::string::npos);
    ASSERT_EQ(testsupport::RunCommand("pdftoppm -r 72 -png -singlefile " + path + " " + dir.File("fekvo")),
              0);
    QImage page(QString::fromStdString(dir.File("fekvo.png")));
    ASSERT_EQ(page.size(), QSize(842, 595));
    if (const char* keep = std::getenv("TAVRINA_KEEP_LANDSCAPE")) page.save(keep);
    // Ink stands where the layout put it, in millimetres of the paper: the
    // page number ends at the right margin (287 mm), the footer's text about
    // 5 mm above the bottom edge.
    auto points = [](double mm) { return int(mm * 72 / 25.4); };
    int lastInk = 0, rightInk = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                lastInk = y;
                if (y < points(20)) rightInk = std::max(rightInk, x);
            }
    EXPECT_GT(lastInk, points(200));
    EXPECT_LT(lastInk, points(207));
    EXPECT_GT(rightInk, points(285));
    EXPECT_LE(rightInk, points(287) + 1);
}

// The export's own message, then the cause in the user's words: a folder in
// the file's place, a full disk (a file size limit stands for it).
TEST(ExportQR, WriteErrorShowsTheMessageAndItsCauseAndLeavesNoFile) {
    testsupport::TempHome home;  // a private temporary folder for the image files
    ListFixture list(3);
    os::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.File("x.PDF"))));
    struct Case {
        const char* name;
        rlim_t limit;
        const char* cause;
    };
    const Case cases[] = {{"x", RLIM_INFINITY, "(ezen a néven mappa van, nem fájl)"},
                          {"y", 2000, "(a fájl túl nagy)"}};
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(ui::Ok);
        TExportQR exporter;
        exporter.QuickRep = &list.r;
        const rlimit small{std::min(c.limit, old.rlim_max), old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool written = exporter.ExportReportPdf(QString::fromStdString(dir.File(c.name)), 1, false);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(written);
        const std::string text = dialogs.Text(0);
        EXPECT_EQ(text.rfind("Error exporting report\r", 0), 0u) << text;
        EXPECT_NE(text.find(dir.File(c.name) + ".PDF"), std::string::npos) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
    // The page images' temporary files went too.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"tavrina-pdf-*"}, QDir::Dirs).size(), 0);
}
