// The report of a query run: one row per record found, one cell per report column (the Ngr#, the centre
// of the record's graphics, or a field's value), titled with the query's name. Qt-free; the query run
// dialog hands the table to the Report bar's view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VN_Doc/VN_Field.h"
#include "query/CRecordCodePage.h"
#include "query/CReportTable.h"

class VN_DbFormat;
class VN_Document;

class CQueryReport {
  public:
    // A column's field: -1 the record's Ngr#, -2 the centre of its graphics, else a field number.
    static constexpr std::uint32_t kNgrColumn = 0xFFFFFFFFu;
    static constexpr std::uint32_t kCentreColumn = 0xFFFFFFFEu;
    // Progress is told after every this many records.
    static constexpr std::size_t kProgressStep = 100;

    // The document and format must outlive the report. `applyDataEdit`: field cells show their display
    // template.
    CQueryReport(VN_Document& document, const VN_DbFormat& format, bool applyDataEdit);

    // The table of `records` (ascending) under `columns` (each field's index the column's field, its text
    // the heading; ANSI). Every record gets a row: a cell whose extents or field cannot be read stays
    // empty. Field cells of the numeric kinds, and texts of decimal digits only, are numeric. `progress`
    // (optional) receives the whole percent done after every kProgressStep records.
    std::unique_ptr<CReportTable> Build(const std::string& title, const std::vector<VN_Field>& columns,
                                        const std::vector<std::uint32_t>& records,
                                        const std::function<void(std::int32_t percent)>& progress) const;

  private:
    ReportCell Cell(std::uint32_t ngr, std::uint32_t column) const;

    VN_Document& m_document;
    const VN_DbFormat& m_format;
    const bool m_applyDataEdit;
    const CRecordCodePage m_codePage;
};
