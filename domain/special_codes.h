#pragma once

#include <QtGlobal>

// The fixed identifiers the client writes into the journals and tests: the
// reserved operation kinds of the utility-work journal and the kinds of the
// pay rows the shift journal gets for helpers.
namespace codes {

inline constexpr qint64 kUtilityWork = 7777;         // utility work
inline constexpr qint64 kAverageRate = 7778;         // hours paid at the average piece rate
inline constexpr qint64 kAuxiliaryPay = 7779;        // an auxiliary worker of a position: its operation
inline constexpr qint64 kPainterPay = 7780;          // a painting operator: product, operation and colour
inline constexpr qint64 kHelperPay = 7781;           // a brigade helper: product, operation and colour
inline constexpr qint64 kUtilityWorkSecond = 7782;   // utility work, second kind

// The entries of the utility-work kinds, which the catalogues neither change, pick nor delete.
inline constexpr bool isReserved(qint64 id)
{
    return id == kUtilityWork || id == kAverageRate || id == kUtilityWorkSecond;
}

}   // namespace codes
