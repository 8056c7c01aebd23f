// The yardstick of the PDF export: Qt's own PDF printer drawing the same
// pages as vector text, what a Qt program would otherwise save PDFs with.
#pragma once

#include <QPrinter>
#include <string>

#include "platform/report/PagePrinter.h"
#include "platform/report/Printing.h"

namespace bench {

inline void PrintWithQtPdfPrinter(const report::PagePrinter& pages, const std::string& file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setFullPage(true);
    report::PrintPages(pages, printer);
}

}  // namespace bench
