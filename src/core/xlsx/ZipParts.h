#pragma once
// The parts of an .xlsx file, which is a zip: read one part whole by its name (the reader), or
// copy the file with one part changed (the writer's last step, for what libxlsxwriter cannot
// write whole). Internal to the workbook engine.
#include <QByteArray>
#include <QString>

#include <functional>

namespace core::xlsx {

class ZipParts {
public:
    explicit ZipParts(const QString& path);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    // The part's bytes; a null array when there is no such part or it cannot be read.
    QByteArray part(const QString& name);

private:
    void* zip_;
};

// Writes the zip `from` again as `to`: every part in its order, each copied as it is stored
// (not unpacked), but the part `name`, which `change` is given to change (a false answer stops
// the copy). False, with the reason in *error and no file `to`, when the part is missing or
// anything cannot be read or written.
bool copyZipChangingPart(const QString& from, const QString& to, const QString& name,
                         const std::function<bool(QByteArray&)>& change, QString* error);

} // namespace core::xlsx
