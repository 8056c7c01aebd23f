/*
 * Writes the form-import document line by line through an atomic file writer that holds the
 * temporary file until Finish commits it. The calls run in this order: constructor, Begin, any
 * number of XmlSorIr, Tag, Element or Cell lines, then Finish. Each line is converted from UTF-8
 * to CP1250 and written with CR LF. A conversion failure is rethrown with the field's eazon or
 * element name and its text, and ForEmployee adds the employee around a whole block of lines.
 */
#include "core/helpers/FormXml.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/Text.h"

std::string XmlEscape(const std::string& text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                // Inside an element's text a quote stays literal; only an attribute value needs it
                // escaped.
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string XmlWriteError(const std::string& file, const std::string& error) {
    return "Hiba történt a(z) " + file + " fájl írása során...\r" + error;
}

FormXmlWriter::FormXmlWriter(const std::string& path, SkipRule rule)
    : file_(std::make_unique<os::AtomicFileWriter>(path)), rule_(rule) {}

FormXmlWriter::~FormXmlWriter() = default;

void FormXmlWriter::Begin() { Begin({std::string("<nyomtatvanyok xmlns=\"") + kFormNamespace + "\">"}); }

void FormXmlWriter::Begin(const std::vector<std::string>& rootLines) {
    file_->Write("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n");
    for (const std::string& line : rootLines) file_->Write(os::Utf8ToCp1250(line) + "\r\n");
}

void FormXmlWriter::XmlSorIr(const std::string& name, const std::string& text, const std::string& eazon,
                             XmlLine flags) {
    if (!flags.always) {
        if (text.empty()) return;
        // With EmptyOrZero a text of " 0" is dropped, but "00" or "0.0" is kept, because only a
        // trimmed text of exactly "0" counts.
        if (rule_ == SkipRule::EmptyOrZero) {
            const std::string trimmed = os::TrimUpToBlank(text);
            if (trimmed.empty() || trimmed == "0") return;
        }
    }
    std::string line = "<" + name;
    if (!eazon.empty()) line += " eazon=\"" + XmlEscape(eazon, true) + "\"";
    line += ">" + XmlEscape(text);
    if (flags.closed) line += "</" + name + ">";
    std::string bytes;
    try {
        bytes = os::Utf8ToCp1250(line);
    } catch (const os::CodePageError& e) {
        throw os::CodePageError(std::string(e.what()) + " Mező: " + (eazon.empty() ? name : eazon) + " (\"" +
                                text + "\").");
    }
    file_->Write(bytes + "\r\n");
}

void ForEmployee(const std::string& employee, const std::function<void()>& write) {
    try {
        write();
    } catch (const os::CodePageError& e) {
        throw os::CodePageError(std::string(e.what()) + " Dolgozó: " + employee + ".");
    }
}

void FormXmlWriter::Finish() { Finish("nyomtatvanyok"); }

void FormXmlWriter::Finish(const std::string& root) {
    // Tag("/nyomtatvanyok") writes "</nyomtatvanyok>" alone on its line, and only after it does
    // Commit replace the target.
    Tag("/" + root);
    file_->Commit();
}
