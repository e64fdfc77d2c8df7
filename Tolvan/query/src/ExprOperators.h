// The operator table of the query expression language, shared by the tokenizer and the node factory:
// one row per operator text, searched in row order, and the operand row that ends it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "query/CExprTree.h"

struct ExprOperatorRow {
    ExprTokenType type;
    std::string_view text;
    std::int32_t precedence;
    std::int32_t logical;
};

// Rows 0 to 11 are searched for; row 12 (operand) is never searched: it gives every operand its values.
inline constexpr std::array<ExprOperatorRow, 13> kExprOperators = {{
    {kExprAnd, "&", 20, 1},
    {kExprOr, "|", 10, 1},
    {kExprContains, "%", 50, 0},
    {kExprGreaterEqual, ">=", 65, 0},
    {kExprGreater, ">", 70, 0},
    {kExprLessEqual, "<=", 75, 0},
    {kExprLess, "<", 80, 0},
    {kExprNotEqual, "!=", 50, 0},
    {kExprEqual, "=", 50, 0},
    {kExprOpen, "(", 90, 0},
    {kExprClose, ")", 90, 0},
    {kExprQuote, "\"", 90, 0},
    {kExprOperand, "NULL", 0, 0},
}};
inline constexpr std::size_t kExprSearchedRows = 12;
inline constexpr std::size_t kExprOperandRow = 12;

// The row of a token type; the operand row for a type the table lacks.
inline const ExprOperatorRow& ExprRowOf(ExprTokenType type) {
    for (std::size_t row = 0; row < kExprSearchedRows; ++row)
        if (kExprOperators[row].type == type) return kExprOperators[row];
    return kExprOperators[kExprOperandRow];
}
