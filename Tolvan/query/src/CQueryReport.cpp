// The report table of a query run, cell by cell from the records found.
#include "query/CQueryReport.h"

#include <string_view>

#include "VN_Doc/VN_Document.h"
#include "vn_device/CBox.h"

namespace {

// Empty text does not count as digits, and neither does a sign or a point: "12" passes, "-12" and
// "1.5" do not.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsNumericKind(VN_FieldKind kind) {
    return kind == VN_FieldKind::Long || kind == VN_FieldKind::Double || kind == VN_FieldKind::Short ||
           kind == VN_FieldKind::Float;
}

}  // namespace

CQueryReport::CQueryReport(VN_Document& document, const VN_DbFormat& format, bool applyDataEdit)
    : m_document(document),
      m_format(format),
      m_applyDataEdit(applyDataEdit),
      m_codePage(CRecordCodePage::Of(document)) {}

// Each column is a field whose text is the heading and whose index says what to read from the
// records. Rows keep the order of the records, and each carries its record number.
std::unique_ptr<CReportTable> CQueryReport::Build(const std::string& title,
                                                  const std::vector<VN_Field>& columns,
                                                  const std::vector<std::uint32_t>& records,
                                                  const std::function<void(std::int32_t)>& progress) const {
    auto table = std::make_unique<CReportTable>();
    table->SetTitle(title);
    for (const VN_Field& column : columns) {
        CZEB_String heading;
        (void)column.Format(heading, false);
        table->AddColumn({heading.GetString(), false}, -1);
    }
    std::size_t done = 0;
    for (const std::uint32_t ngr : records) {
        std::vector<ReportCell> cells;
        cells.reserve(columns.size());
        for (const VN_Field& column : columns)
            cells.push_back(Cell(ngr, column.GetIndex()));
        table->AddRow(std::move(cells), ngr);
        // Reports only after every kProgressStep records. The product is taken before the division
        // to keep the fraction: 50 of 200 gives 25. The divisor cannot be zero inside this loop.
        if (++done % kProgressStep == 0 && progress)
            progress(static_cast<std::int32_t>(done * 100 / records.size()));
    }
    return table;
}

// The two special column numbers are handled before any field is read. A value that cannot be read
// gives an empty cell instead of dropping the row, so the columns stay aligned.
ReportCell CQueryReport::Cell(std::uint32_t ngr, std::uint32_t column) const {
    if (column == kNgrColumn) return {std::to_string(ngr), true};
    if (column == kCentreColumn) {
        CBox box;
        if (m_document.GetNgrExtents(ngr, box) != vn_ret::Success) return {};
        const CPoint centre = box.Center();
        return {"(" + std::to_string(centre.x) + ", " + std::to_string(centre.y) + ")", false};
    }
    VN_Field value;
    if (m_document.GetNgrField(ngr, column, value, &m_format) != vn_ret::Success) return {};
    CZEB_String plain;
    (void)value.Format(plain, false);
    ReportCell cell;
    // Judged on the plain text, since a display template may add characters that are not digits. A
    // text field holding only digits therefore counts as numeric too.
    cell.numeric = IsNumericKind(value.GetKind()) || IsDigits(plain.GetString());
    // Without a template the shown text is the plain one.
    if (m_applyDataEdit && !value.GetDisplayTemplate().IsEmpty()) {
        CZEB_String shown;
        (void)value.Format(shown, true);
        cell.text = shown.GetString();
    } else {
        cell.text = plain.GetString();
    }
    // Field values come in the records' code page, so whichever text was chosen is converted last.
    m_codePage.AnsiFromRecordInPlace(cell.text);
    return cell;
}
