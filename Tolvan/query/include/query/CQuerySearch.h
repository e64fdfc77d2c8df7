// CQuerySearch: the comparison search of a query run. It answers the expression tree's comparisons
// with field index searches of one record type of a document, optionally keeps only the records inside
// the chosen polygons, and lists every record of the type for a "find all" query. The query run dialog
// derives from it; the status line and the input prompt are interfaces it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_ValueList.h"
#include "query/CExprTree.h"
#include "query/CRecordCodePage.h"
#include "query/QueryStatus.h"

class VN_DbFormat;
class VN_Document;
class VN_IndexCriterion;

// What a prompt for a value is asked with (the query input prompt shows it).
struct CQueryPromptRequest {
    VN_Document& document;
    const VN_DbFormat& format;
    std::uint32_t recordType;
    std::int32_t field;
    VN_CompareOp op;  // as mapped for the comparison: the field's value on the left
};

// The input prompt of a comparison with "[_USER_INPUT_]" or "[User_Select]": true with the ANSI text
// the user accepted, false when the user cancelled. Runs modally on the search's thread.
class CQueryPrompt {
  public:
    virtual ~CQueryPrompt() = default;
    virtual bool AskValue(const CQueryPromptRequest& request, CZEB_String& ansiValue) = 0;
};

// Operand classes.
enum QueryOperandClass : std::int32_t {
    kQueryLiteral = 0,
    kQueryField = 1,
    kQueryPrompt = 2,
};

// Ownership: the document, the format, the status sink and the prompt are not owned and must outlive
// the search. One format, the one the run was started with, names the fields, types the keys and
// searches the indexes. User-interface thread only; the search blocks it.
class CQuerySearch : public CExprTree {
  public:
    // status and prompt may be null: no status is shown, and a prompt comparison fails as cancelled.
    CQuerySearch(VN_Document& document, const VN_DbFormat& format, CQueryStatusSink* status = nullptr,
                 CQueryPrompt* prompt = nullptr);

    // The queried record type ("Record #"), the "Entire" flag (false: only records inside the polygons)
    // and the chosen polygons (each field's index is the polygon's Gr#).
    void SetRecordType(std::int32_t recordType) { m_recordType = recordType; }
    void SetEntire(bool entire) { m_entire = entire; }
    void SetPolygons(std::vector<VN_Field> polygons) { m_polygons = std::move(polygons); }
    std::int32_t GetRecordType() const { return m_recordType; }
    bool IsEntire() const { return m_entire; }

    // 2 for exactly "[_USER_INPUT_]" or "[User_Select]", 1 for a text in square brackets, else 0.
    static QueryOperandClass ClassifyOperand(const CZEB_String& operand);
    // The first field of the record type whose name equals the operand without its leading '[' and
    // trailing ']' characters, ignoring case; -1 when none does.
    std::int32_t FindField(const CZEB_String& operand) const;
    // The operator for the field's value on the left: mirrored when the field stands on the right.
    static VN_CompareOp MapOperator(const ExprNode& node, bool fieldOnLeft);
    // Appends a key of the field's kind made from the text (in the records' code page): texts as they
    // are, longs by atol, doubles by atof, shorts by atoi kept in 16 bits, floats by atof. False for a
    // field type outside 1 to 9 (or a full list).
    bool SetKeyValue(VN_ValueList& values, std::int32_t field, const CZEB_String& text) const;
    // Makes sure the field's index (-1: the record type's) exists; status 5, and 2 on failure.
    bool BuildFieldIndex(std::int32_t field);

    bool EvaluateLeaf(const CZEB_String& left, const ExprNode& node, const CZEB_String& right,
                      std::vector<std::uint32_t>& out) override;
    // Every record of the type, filtered by the polygons unless "Entire", ascending.
    bool FindAll(std::vector<std::uint32_t>& out);
    // The search step of a run: FindAll, or the parsed expression evaluated; status 10 when it fails.
    bool Search(bool findAll, std::vector<std::uint32_t>& out);

    VN_Document& GetDocument() const { return m_document; }
    const VN_DbFormat& GetFormat() const { return m_format; }
    const CRecordCodePage& GetCodePage() const { return m_codePage; }

  private:
    void Show(QueryStatus status);
    // Runs the criterion and appends what it found, filtered and sorted; false when the search fails.
    bool Collect(VN_IndexCriterion& criterion, std::vector<std::uint32_t>& out);

    VN_Document& m_document;
    const VN_DbFormat& m_format;
    CQueryStatusSink* const m_status;
    CQueryPrompt* const m_prompt;
    const CRecordCodePage m_codePage;
    std::int32_t m_recordType = 0;
    bool m_entire = true;
    std::vector<VN_Field> m_polygons;
};
