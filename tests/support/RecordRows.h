#pragma once

#include "Engine/Parameters.h"

// The parameter table's rows by engine record, for fixtures that stand in for the processor's parameters:
// MYR_RECORD_ROWS_V (voices), MYR_RECORD_ROWS_E (effects) and MYR_RECORD_ROWS_P (performance) expand
// X_ROW (id, default) for each row of that record (a row marked EP belongs to both E and P). Define X_ROW first.
// clang-format off
#define MYR_ROW_IN_V_V(x) x
#define MYR_ROW_IN_V_E(x)
#define MYR_ROW_IN_V_P(x)
#define MYR_ROW_IN_V_EP(x)
#define MYR_ROW_IN_E_V(x)
#define MYR_ROW_IN_E_E(x) x
#define MYR_ROW_IN_E_P(x)
#define MYR_ROW_IN_E_EP(x) x
#define MYR_ROW_IN_P_V(x)
#define MYR_ROW_IN_P_E(x)
#define MYR_ROW_IN_P_P(x) x
#define MYR_ROW_IN_P_EP(x) x
#define MYR_ROWS_OF(which)                                                                                 \
    MYR_PARAMETERS (MYR_ROWS_##which##_F, MYR_ROWS_##which##_S, MYR_ROWS_##which##_C, MYR_ROWS_##which##_B)
#define MYR_ROWS_V_F(id, name, min, max, def, editor, record) MYR_ROW_IN_V_##record (X_ROW (id, def))
#define MYR_ROWS_V_S(id, name, min, max, step, skew, def, editor, record) MYR_ROW_IN_V_##record (X_ROW (id, def))
#define MYR_ROWS_V_C(id, name, choices, def, editor, record) MYR_ROW_IN_V_##record (X_ROW (id, def))
#define MYR_ROWS_V_B(id, name, def, editor, record) MYR_ROW_IN_V_##record (X_ROW (id, def))
#define MYR_ROWS_E_F(id, name, min, max, def, editor, record) MYR_ROW_IN_E_##record (X_ROW (id, def))
#define MYR_ROWS_E_S(id, name, min, max, step, skew, def, editor, record) MYR_ROW_IN_E_##record (X_ROW (id, def))
#define MYR_ROWS_E_C(id, name, choices, def, editor, record) MYR_ROW_IN_E_##record (X_ROW (id, def))
#define MYR_ROWS_E_B(id, name, def, editor, record) MYR_ROW_IN_E_##record (X_ROW (id, def))
#define MYR_ROWS_P_F(id, name, min, max, def, editor, record) MYR_ROW_IN_P_##record (X_ROW (id, def))
#define MYR_ROWS_P_S(id, name, min, max, step, skew, def, editor, record) MYR_ROW_IN_P_##record (X_ROW (id, def))
#define MYR_ROWS_P_C(id, name, choices, def, editor, record) MYR_ROW_IN_P_##record (X_ROW (id, def))
#define MYR_ROWS_P_B(id, name, def, editor, record) MYR_ROW_IN_P_##record (X_ROW (id, def))
#define MYR_RECORD_ROWS_V MYR_ROWS_OF (V)
#define MYR_RECORD_ROWS_E MYR_ROWS_OF (E)
#define MYR_RECORD_ROWS_P MYR_ROWS_OF (P)
// clang-format on
