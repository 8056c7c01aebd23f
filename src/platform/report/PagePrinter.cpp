/*
 * Collects a report's produced pages in order, numbered from 1, for readers that ask by page
 * number. A run calls Begin, then AddPage once per finished page, then End; each added page raises
 * PageAvailable with the new count, and End raises it once more before Finished.
 */
#include "platform/report/PagePrinter.h"

#include <QCoreApplication>

namespace report {

const Page* PagePrinter::GetPage(int number) const {
    // Page numbers start at 1; zero, negative or past-the-end numbers give null.
    if (number < 1 || number > PageCount()) return nullptr;
    return pages_[number - 1].get();
}

bool PagePrinter::PageContains(int number, const QString& text) const {
    const Page* page = GetPage(number);
    return page && page->Contains(text, PageCount());
}

void PagePrinter::Begin() {
    pages_.clear();
    status_ = PrinterStatus::Busy;
    cancelRequested_ = cancelled_ = false;
}

void PagePrinter::AddPage(std::unique_ptr<Page> page) {
    // Frees the page's spare item room, since every page is kept for the whole report.
    page->Finish();
    pages_.push_back(std::move(page));
    emit PageAvailable(PageCount());
    // Lets queued events run between pages, so a cancel request can arrive mid-run.
    if (yield_) QCoreApplication::processEvents();
}

void PagePrinter::End() {
    // A cancel asked for during the run counts as cancelled only once the run ends.
    cancelled_ = cancelRequested_;
    status_ = PrinterStatus::Finished;
    // Once more with the status finished: a preview learns the end from it.
    emit PageAvailable(PageCount());
    emit Finished();
}

}  // namespace report
