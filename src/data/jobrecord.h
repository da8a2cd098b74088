#pragma once

#include "data/dataset.h"

#include <QString>
#include <optional>

namespace ordexa::data {

// The first record of a KVX job file: the values that steer the job. Each read follows its
// field's rule: some fail the job, the others fall back to their default without a word. Field
// names match without regard to case.
class JobRecord {
public:
    // EFOpenError when the file cannot be opened, EDatabaseError when it is no recordset.
    static JobRecord open(const QString& jobFileName);
    // Keeps the first record of the data set only.
    explicit JobRecord(const MemoryDataset& dataset);

    // The layout's name, as stored. EDatabaseError when the field is absent or the job has no
    // record at all.
    QString layoutFile() const;
    // The number of copies; 1 when the job does not run unattended, or the field is absent or no
    // integer.
    qint32 exemplaren(bool unattended) const;
    // The JPEG quality of the PDF's images (0 stands for 100); nothing when the field is absent.
    // EConvertError when it is no integer, ERangeError outside 0..100.
    std::optional<qint32> jpgQuality() const;
    // The printer choice, trimmed and upper-cased: "1".."4" pick a printer setting, anything else
    // (an absent field too) the default printer setting.
    QString printer() const;
    // Exactly 1 asks for a PDF.
    bool pdf() const;
    // The archive's sub-folder, trimmed; empty when absent.
    QString archief() const;
    // Exactly "J" archives; anything else deletes the job file afterwards. Archives when absent.
    bool archiveer() const;
    // Present with whatever value: show each copy instead of printing it.
    bool showPreview() const;
    QString mailTo() const;      // trimmed; empty when absent
    QString mailSubject() const; // trimmed; empty when absent
    // Exactly 1 embeds the job file itself in the job's PDF.
    bool pdfBijlageJob() const;
    // A file to embed in the job's PDF, trimmed; empty when absent.
    QString pdfBijlage() const;

    const Dataset& dataset() const { return m_dataset; }

private:
    // The field's text, or nothing when it is absent or cannot be read.
    std::optional<QString> textOf(const QString& name) const;
    // Whether the field holds exactly the integer 1; false when it is absent or no integer.
    bool isOne(const QString& name) const;

    MemoryDataset m_dataset;
};

} // namespace ordexa::data
