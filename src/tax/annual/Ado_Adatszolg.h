// "Adatszolgáltatás M29": the assessments of one nature written as the tax
// authority's form-import document: the employer sheet 16M29A, then one
// 16M29M per assessment in number order with its pages A to G, the children
// page repeated for every three children.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/ListaKeret.h"

// The whole file of the assessments of nature `jelleg` (the company located
// in the register); the number of assessments written. Throws on any error,
// a faulty bank account of a declaration too (the target then stays as it
// was).
int WriteM29Xml(const std::string& path, const std::string& jelleg,
                const std::function<void(int done, int total)>& step);

class TAdo_AdatszolgForm : public ListForm {
    Q_OBJECT
public:
    explicit TAdo_AdatszolgForm(QWidget* parent = nullptr);

    // Writes the file of the nature chosen (the company located).
    void M29XmlIras();
    // The year's M29 folder made and the file asked for: the path chosen, or
    // the empty text.
    QString M29MappaValaszt(const QString& proposed);

protected:
    void StartButtonClick(int index) override;
};
