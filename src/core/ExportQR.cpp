#include "core/ExportQR.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/PrintPDF.h"
#include "platform/os/ScopeGuard.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

double ScreenDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

namespace {

// A worker's page bitmap and encoder, kept from page to page: the bitmap is
// white between pages.
struct Canvas {
    QImage bitmap;
    IndexedImageEncoder encoder;
    explicit Canvas(bool compress) : encoder(compress) {}
};

// The canvases of one export: a page takes one that no other page uses, or a
// new one, and gives it back; so there are as many as pages in work at once,
// and they go with the export.
class Canvases {
public:
    explicit Canvases(bool compress) : compress_(compress) {}
    std::unique_ptr<Canvas> Take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<Canvas> c = std::move(free_.back());
                free_.pop_back();
                return c;
            }
        }
        return std::make_unique<Canvas>(compress_);
    }
    void Give(std::unique_ptr<Canvas> canvas) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(canvas));
    }

private:
    const bool compress_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Canvas>> free_;
};

}  // namespace

void ExportPagesToPdf(const report::PagePrinter& pages, bool landscape, const std::string& fileName,
                      int imageMode, bool to8Bit, double dpi, const std::function<void(int, int)>& progress) {
    const int count = pages.PageCount();
    TPrintPDF pdf;
    pdf.FileName = fileName;
    pdf.ScreenDpiX = pdf.ScreenDpiY = dpi;
    pdf.BeginDoc();
    if (landscape) std::swap(pdf.PageWidth, pdf.PageHeight);
    Canvases canvases(pdf.Compress);
    // Pages are painted and encoded on worker threads and placed into the file
    // in their order. The workers are the application's pool, which keeps its
    // threads a while: fonts are cached per thread, and a fresh thread for
    // each page (or export) would load them again.
    auto encode = [&](int page) {
        // A page that fails drops its canvas, whatever it holds.
        std::unique_ptr<Canvas> canvas = canvases.Take();
        const report::Page& p = *pages.GetPage(page);
        const QSize size = p.PixelSize(dpi);
        // 32 bits a pixel paint faster than 24 and give the same colours.
        if (canvas->bitmap.size() != size) {
            canvas->bitmap = QImage(size, QImage::Format_RGB32);
            canvas->bitmap.fill(Qt::white);
        }
        p.Paint(canvas->bitmap, dpi, count);
        PdfImage image;
        // The indexed image is reduced to 8 bits by its encoder either way.
        if (imageMode == 1) {
            image = canvas->encoder.EncodeAndWhiten(canvas->bitmap);
        } else {
            image = EncodeJpegImage(to8Bit ? canvas->bitmap.convertToFormat(
                                                 QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AutoColor)
                                           : canvas->bitmap);
            canvas->bitmap.fill(Qt::white);
        }
        canvases.Give(std::move(canvas));
        return image;
    };
    // A window of pages in work: a page is started as soon as the oldest
    // one is placed, so no worker waits for the slowest page of a batch.
    const int window = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    std::deque<std::future<PdfImage>> jobs;
    // The tasks use this frame: however it is left, wait for those still out.
    os::ScopeGuard drain([&jobs] {
        for (auto& job : jobs)
            if (job.valid()) job.wait();
    });
    int started = 0;
    for (int i = 1; i <= count; ++i) {
        while (started < count && started < i - 1 + window) {
            auto task = std::make_shared<std::packaged_task<PdfImage()>>(
                [&encode, page = ++started] { return encode(page); });
            jobs.push_back(task->get_future());
            QThreadPool::globalInstance()->start([task] { (*task)(); });
        }
        if (progress) progress(i, count);
        PdfImage image = jobs.front().get();
        jobs.pop_front();
        pdf.DrawImage(0, 0, image);  // an A4 picture fills the A4 page
        if (i < count) pdf.NewPage();
    }
    pdf.EndDoc();
}

TFPrgrs::TFPrgrs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Accion(new QLabel(this)),
      PB(new QProgressBar(this)) {
    setObjectName("FPrgrs");
    Accion->setObjectName("Accion");
    PB->setObjectName("PB");
    PB->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Accion);
    layout->addWidget(PB);
    resize(265, 84);
}

bool TExportQR::ExportReportPdf(const QString& fileName, int imageMode, bool fromPreview) {
    try {
        report::PagePrinter* pages = fromPreview ? (QRPreview ? QRPreview->PagePrinter() : nullptr)
                                                 : (QuickRep ? &QuickRep->PagePrinter() : nullptr);
        if (!pages) throw std::runtime_error("A jelentésnek nincsenek oldalai.");
        const int count = pages->PageCount();
        // Over the preview window, centred on it.
        auto progress = std::make_unique<TFPrgrs>(qobject_cast<QWidget*>(parent()));
        progress->setWindowTitle("Exporting...");
        progress->PB->setRange(0, std::max(0, count - 1));
        progress->PB->setValue(0);
        progress->Accion->setText("Page... 1 of" + QString::number(count));
        lastProgress_ = progress->Accion->text();
        progress->show();
        // The paper follows the pages themselves, whichever printer they come from.
        const report::Page* first = pages->GetPage(1);
        bool landscape = first ? first->Width() > first->Height()
                               : QuickRep && QuickRep->Page.orientation == report::Orientation::Landscape;
        ExportPagesToPdf(*pages, landscape, (fileName + ".PDF").toStdString(), imageMode, !fromPreview,
                         ScreenDpi(), [&](int page, int total) {
                             if (page > 1) progress->PB->setValue(page - 1);
                             progress->Accion->setText(QString("Page... %1 of %2").arg(page).arg(total));
                             lastProgress_ = progress->Accion->text();
                             QCoreApplication::processEvents();
                         });
        return true;
    } catch (const std::exception& e) {
        // The box's own text stands first; the cause follows, in the words
        // of the file writer ("A fájl írása nem sikerült: ... (nincs elég hely a lemezen)").
        ui::MessageBox(ui::ApplicationTitle(), "Error exporting report\r" + QString::fromStdString(e.what()),
                       ui::Icon::Error, ui::Ok);
        return false;
    }
}
